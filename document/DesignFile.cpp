#include "document/DesignFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "design/TForm1.h"

namespace toroid {

namespace {

const QString kFormat = QStringLiteral("toroid-design");
const QString kCopper = QStringLiteral("copper");
const QString kAluminium = QStringLiteral("aluminium");
constexpr std::size_t kRows = 7;

// One text of the design: where it lives in the file and in the form, and how a message
// names it.
struct Entry {
    std::string_view group;
    const char *key;
    const char *description;
    Edit TForm1::*field = nullptr;
    GridColumn TForm1::*column = nullptr;
    int row = 0; // secondary row 1 to 7, 0 outside the table

    // Edit & for a form, const Edit & for a const one.
    template <class Form> auto &in(Form &form) const
    {
        return column ? (form.*column)[static_cast<std::size_t>(row - 1)] : form.*field;
    }
};

// The coefficients come first: the metal and the densities they follow, then everything the
// load power and the windings are computed with.
const std::vector<Entry> &entries()
{
    static const std::vector<Entry> all = [] {
        std::vector<Entry> list {
            {"coefficients", "pJ1", "плотность тока в первичной обмотке", &TForm1::edpJ1},
            {"coefficients", "pJ2", "плотность тока во вторичной обмотке", &TForm1::edpJ2},
            {"coefficients", "B", "магнитная индукция", &TForm1::edB},
            {"coefficients", "KPD", "коэффициент полезного действия", &TForm1::edKPD},
            {"coefficients", "Kc", "коэффициент заполнения сердечника сталью", &TForm1::edKc},
            {"coefficients", "Km", "коэффициент заполнения окна", &TForm1::edKm},
            {"coefficients", "F", "частота сети", &TForm1::edF},
            {"core", "D", "диаметр тора", &TForm1::edD1},
            {"core", "d", "диаметр окна", &TForm1::edD2},
            {"core", "h", "высота тора", &TForm1::edH},
            {"primary", "U", "напряжение первичной обмотки", &TForm1::edU1},
        };
        for (int row = 1; row <= static_cast<int>(kRows); ++row) {
            list.push_back({"secondaries", "U", "напряжение вторичной обмотки", nullptr, &TForm1::edU2, row});
            list.push_back({"secondaries", "I", "ток вторичной обмотки", nullptr, &TForm1::edI2, row});
        }
        list.insert(list.end(),
            {
                {"wire", "section", "сечение провода", &TForm1::edSe4enie},
                {"wire", "diameter", "диаметр провода", &TForm1::edDiametr},
                {"wire", "length", "длина провода", &TForm1::edDlina},
                {"wire", "mass", "масса провода", &TForm1::edMassa},
                {"wire", "resistance", "сопротивление провода", &TForm1::edSoprotivlenie},
            });
        return list;
    }();
    return all;
}

QString groupOf(const Entry &entry)
{
    return QString::fromLatin1(entry.group.data(), static_cast<qsizetype>(entry.group.size()));
}

QString nameOf(const Entry &entry)
{
    QString name = groupOf(entry);
    if (entry.row > 0)
        name += QStringLiteral("[%1]").arg(entry.row);
    return name + QLatin1Char('.') + QString::fromLatin1(entry.key);
}

QString describe(const Entry &entry)
{
    QString text = QString::fromUtf8(entry.description);
    if (entry.row > 0)
        text += QStringLiteral(" %1").arg(entry.row);
    return text;
}

DesignReading refused(const QString &problem) { return {std::nullopt, problem}; }

} // namespace

Design designOf(const TForm1 &form)
{
    Design design;
    design.aluminium = form.rbAluminium.checked();
    for (const Entry &entry : entries())
        design.texts.push_back(entry.in(form).text());
    return design;
}

QByteArray designFileText(const Design &design)
{
    QJsonObject root {{QStringLiteral("format"), kFormat}, {QStringLiteral("version"), kDesignFileVersion},
        {QStringLiteral("metal"), design.aluminium ? kAluminium : kCopper}};
    QJsonArray secondaries;
    for (std::size_t row = 0; row < kRows; ++row)
        secondaries.append(QJsonObject {});
    const std::vector<Entry> &list = entries();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Entry &entry = list[i];
        const QString key = QString::fromLatin1(entry.key);
        const QString text = QString::fromStdString(design.texts.at(i));
        if (entry.row > 0) {
            QJsonObject cells = secondaries[entry.row - 1].toObject();
            cells[key] = text;
            secondaries[entry.row - 1] = cells;
        } else {
            const QString group = groupOf(entry);
            QJsonObject values = root[group].toObject();
            values[key] = text;
            root[group] = values;
        }
    }
    root[QStringLiteral("secondaries")] = secondaries;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

DesignReading parseDesign(const QByteArray &bytes, const TForm1 &form)
{
    if (bytes.size() > kDesignFileMaxSize)
        return refused(QStringLiteral("файл слишком велик для расчета"));
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return refused(
            QStringLiteral("файл поврежден или оборван (ошибка в знаке %1)").arg(error.offset + 1));
    const QJsonObject root = document.object();
    if (!document.isObject() || root[QStringLiteral("format")].toString() != kFormat)
        return refused(QStringLiteral("это не файл расчета тороидального трансформатора"));

    const QJsonValue version = root[QStringLiteral("version")];
    const double number = version.toDouble(-1);
    if (!version.isDouble() || number < 1 || number != static_cast<double>(static_cast<int>(number)))
        return refused(QStringLiteral("в файле неверный номер версии"));
    if (number > kDesignFileVersion) {
        return refused(QStringLiteral("файл записан более новой версией программы (версия %1, "
                                      "эта программа читает версию %2)")
                           .arg(static_cast<int>(number))
                           .arg(kDesignFileVersion));
    }

    Design design;
    const QString metal = root[QStringLiteral("metal")].toString();
    if (metal != kCopper && metal != kAluminium)
        return refused(QStringLiteral("неизвестный материал обмоток"));
    design.aluminium = metal == kAluminium;

    const QJsonValue secondaries = root[QStringLiteral("secondaries")];
    if (!secondaries.isArray() || secondaries.toArray().size() != static_cast<qsizetype>(kRows))
        return refused(QStringLiteral("в файле должно быть семь вторичных обмоток"));

    for (const Entry &entry : entries()) {
        const QJsonValue holder = entry.row > 0 ? secondaries.toArray()[entry.row - 1] : root[groupOf(entry)];
        const QJsonValue value = holder.toObject()[QString::fromLatin1(entry.key)];
        if (!value.isString())
            return refused(QStringLiteral("нет текста «%1» (%2)").arg(nameOf(entry), describe(entry)));
        const std::string text = value.toString().toStdString();
        if (!form.acceptsTypedText(entry.in(form), text)) {
            return refused(QStringLiteral("текст «%1» не вводится в поле «%2»")
                               .arg(value.toString().left(40), describe(entry)));
        }
        design.texts.push_back(text);
    }
    return {design, QString()};
}

DesignReading readDesignFile(const QString &path, const TForm1 &form)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("файл не открывается для чтения"));
    if (file.size() > kDesignFileMaxSize)
        return refused(QStringLiteral("файл слишком велик для расчета"));
    // A file that grows while it is read is cut one byte past the limit, and refused.
    const QByteArray bytes = file.read(kDesignFileMaxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("файл не читается"));
    return parseDesign(bytes, form);
}

void openDesign(TForm1 &form, const Design &design)
{
    RadioButton &metal = design.aluminium ? form.rbAluminium : form.rbCuprum;
    if (!metal.checked()) {
        metal.setChecked(true);
        form.dispatch([&] { form.rbCuprumClick(metal); });
    }
    const std::vector<Entry> &list = entries();
    auto write = [&](std::string_view group) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].group == group)
                list[i].in(form).setText(design.texts.at(i));
        }
    };
    write("coefficients");
    // The core is computed only from a dimension typed in its field, so each is written as
    // its digits are typed over the whole text, with the field focused; the focus then goes
    // to the tab strip.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].group != "core")
            continue;
        Edit &field = list[i].in(form);
        form.focusByKeyboard(field);
        const std::string &text = design.texts.at(i);
        for (std::size_t typed = 1; typed <= text.size(); ++typed)
            field.setText(std::string_view(text).substr(0, typed));
    }
    form.focusByKeyboard(form.pages());
    write("primary");
    write("secondaries");
    // The load power follows the texts and the efficiency now in place, also where a
    // secondary text was already shown and its write ran nothing.
    form.dispatch([&] { form.ed2Change(form.edU2[0]); });
    write("wire");
    form.dispatch([&] { form.FormActivate(form.self()); });
}

QString saveDesignFile(const QString &path, const Design &design)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("файл не открывается для записи (%1)").arg(file.errorString());
    const QByteArray text = designFileText(design);
    if (file.write(text) != text.size() || !file.commit())
        return QStringLiteral("файл не записан (%1)").arg(file.errorString());
    return QString();
}

QString openFailureText(const QString &path, const QString &problem)
{
    return QStringLiteral("Не удалось открыть расчет «%1»: %2.").arg(QFileInfo(path).fileName(), problem);
}

QString saveFailureText(const QString &path, const QString &problem)
{
    return QStringLiteral("Не удалось сохранить расчет «%1»: %2.").arg(QFileInfo(path).fileName(), problem);
}

} // namespace toroid
