#include "sheet/DesignSheet.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include "design/TForm1.h"
#include "sheet/WinderChecks.h"
#include "design/Titles.h"

namespace toroid {

namespace {

using sheet::Winding;

constexpr double kPaperWidth = 210; // mm
constexpr double kMargin = 15;      // mm
constexpr double kRow = 4.5;        // mm between text lines
constexpr double kColumnGap = 6;    // mm
constexpr double kBodyPoints = 8;
constexpr int kWindings = 8; // the primary and seven secondaries

const QString kFamily = QStringLiteral("Liberation Sans");

QString textOf(const Edit &edit) { return QString::fromStdString(edit.text()); }

QString captionOf(const TForm1 &form, const char *labelName)
{
    const auto *label = dynamic_cast<const Label *>(form.find(labelName));
    return label ? QString::fromStdString(label->caption()) : QString();
}

double numberOr(const std::string &text, double fallback)
{
    return sheet::numberOfText(text).value_or(fallback);
}

// What the checks and the drawing need, read from the texts the window shows.
struct Facts {
    double D = 0, d = 0, h = 0, Km = 0; // mm, mm, mm, share
    std::array<Winding, kWindings> windings {};
    std::array<QString, kWindings> names;
    std::array<std::string, kWindings> diameterTexts;
};

Facts factsOf(const TForm1 &form)
{
    Facts facts;
    facts.D = numberOr(form.edD1.text(), 0);
    facts.d = numberOr(form.edD2.text(), 0);
    facts.h = numberOr(form.edH.text(), 0);
    facts.Km = numberOr(form.edKm.text(), 0);
    auto winding = [](const Edit &turns, const Edit &section, const Edit &diameter, const Edit &current) {
        return Winding {numberOr(turns.text(), 0), numberOr(section.text(), 0), numberOr(diameter.text(), 0),
            numberOr(current.text(), 0)};
    };
    facts.windings[0] = winding(form.edw1, form.edS1, form.eddd1, form.edI1);
    facts.names[0] = QStringLiteral("Первичная");
    facts.diameterTexts[0] = form.eddd1.text();
    for (std::size_t row = 0; row < 7; ++row) {
        facts.windings[row + 1] = winding(form.edw2[row], form.eds2[row], form.edd2[row], form.edI2[row]);
        facts.names[row + 1] = QStringLiteral("Вторичная %1").arg(row + 1);
        facts.diameterTexts[row + 1] = form.edd2[row].text();
    }
    return facts;
}

QString decimal(double value, int decimals)
{
    return QString::fromStdString(sheet::decimalText(value, decimals));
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

// The core to scale in a box: seen from above, with the windings' build inside the window and
// the hole left for the shuttle, and cut through its axis, with the height and the primary's
// build round each half of the section.
void drawCore(Sheet &sheet, const Facts &facts, const sheet::ShuttleHole &hole, double x, double y,
    double width, double height)
{
    QPainter &p = sheet.painter();
    sheet.heading(x, y, QStringLiteral("Сердечник в масштабе"));
    y += 3;
    height -= 3;
    const double primaryBuild = hole.builds.empty() ? 0 : hole.builds.front();
    if (facts.D <= 0 || facts.d <= 0 || facts.h <= 0 || facts.d >= facts.D) {
        sheet.font(kBodyPoints);
        sheet.text(x, y + kRow, QStringLiteral("Размеры сердечника не заданы."));
        return;
    }
    const double sectionHeight = facts.h + 2 * primaryBuild;
    const double labelRoom = 16; // mm for the dimensions under each view
    const Scale *scale = &kScales[std::size(kScales) - 1];
    for (const Scale &candidate : kScales) {
        const double k = candidate.factor;
        if (facts.D * k <= width && (facts.D + sectionHeight) * k + 2 * labelRoom <= height) {
            scale = &candidate;
            break;
        }
    }
    const double k = scale->factor;
    const QPen outline(Qt::black, sheet.dots(0.3));
    const QBrush steel(QColor(0xb0, 0xb0, 0xb0));
    const QBrush primaryCopper(QColor(0xd0, 0x80, 0x40));
    const QBrush secondaryCopper(QColor(0xe8, 0xb8, 0x80));

    // Seen from above.
    const QPointF centre = sheet.at(x + width / 2, y + facts.D * k / 2);
    auto circle = [&](double diameter) {
        const double r = sheet.dots(diameter * k / 2);
        return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    };
    QPainterPath ring;
    ring.addEllipse(circle(facts.D));
    ring.addEllipse(circle(facts.d));
    p.setPen(outline);
    p.setBrush(steel);
    p.drawPath(ring);
    // Thin lines between the windings, so that their colour shows at a small scale.
    p.setPen(QPen(Qt::black, sheet.dots(0.08)));
    double inner = facts.d;
    for (std::size_t i = 0; i < hole.builds.size() && inner > 0; ++i) {
        const double next = std::max(0.0, inner - 2 * hole.builds[i]);
        QPainterPath layer;
        layer.addEllipse(circle(inner));
        layer.addEllipse(circle(next));
        p.setBrush(i == 0 ? primaryCopper : secondaryCopper);
        p.drawPath(layer);
        inner = next;
    }
    if (hole.diameter > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, sheet.dots(0.2), Qt::DashLine));
        p.drawEllipse(circle(hole.diameter));
    }
    double below = y + facts.D * k + 4;
    sheet.font(kBodyPoints - 0.5);
    sheet.text(x, below,
        QStringLiteral("D = %1 мм, d = %2 мм; масштаб %3")
            .arg(decimal(facts.D, 0), decimal(facts.d, 0), QString::fromLatin1(scale->name)));
    sheet.text(x, below + kRow - 0.5, QStringLiteral("В окне обмотки, штрихом отверстие для челнока"));

    // Cut through the axis: the two halves of the section, each wrapped in the primary.
    const double top = below + labelRoom - 10;
    const double left = x + width / 2 - facts.D * k / 2;
    const double wall = (facts.D - facts.d) / 2;
    for (const double start : {left, left + (facts.D - wall) * k}) {
        p.setPen(outline);
        p.setBrush(primaryCopper);
        p.drawRect(
            sheet.box(start - primaryBuild * k, top, (wall + 2 * primaryBuild) * k, sectionHeight * k));
        p.setBrush(steel);
        p.drawRect(sheet.box(start, top + primaryBuild * k, wall * k, facts.h * k));
    }
    sheet.text(x, top + sectionHeight * k + 4,
        QStringLiteral("h = %1 мм; намотка первичной обмотки %2 мм")
            .arg(decimal(facts.h, 0), decimal(primaryBuild, 2)));
}

// The window fill and the shuttle hole.
void drawChecks(
    Sheet &sheet, const Facts &facts, const sheet::ShuttleHole &hole, double x, double y, double width)
{
    sheet.heading(x, y, QStringLiteral("Проверки намотчика (оценка)"));
    const sheet::WindowFill fill = sheet::windowFill(facts.windings, facts.d, facts.Km);
    y += kRow;
    sheet.row(x, y, width, QStringLiteral("Заполнение окна проводом (оценка), [%]"),
        fill.area > 0 ? decimal(fill.share * 100, 1) : QStringLiteral("—"));
    y += kRow;
    sheet.row(x, y, width, QStringLiteral("Сечение проводов всех обмоток, [мм.кв]"), decimal(fill.copper, 1));
    y += kRow;
    sheet.row(x, y, width, QStringLiteral("Площадь окна, [мм.кв]"), decimal(fill.area, 1));
    y += kRow;
    if (fill.exceedsKm) {
        sheet.font(kBodyPoints, true);
        sheet.text(x, y, QStringLiteral("Внимание: заполнение больше Km = %1").arg(decimal(facts.Km, 2)));
        sheet.font(kBodyPoints);
    } else {
        sheet.text(x, y, QStringLiteral("Заполнение не больше Km = %1").arg(decimal(facts.Km, 2)));
    }

    y += kRow + 2;
    sheet.row(x, y, width, QStringLiteral("Отверстие для челнока (оценка), [мм]"), decimal(hole.diameter, 1));
    for (std::size_t i = 0; i < hole.builds.size(); ++i) {
        if (hole.builds[i] <= 0)
            continue;
        y += kRow;
        sheet.row(x + 3, y, width - 3, QStringLiteral("намотка: %1, [мм]").arg(facts.names[i].toLower()),
            decimal(hole.builds[i], 2));
    }
    y += kRow;
    if (hole.nothingLeft) {
        sheet.font(kBodyPoints, true);
        sheet.text(x, y, QStringLiteral("Внимание: обмотки не помещаются в окно"));
    } else if (hole.narrow) {
        sheet.font(kBodyPoints, true);
        sheet.text(x, y,
            QStringLiteral("Внимание: челноку остается меньше %1 мм").arg(decimal(sheet::kNarrowHole, 0)));
    }
    sheet.font(kBodyPoints);
}

// The next standard wire for each winding in use, with the density it gives.
void drawWireTable(Sheet &sheet, const Facts &facts, double x, double y, double width)
{
    sheet.heading(x, y, QStringLiteral("Стандартный провод (оценка)"));
    const std::array<double, 4> columns = {0, 0.45, 0.7, 1.0};
    auto line = [&](double at, const std::array<QString, 4> &cells) {
        sheet.text(x, at, cells[0]);
        for (std::size_t i = 1; i < cells.size(); ++i)
            sheet.text(x + columns[i] * width, at, cells[i], true);
    };
    y += kRow;
    sheet.font(kBodyPoints - 0.5, false, true);
    line(y,
        {QStringLiteral("Обмотка"), QStringLiteral("Расчет:"), QStringLiteral("Из ряда:"),
            QStringLiteral("Плотность тока:")});
    y += kRow;
    line(y, {QString(), QStringLiteral("[мм]"), QStringLiteral("[мм]"), QStringLiteral("[А/мм.кв]")});
    sheet.font(kBodyPoints);
    for (std::size_t i = 0; i < kWindings; ++i) {
        const Winding &winding = facts.windings[i];
        if (winding.turns <= 0 || winding.diameter <= 0)
            continue;
        y += kRow;
        const std::optional<int> nominal = sheet::nominalDiameterAtOrAbove(facts.diameterTexts[i]);
        line(y,
            {facts.names[i], QString::fromStdString(facts.diameterTexts[i]),
                nominal ? decimal(*nominal / 1000.0, 3) : QStringLiteral("нет в ряду"),
                nominal ? decimal(sheet::currentDensity(winding.current, *nominal), 2)
                        : QStringLiteral("—")});
    }
}

} // namespace

void paintDesignSheet(QPagedPaintDevice &device, int dotsPerInch, const TForm1 &form, const QString &source)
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

    const Facts facts = factsOf(form);
    const sheet::ShuttleHole hole = sheet::shuttleHole(facts.windings, facts.d);
    drawCore(sheet, facts, hole, secondColumn, top, half, y - top);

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
            for (const Edit &cell : form.*columns[c].cells)
                widest = std::max(widest, sheet.width(textOf(cell)));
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
    for (std::size_t row = 0; row < 7; ++row) {
        y += kRow;
        sheet.text(kMargin, y, QString::number(row + 1));
        for (std::size_t c = 0; c < std::size(columns); ++c)
            sheet.text(ends[c], y, textOf((form.*columns[c].cells)[row]), true);
    }
    sheet.font(kBodyPoints);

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
    group<5>(sheet, form, secondColumn, lower, half, QStringLiteral("Расчет параметров провода"),
        {{{"Label18", &TForm1::edSe4enie}, {"Label19", &TForm1::edDiametr}, {"Label20", &TForm1::edDlina},
            {"Label25", &TForm1::edMassa}, {"Label26", &TForm1::edSoprotivlenie}}});

    y += kRow + 4;
    drawChecks(sheet, facts, hole, kMargin, y, half);
    drawWireTable(sheet, facts, secondColumn, y, half);
}

QString writeDesignSheetPdf(const QString &path, const TForm1 &form, const QString &source)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("файл не открывается для записи (%1)").arg(file.errorString());
    {
        constexpr int kResolution = 600;
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(kResolution);
        pdf.setTitle(QStringLiteral("Лист расчета тороидального трансформатора"));
        pdf.setCreator(QStringLiteral("toroid"));
        paintDesignSheet(pdf, kResolution, form, source);
    }
    if (!file.commit())
        return QStringLiteral("файл не записан (%1)").arg(file.errorString());
    return QString();
}

} // namespace toroid
