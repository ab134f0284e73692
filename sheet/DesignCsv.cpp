#include "sheet/DesignCsv.h"

#include <string>

#include "design/TForm1.h"
#include "sheet/DesignEstimates.h"
#include "sheet/EstimateRows.h"

namespace toroid::sheet {

namespace {

class Table {
public:
    void row(const QString &key, const QString &caption, const QString &value, const QString &unit)
    {
        m_text += (cell(key) + ';' + cell(caption) + ';' + cell(value) + ';' + cell(unit) + "\r\n").toUtf8();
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

    for (const EstimateRow &row : estimateRows(estimateDesign(form, settings)))
        table.row(row.key, row.caption, row.value, row.unit);
    return table.text();
}

} // namespace toroid::sheet
