#include "sheet/EstimateRows.h"

#include <algorithm>
#include <string>

#include "sheet/DesignEstimates.h"

namespace toroid::sheet {

namespace {

class Rows {
public:
    void row(const QString &key, const QString &caption, const QString &value, const QString &unit)
    {
        m_rows.push_back({key, caption, value, unit});
    }
    void row(const QString &key, const QString &caption, double value, int decimals, const QString &unit)
    {
        row(key, caption, QString::fromStdString(decimalText(value, decimals)), unit);
    }
    std::vector<EstimateRow> take() { return std::move(m_rows); }

private:
    std::vector<EstimateRow> m_rows;
};

QString q(const std::string &text) { return QString::fromStdString(text); }

QString yesNo(bool yes) { return yes ? QStringLiteral("да") : QStringLiteral("нет"); }

void windingRows(Rows &table, const WindingEstimate &winding, const WindingBuild &build, const QString &key,
    const QString &whose)
{
    const QString prefix = QStringLiteral("wire.") + key;
    table.row(prefix + ".current", "Ток " + whose + " (точный)", winding.current, 4, "А");
    table.row(
        prefix + ".required", "Диаметр провода " + whose + " по плотности тока", winding.required, 3, "мм");
    table.row(prefix + ".nominal", "Стандартный провод " + whose + ", номинальный диаметр",
        winding.wire ? QString::fromStdString(decimalText(winding.wire->nominalMm(), 3)) : QString(), "мм");
    table.row(prefix + ".overall", "Стандартный провод " + whose + ", наибольший диаметр с эмалью",
        winding.wire ? QString::fromStdString(decimalText(winding.overall, 3)) : QString(), "мм");
    table.row(prefix + ".density", "Плотность тока в стандартном проводе " + whose,
        winding.wire ? QString::fromStdString(decimalText(winding.density, 2)) : QString(), "А/мм.кв");
    table.row(prefix + ".layers", "Слоев " + whose, QString::number(build.layers), "шт");
    table.row(prefix + ".build", "Толщина намотки " + whose, build.build, 2, "мм");
    table.row(prefix + ".fits", QString::fromStdString(winding.name) + " обмотка помещается",
        yesNo(build.fits), "");
    table.row(prefix + ".resistance", "Сопротивление " + whose + " при 20 °C", winding.resistance20, 4, "Ом");
    table.row(
        prefix + ".resistance-hot", "Сопротивление " + whose + " нагретой", winding.resistanceHot, 4, "Ом");
    table.row(QStringLiteral("loss.copper.") + key, "Потери в меди " + whose, winding.copperLoss, 3, "Вт");
}

} // namespace

std::vector<EstimateRow> estimateRows(const DesignEstimates &estimates)
{
    const CheckSettings &settings = estimates.settings;
    Rows table;
    table.row("settings.enamel-grade", "Класс толщины эмали (IEC 60317)",
        QString::number(settings.enamelGrade), "");
    table.row("settings.tape", "Межслойная изоляция", settings.tape, 3, "мм");
    table.row("settings.shuttle", "Толщина челнока", settings.shuttle, 1, "мм");
    table.row("settings.steel", "Марка стали", q(settings.steel), "");
    table.row("settings.ambient", "Температура воздуха", settings.ambient, 1, "°C");
    table.row("settings.insulation", "Класс нагревостойкости изоляции", q(settings.insulation), "");

    table.row("fill.copper", "Медь всех обмоток без эмали", estimates.bare.copper, 1, "мм.кв");
    table.row("fill.copper-share", "Доля меди в окне", estimates.bare.share * 100, 1, "%");
    table.row("fill.taken", "Провод с эмалью и изоляция в окне", estimates.wound.taken, 1, "мм.кв");
    table.row(
        "fill.share", "Заполнение окна проводом с эмалью и изоляцией", estimates.wound.share * 100, 1, "%");
    for (std::size_t i = 0; i < kWindings; ++i) {
        const WindingEstimate &winding = estimates.windings[i];
        if (!winding.inUse)
            continue;
        const QString key = i == 0 ? QStringLiteral("primary") : QStringLiteral("secondary%1").arg(i);
        const QString whose =
            i == 0 ? QStringLiteral("первичной обмотки") : QStringLiteral("вторичной обмотки %1").arg(i);
        windingRows(table, winding, estimates.core.windings[i], key, whose);
    }
    table.row("hole.diameter", "Отверстие для челнока", std::max(0.0, estimates.core.hole), 1, "мм");
    table.row("hole.misfit", "Первая обмотка, которая не помещается",
        estimates.core.firstMisfit ? q(estimates.windings[*estimates.core.firstMisfit].name) : QString(), "");
    table.row("wound.outside", "Наружный диаметр с обмотками", estimates.core.outside, 1, "мм");
    table.row("wound.height", "Высота с обмотками", estimates.core.height, 1, "мм");
    for (std::size_t i = 1; i < kWindings; ++i) {
        const WindingEstimate &winding = estimates.windings[i];
        if (!winding.inUse)
            continue;
        const QString key = QStringLiteral("secondary%1").arg(i);
        const QString whose = QStringLiteral("вторичной обмотки %1").arg(i);
        table.row(
            key + ".voltage.no-load", "Напряжение " + whose + " без нагрузки", winding.load.noLoad, 2, "В");
        table.row(key + ".voltage.full-load", "Напряжение " + whose + " под нагрузкой", winding.load.fullLoad,
            2, "В");
        table.row(
            key + ".regulation", "Изменение напряжения " + whose, winding.load.regulation * 100, 1, "%");
        table.row(key + ".turns-for-typed", "Витков " + whose + " для заданного напряжения",
            winding.load.turnsForTyped ? QString::number(*winding.load.turnsForTyped) : QString(), "шт");
    }
    table.row("core.steel-mass", "Масса стали сердечника", estimates.steelMass, 3, "кг");
    table.row("core.specific-loss", "Удельные потери в стали", estimates.specificLoss, 3, "Вт/кг");
    table.row("loss.core", "Потери в стали", estimates.coreLoss, 2, "Вт");
    table.row("loss.copper", "Потери в меди", estimates.thermal.copperLoss, 2, "Вт");
    table.row("loss.total", "Потери всего", estimates.thermal.copperLoss + estimates.coreLoss, 2, "Вт");
    table.row("power.output", "Мощность нагрузок", estimates.outputPower, 1, "Вт");
    table.row("efficiency", "КПД по потерям", estimates.efficiency * 100, 1, "%");
    table.row("efficiency.typed", "КПД заданный", estimates.typedEfficiency * 100.0, 1, "%");
    table.row("thermal.surface", "Поверхность охлаждения", estimates.surface, 0, "см.кв");
    table.row("thermal.rise", "Перегрев обмоток", estimates.thermal.rise, 1, "К");
    table.row("thermal.temperature", "Температура обмоток", estimates.thermal.temperature, 1, "°C");
    table.row("thermal.limit", "Допустимая температура обмоток", estimates.temperatureLimit, 0, "°C");
    table.row("thermal.over-limit", "Температура выше допустимой",
        yesNo(!estimates.thermal.settled || estimates.thermal.temperature > estimates.temperatureLimit), "");
    table.row("fuse.primary", "Предохранитель первичной цепи, инерционный (T)",
        estimates.fuse > 0 ? QString::fromStdString(decimalText(estimates.fuse, 3)) : QString(), "А");
    table.row("inrush.limiter", "Ограничитель пускового тока советуется", yesNo(estimates.inrushAdvised), "");
    return table.take();
}

QStringList estimateWarnings(const DesignEstimates &estimates)
{
    QStringList warnings;
    if (estimates.core.firstMisfit) {
        const std::size_t misfit = *estimates.core.firstMisfit;
        warnings << QStringLiteral("%1 обмотка не помещается: отверстие %2 мм, челнок %3 мм")
                        .arg(q(estimates.windings[misfit].name),
                            q(decimalText(std::max(0.0, estimates.core.windings[misfit].holeAfter), 2)),
                            q(decimalText(estimates.settings.shuttle, 1)));
    }
    if (estimates.wound.share > 1)
        warnings << QStringLiteral("Провод с эмалью и изоляцией больше окна");
    if (!estimates.thermal.settled || estimates.thermal.temperature > estimates.temperatureLimit)
        warnings << QStringLiteral("Обмотки горячее %1 °C, допустимых для класса %2")
                        .arg(q(decimalText(estimates.temperatureLimit, 0)), q(estimates.settings.insulation));
    if (estimates.inrushAdvised)
        warnings << QStringLiteral("Пусковой ток тороида во много раз больше номинального: поставьте "
                                   "термистор или реле плавного пуска");
    return warnings;
}

} // namespace toroid::sheet
