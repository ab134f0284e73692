#include "sheet/DesignSheet.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include "design/TForm1.h"
#include "sheet/DesignEstimates.h"
#include "sheet/WinderChecks.h"
#include "design/Titles.h"

namespace toroid {

namespace {

using sheet::DesignEstimates;
using sheet::WindingEstimate;

constexpr double kPaperWidth = 210;  // mm
constexpr double kPaperHeight = 297; // mm
constexpr double kMargin = 15;       // mm
constexpr double kRow = 4.5;         // mm between text lines
constexpr double kColumnGap = 6;     // mm
constexpr double kBodyPoints = 8;
using sheet::kWindings;

const QString kFamily = QStringLiteral("Liberation Sans");

QString textOf(const Edit &edit) { return QString::fromStdString(edit.text()); }

QString captionOf(const TForm1 &form, const char *labelName)
{
    const auto *label = dynamic_cast<const Label *>(form.find(labelName));
    return label ? QString::fromStdString(label->caption()) : QString();
}

QString decimal(double value, int decimals)
{
    return QString::fromStdString(sheet::decimalText(value, decimals));
}

// A grid cell as the winder reads it: the resistance with four significant digits in place
// of the window's fifteen, a negative length or mass marked, the other texts as shown.
QString cellText(const TForm1 &form, const GridColumn TForm1::*column, std::size_t row)
{
    const std::string &text = (form.*column)[row].text();
    if (column == &TForm1::edr2) {
        if (const auto value = sheet::numberOfText(text)) {
            QString shown = QString::number(*value, 'g', 4);
            if (shown.contains(QLatin1Char('e')))
                shown = QString::number(*value, 'f', 4);
            return shown.replace(QLatin1Char('.'), QLatin1Char(','));
        }
    }
    QString shown = QString::fromStdString(text);
    if ((column == &TForm1::eddl2 || column == &TForm1::edm2) && shown.startsWith(QLatin1Char('-')))
        return shown + QStringLiteral(" (!)");
    return shown;
}

// The wire page is in use once any of its texts is more than the zero it starts with; an
// untouched page would only fill the sheet with zeros.
bool wirePageInUse(const TForm1 &form)
{
    for (const Edit *field :
        {&form.edSe4enie, &form.edDiametr, &form.edDlina, &form.edMassa, &form.edSoprotivlenie}) {
        const std::optional<double> value = sheet::numberOfText(field->text());
        if (!value || *value != 0)
            return true;
    }
    return false;
}

bool rowIsImpossible(const TForm1 &form, std::size_t row)
{
    return form.eddl2[row].text().starts_with('-') || form.edm2[row].text().starts_with('-');
}

// The painter in millimetres of paper, with text set in lines.
class Sheet {
public:
    Sheet(QPainter &painter, int dotsPerInch) : m_painter(painter), m_dots(dotsPerInch / 25.4) { }

    double dots(double mm) const { return mm * m_dots; }
    QPointF at(double x, double y) const { return {dots(x), dots(y)}; }
    QRectF box(double x, double y, double width, double height) const
    {
        return {dots(x), dots(y), dots(width), dots(height)};
    }
    QPainter &painter() { return m_painter; }

    void font(double points, bool bold = false, bool italic = false)
    {
        QFont font(kFamily);
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setItalic(italic);
        m_painter.setFont(font);
    }
    // Text whose baseline is at y, from x, or ending at x when `right`.
    void text(double x, double y, const QString &text, bool right = false)
    {
        if (right)
            x -= width(text);
        m_painter.drawText(at(x, y), text);
    }
    // Width of a text in the current font, mm.
    double width(const QString &text) const
    {
        return m_painter.fontMetrics().horizontalAdvance(text) / m_dots;
    }
    void heading(double x, double y, const QString &title)
    {
        font(kBodyPoints + 1.5, true);
        text(x, y, title);
        font(kBodyPoints);
    }
    // A caption and its value on one line of a column from x to x + width.
    void row(double x, double y, double width, const QString &caption, const QString &value)
    {
        text(x, y, caption);
        text(x + width, y, value, true);
    }

private:
    QPainter &m_painter;
    double m_dots; // device dots per mm
};

struct CaptionedField {
    const char *label;
    const Edit TForm1::*field;
};

// A group of the window as caption-value rows; returns the y below it.
template <std::size_t count>
double group(Sheet &sheet, const TForm1 &form, double x, double y, double width, const QString &title,
    const std::array<CaptionedField, count> &rows)
{
    sheet.heading(x, y, title);
    for (const CaptionedField &row : rows) {
        y += kRow;
        sheet.row(x, y, width, captionOf(form, row.label), textOf(form.*row.field));
    }
    return y + kRow + 2;
}

// Drawing scales, largest first.
struct Scale {
    double factor;
    const char *name;
};
constexpr Scale kScales[] = {{2, "2:1"}, {1, "1:1"}, {0.5, "1:2"}, {0.4, "1:2,5"}, {0.25, "1:4"},
    {0.2, "1:5"}, {0.1, "1:10"}, {0.05, "1:20"}, {0.025, "1:40"}, {0.01, "1:100"}};

// Each winding in its metal's colour, the primary darkest, each next one lighter, so that
// neighbours part at any scale.
QColor windingColour(bool aluminium, std::size_t index)
{
    const QColor copper[] = {QColor(0xb0, 0x60, 0x20), QColor(0xe0, 0x98, 0x50), QColor(0xc8, 0x78, 0x38),
        QColor(0xf0, 0xc0, 0x88)};
    const QColor aluminiumShades[] = {QColor(0x70, 0x80, 0x90), QColor(0xa8, 0xb8, 0xc8),
        QColor(0x88, 0x98, 0xa8), QColor(0xc8, 0xd4, 0xe0)};
    return (aluminium ? aluminiumShades : copper)[index % 4];
}

const QColor kSteel(0xb0, 0xb0, 0xb0);

// The core to scale: seen from above with every winding's build inside the window and the
// hole left for the shuttle, dimensioned, and cut through its axis with the windings round
// each half of the section; a legend names the colours.
void drawCore(Sheet &sheet, const DesignEstimates &estimates, double x, double y, double width, double height)
{
    QPainter &p = sheet.painter();
    sheet.heading(x, y, QStringLiteral("Сердечник с обмотками в масштабе"));
    y += 3;
    height -= 3;
    if (!estimates.coreGiven) {
        sheet.font(kBodyPoints);
        sheet.text(x, y + kRow, QStringLiteral("Размеры сердечника не заданы."));
        return;
    }
    const sheet::WoundCore &core = estimates.core;
    const double D = estimates.D, d = estimates.d, h = estimates.h;
    const double outside = core.outside, wallBuild = (core.outside - D) / 2;
    const double sectionHeight = core.height;
    const double labelRoom = 20; // mm for the dimensions and the legend
    const Scale *scale = &kScales[std::size(kScales) - 1];
    for (const Scale &candidate : kScales) {
        const double k = candidate.factor;
        if (outside * k <= width && (outside + sectionHeight) * k + labelRoom <= height) {
            scale = &candidate;
            break;
        }
    }
    const double k = scale->factor;
    const QPen outline(Qt::black, sheet.dots(0.3));
    const QPen thin(Qt::black, sheet.dots(0.08));

    // Seen from above.
    const QPointF centre = sheet.at(x + width / 2, y + outside * k / 2);
    auto circle = [&](double diameter) {
        const double r = sheet.dots(std::max(0.0, diameter) * k / 2);
        return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    };
    auto ring = [&](double outer, double inner, const QBrush &brush) {
        QPainterPath path;
        path.addEllipse(circle(outer));
        path.addEllipse(circle(inner));
        p.setBrush(brush);
        p.drawPath(path);
    };
    // The windings outside the steel, from the last outwards, then the steel, then the windings
    // inside the window, each ring as thick as its build.
    p.setPen(thin);
    double over = outside;
    for (std::size_t i = core.windings.size(); i-- > 0;) {
        const sheet::WindingBuild &build = core.windings[i];
        if (build.build <= 0)
            continue;
        ring(over, over - 2 * build.build, windingColour(estimates.aluminium, i));
        over -= 2 * build.build;
    }
    p.setPen(outline);
    ring(D, d, kSteel);
    p.setPen(thin);
    for (std::size_t i = 0; i < core.windings.size(); ++i) {
        const sheet::WindingBuild &build = core.windings[i];
        if (build.build > 0)
            ring(build.holeBefore, build.holeAfter, windingColour(estimates.aluminium, i));
    }
    // The hole, white and dimensioned across.
    const double hole = std::max(0.0, core.hole);
    if (hole > 0) {
        p.setPen(QPen(Qt::black, sheet.dots(0.2), Qt::DashLine));
        p.setBrush(Qt::white);
        p.drawEllipse(circle(hole));
        p.setPen(QPen(Qt::black, sheet.dots(0.15)));
        const double r = sheet.dots(hole * k / 2);
        p.drawLine(QPointF(centre.x() - r, centre.y()), QPointF(centre.x() + r, centre.y()));
    }
    double below = y + outside * k + 4;
    sheet.font(kBodyPoints - 0.5);
    sheet.text(x, below,
        QStringLiteral("D = %1 мм, d = %2 мм, отверстие Ø %3 мм; масштаб %4")
            .arg(decimal(D, 0), decimal(d, 0), decimal(hole, 1), QString::fromLatin1(scale->name)));

    // Cut through the axis: both halves of the section wrapped in every winding.
    const double top = below + 3;
    const double left = x + width / 2 - outside * k / 2;
    const double wall = (D - d) / 2;
    for (const double start : {left + wallBuild * k, left + (outside - wallBuild - wall) * k}) {
        // Outermost first, so that each inner winding paints over the one that covers it.
        double thickness = wallBuild;
        for (std::size_t i = core.windings.size(); i-- > 0;) {
            const sheet::WindingBuild &build = core.windings[i];
            if (build.build <= 0)
                continue;
            p.setPen(thin);
            p.setBrush(windingColour(estimates.aluminium, i));
            p.drawRect(sheet.box(start - thickness * k, top + (wallBuild - thickness) * k,
                (wall + 2 * thickness) * k, (h + 2 * thickness) * k));
            thickness -= build.build;
        }
        p.setPen(outline);
        p.setBrush(kSteel);
        p.drawRect(sheet.box(start, top + wallBuild * k, wall * k, h * k));
    }
    below = top + sectionHeight * k + 4;
    sheet.text(x, below,
        QStringLiteral("h = %1 мм; с обмотками %2 × %3 мм")
            .arg(decimal(h, 0), decimal(outside, 1), decimal(core.height, 1)));

    // The legend.
    double legendX = x;
    double legendY = below + kRow;
    auto swatch = [&](const QColor &colour, const QString &name) {
        const double needed = 5 + sheet.width(name) + 3;
        if (legendX + needed > x + width) {
            legendX = x;
            legendY += kRow - 0.5;
        }
        p.setPen(thin);
        p.setBrush(colour);
        p.drawRect(sheet.box(legendX, legendY - 2.5, 3.5, 2.5));
        sheet.text(legendX + 4.5, legendY, name);
        legendX += needed;
    };
    swatch(kSteel, QStringLiteral("сталь"));
    for (std::size_t i = 0; i < core.windings.size(); ++i) {
        if (core.windings[i].build > 0)
            swatch(windingColour(estimates.aluminium, i),
                QString::fromStdString(estimates.windings[i].name).toLower());
    }
}

// The window: the copper and the wire with its enamel and tape, and the hole for the shuttle.
double drawChecks(Sheet &sheet, const DesignEstimates &estimates, double x, double y, double width)
{
    sheet.heading(x, y, QStringLiteral("Проверки намотчика (оценка)"));
    auto warning = [&](const QString &text) {
        y += kRow;
        sheet.font(kBodyPoints, true);
        sheet.text(x, y, text);
        sheet.font(kBodyPoints);
    };
    y += kRow;
    sheet.row(x, y, width, QStringLiteral("Заполнение окна проводом (оценка), [%]"),
        estimates.wound.area > 0 ? decimal(estimates.wound.share * 100, 1) : QStringLiteral("—"));
    y += kRow;
    sheet.row(x + 3, y, width - 3, QStringLiteral("провод с эмалью и изоляция, [мм.кв]"),
        decimal(estimates.wound.taken, 1));
    y += kRow;
    sheet.row(
        x + 3, y, width - 3, QStringLiteral("медь без эмали, [мм.кв]"), decimal(estimates.bare.copper, 1));
    y += kRow;
    sheet.row(x + 3, y, width - 3, QStringLiteral("площадь окна, [мм.кв]"), decimal(estimates.wound.area, 1));
    if (estimates.wound.share > 1)
        warning(QStringLiteral("Внимание: провод больше окна"));

    y += kRow + 1;
    sheet.row(x, y, width, QStringLiteral("Отверстие для челнока (оценка), [мм]"),
        decimal(std::max(0.0, estimates.core.hole), 1));
    for (std::size_t i = 0; i < estimates.core.windings.size(); ++i) {
        const sheet::WindingBuild &build = estimates.core.windings[i];
        if (!build.wound)
            continue;
        y += kRow;
        sheet.row(x + 3, y, width - 3,
            QStringLiteral("%1: %2 сл., [мм]")
                .arg(QString::fromStdString(estimates.windings[i].name).toLower())
                .arg(build.layers),
            decimal(build.build, 2));
    }
    if (estimates.core.firstMisfit) {
        const std::size_t misfit = *estimates.core.firstMisfit;
        warning(QStringLiteral("Внимание: %1 обмотка не помещается")
                    .arg(QString::fromStdString(estimates.windings[misfit].name).toLower()));
        y += kRow;
        sheet.text(x, y,
            QStringLiteral("(отверстие %1 мм, челнок %2 мм)")
                .arg(decimal(std::max(0.0, estimates.core.windings[misfit].holeAfter), 1),
                    decimal(estimates.settings.shuttle, 1)));
    }
    y += kRow;
    sheet.font(kBodyPoints - 1, false, true);
    sheet.text(x, y,
        QStringLiteral("Эмаль класса %1, изоляция %2 мм, челнок %3 мм")
            .arg(estimates.settings.enamelGrade)
            .arg(decimal(estimates.settings.tape, 2), decimal(estimates.settings.shuttle, 1)));
    sheet.font(kBodyPoints);
    return y + kRow;
}

// The standard wire for each winding in use, with the density it gives.
double drawWireTable(Sheet &sheet, const DesignEstimates &estimates, double x, double y, double width)
{
    sheet.heading(x, y, QStringLiteral("Стандартный провод (оценка)"));
    const std::array<double, 5> columns = {0, 0.42, 0.6, 0.78, 1.0};
    auto line = [&](double at, const std::array<QString, 5> &cells) {
        sheet.text(x, at, cells[0]);
        for (std::size_t i = 1; i < cells.size(); ++i)
            sheet.text(x + columns[i] * width, at, cells[i], true);
    };
    y += kRow;
    sheet.font(kBodyPoints - 0.5, false, true);
    line(y,
        {QStringLiteral("Обмотка"), QStringLiteral("Расчет:"), QStringLiteral("Из ряда:"),
            QStringLiteral("С эмалью:"), QStringLiteral("Плотность:")});
    y += kRow;
    line(y,
        {QString(), QStringLiteral("[мм]"), QStringLiteral("[мм]"), QStringLiteral("[мм]"),
            QStringLiteral("[А/мм.кв]")});
    sheet.font(kBodyPoints);
    for (const WindingEstimate &winding : estimates.windings) {
        if (!winding.inUse || winding.current <= 0)
            continue;
        y += kRow;
        line(y,
            {QString::fromStdString(winding.name), decimal(winding.required, 3),
                winding.wire ? decimal(winding.wire->nominalMm(), 3) : QStringLiteral("нет в ряду"),
                winding.wire ? decimal(winding.overall, 3) : QStringLiteral("—"),
                winding.wire ? decimal(winding.density, 2) : QStringLiteral("—")});
    }
    return y + kRow;
}

// Losses, temperature, the secondaries under load and the start.
void drawEstimates(Sheet &sheet, const DesignEstimates &estimates, double x, double y, double width)
{
    sheet.heading(x, y, QStringLiteral("Нагрев и напряжения под нагрузкой (оценка)"));
    auto row = [&](const QString &caption, const QString &value) {
        y += kRow;
        sheet.row(x, y, width, caption, value);
    };
    auto warning = [&](const QString &text) {
        y += kRow;
        sheet.font(kBodyPoints, true);
        sheet.text(x, y, text);
        sheet.font(kBodyPoints);
    };
    const sheet::Thermal &thermal = estimates.thermal;
    row(QStringLiteral("Потери в меди при рабочей температуре, [Вт]"), decimal(thermal.copperLoss, 2));
    row(QStringLiteral("Потери в стали %1, %2 кг × %3 Вт/кг, [Вт]")
            .arg(QString::fromStdString(estimates.settings.steel), decimal(estimates.steelMass, 2),
                decimal(estimates.specificLoss, 2)),
        decimal(estimates.coreLoss, 2));
    row(QStringLiteral("КПД по потерям (заданный %1), [%]")
            .arg(decimal(estimates.typedEfficiency * 100.0, 0)),
        decimal(estimates.efficiency * 100, 1));
    row(QStringLiteral("Поверхность охлаждения, [см.кв]"), decimal(estimates.surface, 0));
    row(QStringLiteral("Перегрев обмоток (оценка), [К]"),
        thermal.settled ? decimal(thermal.rise, 1) : QStringLiteral("—"));
    row(QStringLiteral("Температура обмоток при %1 °C воздуха, [°C]")
            .arg(decimal(estimates.settings.ambient, 0)),
        thermal.settled ? decimal(thermal.temperature, 1) : QStringLiteral("—"));
    if (!thermal.settled || thermal.temperature > estimates.temperatureLimit)
        warning(QStringLiteral("Внимание: выше %1 °C, допустимых для класса %2")
                    .arg(decimal(estimates.temperatureLimit, 0),
                        QString::fromStdString(estimates.settings.insulation)));

    y += 2;
    for (std::size_t i = 1; i < kWindings; ++i) {
        const WindingEstimate &winding = estimates.windings[i];
        if (!winding.inUse || winding.turns <= 0)
            continue;
        row(QStringLiteral("%1: без нагрузки / под нагрузкой, [В]").arg(QString::fromStdString(winding.name)),
            QStringLiteral("%1 / %2").arg(
                decimal(winding.load.noLoad, 2), decimal(winding.load.fullLoad, 2)));
        y += kRow;
        sheet.row(x + 3, y, width - 3, QStringLiteral("изменение напряжения, [%]"),
            decimal(winding.load.regulation * 100, 1));
        if (winding.load.turnsForTyped) {
            y += kRow;
            sheet.row(x + 3, y, width - 3,
                QStringLiteral("для %1 В под нагрузкой нужно витков").arg(decimal(winding.voltage, 1)),
                QString::number(*winding.load.turnsForTyped));
        }
    }
    y += 2;
    row(QStringLiteral("Предохранитель первичной цепи, инерционный (T), [А]"),
        estimates.fuse > 0 ? decimal(estimates.fuse, 3) : QStringLiteral("—"));
    if (estimates.inrushAdvised)
        warning(QStringLiteral("Пусковой ток тороида во много раз больше номинального:"));
    if (estimates.inrushAdvised) {
        y += kRow;
        sheet.text(x, y, QStringLiteral("поставьте термистор или реле плавного пуска"));
    }
}
} // namespace

void paintDesignSheet(QPagedPaintDevice &device, int dotsPerInch, const TForm1 &form, const QString &source,
    const sheet::CheckSettings &settings)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    Sheet sheet(painter, dotsPerInch);
    const double right = kPaperWidth - kMargin;
    const double half = (right - kMargin - kColumnGap) / 2;
    const double secondColumn = kMargin + half + kColumnGap;

    sheet.font(14, true);
    double y = kMargin + 5;
    sheet.text(kMargin, y, QString::fromUtf8(kApplicationTitle));
    sheet.font(kBodyPoints);
    y += 5;
    sheet.text(kMargin, y,
        source.isEmpty() ? QStringLiteral("Лист расчета") : QStringLiteral("Лист расчета «%1»").arg(source));

    y += 8;
    const double top = y;
    y = group<7>(sheet, form, kMargin, y, half, QStringLiteral("Расчет сердечника"),
        {{{"Label42", &TForm1::edD1}, {"Label43", &TForm1::edD2}, {"Label44", &TForm1::edH},
            {"Label38", &TForm1::edSc}, {"Label39", &TForm1::edSo}, {"Label41", &TForm1::edScxSo},
            {"Label46", &TForm1::edSr}}});
    y = group<8>(sheet, form, kMargin, y, half, QStringLiteral("Первичная обмотка"),
        {{{"Label1", &TForm1::edU1}, {"Label2", &TForm1::edI1}, {"Label3", &TForm1::edw1},
            {"Label4", &TForm1::edS1}, {"Label5", &TForm1::eddd1}, {"Label12", &TForm1::Eddl1},
            {"Label13", &TForm1::edm1}, {"Label14", &TForm1::edR1}}});
    y -= 2;
    sheet.row(
        kMargin, y, half, captionOf(form, "Label30"), QString::fromStdString(form.lbCulcPower.caption()));
    y += kRow;
    sheet.row(kMargin, y, half, captionOf(form, "Label45"), QString::fromStdString(form.edSculc.caption()));

    const DesignEstimates estimates = sheet::estimateDesign(form, settings);
    drawCore(sheet, estimates, secondColumn, top, half, y - top);

    // The secondary windings as the window's grid.
    y += kRow + 4;
    sheet.heading(kMargin, y, QStringLiteral("Вторичные обмотки"));
    struct Column {
        const char *head;
        const char *unit;
        const GridColumn TForm1::*cells;
    };
    const Column columns[] = {{"Label49", "Label59", &TForm1::edU2}, {"Label48", "Label60", &TForm1::edI2},
        {"Label6", "Label9", &TForm1::edw2}, {"Label7", "Label16", &TForm1::eds2},
        {"Label8", "Label23", &TForm1::edd2}, {"Label58", "Label61", &TForm1::eddl2},
        {"Label10", "Label11", &TForm1::edm2}, {"Label15", "Label17", &TForm1::edr2}};
    // Each column as wide as its widest text, the spare width shared out; a text too long
    // for the page sets the table in a smaller type rather than being cut.
    const double numberWidth = 6;
    const double available = right - kMargin - numberWidth;
    double points = kBodyPoints;
    std::vector<double> widths(std::size(columns));
    for (int attempt = 0; attempt < 2; ++attempt) {
        sheet.font(points);
        double total = 0;
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            double widest = std::max(
                sheet.width(captionOf(form, columns[c].head)), sheet.width(captionOf(form, columns[c].unit)));
            for (std::size_t row = 0; row < 7; ++row)
                widest = std::max(widest, sheet.width(cellText(form, columns[c].cells, row)));
            widths[c] = widest + 2;
            total += widths[c];
        }
        if (total <= available) {
            for (double &width : widths)
                width += (available - total) / static_cast<double>(widths.size());
            break;
        }
        points *= available / total;
    }
    std::vector<double> ends(std::size(columns));
    double end = kMargin + numberWidth;
    for (std::size_t c = 0; c < std::size(columns); ++c)
        ends[c] = end += widths[c];
    y += kRow;
    sheet.font(points, false, true);
    sheet.text(kMargin, y + kRow, QStringLiteral("№"));
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        sheet.text(ends[c], y, captionOf(form, columns[c].head), true);
        sheet.text(ends[c], y + kRow, captionOf(form, columns[c].unit), true);
    }
    sheet.font(points);
    y += kRow;
    bool impossible = false;
    for (std::size_t row = 0; row < 7; ++row) {
        if (!estimates.windings[row + 1].inUse)
            continue;
        y += kRow;
        sheet.text(kMargin, y, QString::number(row + 1));
        for (std::size_t c = 0; c < std::size(columns); ++c)
            sheet.text(ends[c], y, cellText(form, columns[c].cells, row), true);
        impossible = impossible || rowIsImpossible(form, row);
    }
    sheet.font(kBodyPoints);
    if (impossible) {
        y += kRow;
        sheet.font(kBodyPoints, true);
        sheet.text(kMargin, y,
            QStringLiteral("(!) Внимание: отрицательная величина невозможна, проверьте исходные данные"));
        sheet.font(kBodyPoints);
    }

    // The coefficients and the wire page side by side.
    y += kRow + 4;
    const double lower = y;
    y = group<7>(sheet, form, kMargin, y, half, QStringLiteral("Исходные данные"),
        {{{"Label51", &TForm1::edpJ1}, {"Label52", &TForm1::edpJ2}, {"Label50", &TForm1::edB},
            {"Label56", &TForm1::edKPD}, {"Label47", &TForm1::edKc}, {"Label40", &TForm1::edKm},
            {"Label57", &TForm1::edF}}});
    y -= 2;
    sheet.row(kMargin, y, half, QStringLiteral("Материал обмоток"),
        QString::fromStdString(
            form.rbAluminium.checked() ? form.rbAluminium.caption() : form.rbCuprum.caption()));
    if (wirePageInUse(form))
        group<5>(sheet, form, secondColumn, lower, half, QStringLiteral("Расчет параметров провода"),
            {{{"Label18", &TForm1::edSe4enie}, {"Label19", &TForm1::edDiametr}, {"Label20", &TForm1::edDlina},
                {"Label25", &TForm1::edMassa}, {"Label26", &TForm1::edSoprotivlenie}}});

    y += kRow + 4;
    const double checksEnd = drawChecks(sheet, estimates, kMargin, y, half);
    const double wireEnd = drawWireTable(sheet, estimates, secondColumn, y, half);
    y = std::max(checksEnd, wireEnd) + 4;
    // The estimates go on a page of their own when this one is full.
    if (y + 80 > kPaperHeight - kMargin) {
        device.newPage();
        y = kMargin + 5;
    }
    drawEstimates(sheet, estimates, kMargin, y, right - kMargin);
}

QByteArray designSheetPdf(const TForm1 &form, const QString &source, const sheet::CheckSettings &settings)
{
    // Painted into memory: the PDF writer never says whether its writes arrived, so the
    // bytes reach the file in one write that is checked.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        constexpr int kResolution = 600;
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(kResolution);
        pdf.setTitle(QStringLiteral("Лист расчета тороидального трансформатора"));
        pdf.setCreator(QStringLiteral("toroid"));
        paintDesignSheet(pdf, kResolution, form, source, settings);
    }
    return buffer.data();
}

} // namespace toroid
