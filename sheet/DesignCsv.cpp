#include "sheet/DesignCsv.h"

#include <string>

#include <QSaveFile>

#include "design/TForm1.h"
#include "sheet/DesignEstimates.h"

namespace toroid::sheet {

namespace {

class Table {
public:
    void row(const QString &key, const QString &caption, const QString &value, const QString &unit)
    {
        m_text += (cell(key) + ';' + cell(caption) + ';' + cell(value) + ';' + cell(unit) + "\r\n").toUtf8();
    }
    void row(const QString &key, const QString &caption, double value, int decimals, const QString &unit)
    {
        row(key, caption, QString::fromStdString(decimalText(value, decimals)), unit);
    }
    const QByteArray &text() const { return m_text; }

private:
    // A cell with a separator, a quote or a line break is quoted, its quotes doubled.
    static QString cell(QString text)
    {
        if (!text.contains(';') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
            return text;
        return '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
    }
    QByteArray m_text;
};

QString q(const std::string &text) { return QString::fromStdString(text); }

struct FieldRow {
    const char *field;
    const char *caption;
    const char *unit;
};

// The form's fields in the order of the window, with the captions of their labels.
const FieldRow kFields[] = {
    {"edD1", "D (диаметр тора)", "мм"},
    {"edD2", "d (диаметр окна)", "мм"},
    {"edH", "h (высота тора)", "мм"},
    {"edSc", "Сечение сердечника (Sc)", "см.кв"},
    {"edSo", "Сечение окна сердечника (So)", "см.кв"},
    {"edScxSo", "Площадь сердечника (Sc х So)", "см.кв"},
    {"edSr", "Габаритная мощность", "Вт"},
    {"edU1", "Напряжение первичной обмотки", "В"},
    {"edI1", "Ток первичной обмотки", "А"},
    {"edw1", "Кол-во витков первичной обмотки", "шт"},
    {"edS1", "Сечение провода первичной обмотки", "мм.кв"},
    {"eddd1", "Диаметр провода первичной обмотки", "мм"},
    {"Eddl1", "Длина провода первичной обмотки", "м"},
    {"edm1", "Масса провода первичной обмотки", "г"},
    {"edR1", "Сопротивление провода первичной обмотки", "Ом"},
    {"lbCulcPower", "Расчетная мощность /КПД", "Вт"},
    {"edSculc", "Расчетная площадь сердечника не менее", "см.кв"},
};

struct GridRow {
    GridColumn TForm1::*column;
    const char *prefix;
    const char *caption;
    const char *unit;
};

const GridRow kGrid[] = {
    {&TForm1::edU2, "edU2_", "Напряжение", "В"},
    {&TForm1::edI2, "edI2_", "Ток", "А"},
    {&TForm1::edw2, "edw2_", "Кол-во витков", "шт"},
    {&TForm1::eds2, "eds2_", "Сечение провода", "мм.кв"},
    {&TForm1::edd2, "edd2_", "Диаметр провода", "мм"},
    {&TForm1::eddl2, "eddl2_", "Длина провода", "м"},
    {&TForm1::edm2, "edm2_", "Масса провода", "г"},
    {&TForm1::edr2, "edr2_", "Сопротивление провода", "Ом"},
};

const FieldRow kParameters[] = {
    {"edpJ1", "Плотность тока в первичной обмотке", "А/мм.кв"},
    {"edpJ2", "Плотность тока во вторичной обмотке", "А/мм.кв"},
    {"edB", "Магнитная индукция", "Тл"},
    {"edKPD", "Коэффициент полезного действия", ""},
    {"edKc", "Коэффициент заполнения сердечника сталью", ""},
    {"edKm", "Коэффициент заполнения окна", ""},
    {"edF", "Частота сети", "Гц"},
    {"edSe4enie", "Расчет провода: сечение", "мм.кв"},
    {"edDiametr", "Расчет провода: диаметр", "мм"},
    {"edDlina", "Расчет провода: длина", "м"},
    {"edMassa", "Расчет провода: масса", "г"},
    {"edSoprotivlenie", "Расчет провода: сопротивление", "Ом"},
};

QString shownText(const TForm1 &form, const char *name)
{
    const Component *component = form.find(name);
    if (const auto *edit = dynamic_cast<const Edit *>(component))
        return q(edit->text());
    if (const auto *label = dynamic_cast<const Label *>(component))
        return q(label->caption());
    return QString();
}

QString yesNo(bool yes) { return yes ? QStringLiteral("да") : QStringLiteral("нет"); }

void windingRows(Table &table, const WindingEstimate &winding, const WindingBuild &build, const QString &key,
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

QByteArray designCsv(const TForm1 &form, const CheckSettings &settings)
{
    Table table;
    table.row(
        QStringLiteral("key"), QStringLiteral("caption"), QStringLiteral("value"), QStringLiteral("unit"));
    for (const FieldRow &field : kFields)
        table.row(field.field, field.caption, shownText(form, field.field), field.unit);
    for (int row = 0; row < 7; ++row) {
        for (const GridRow &grid : kGrid)
            table.row(grid.prefix + QString::number(row + 1),
                QStringLiteral("%1, вторичная обмотка %2").arg(grid.caption).arg(row + 1),
                q((form.*grid.column)[std::size_t(row)].text()), grid.unit);
    }
    for (const FieldRow &field : kParameters)
        table.row(field.field, field.caption, shownText(form, field.field), field.unit);
    table.row(QStringLiteral("rbCuprum"), q(form.rbCuprum.caption()), yesNo(form.rbCuprum.checked()), "");
    table.row(
        QStringLiteral("rbAluminium"), q(form.rbAluminium.caption()), yesNo(form.rbAluminium.checked()), "");

    const DesignEstimates estimates = estimateDesign(form, settings);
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
    return table.text();
}

QString writeDesignCsv(const QString &path, const TForm1 &form, const CheckSettings &settings)
{
    const QByteArray text = designCsv(form, settings);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("файл не открывается для записи (%1)").arg(file.errorString());
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return QStringLiteral("файл записан не полностью (%1)").arg(file.errorString());
    }
    if (!file.commit())
        return QStringLiteral("файл не записан (%1)").arg(file.errorString());
    return QString();
}

} // namespace toroid::sheet
