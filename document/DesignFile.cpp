#include "document/DesignFile.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "design/TForm1.h"
#include "document/FileAccess.h"
#include "model/NumberText.h"
#include "model/Utf8.h"

namespace toroid {

namespace {

const QString kFormat = QStringLiteral("toroid-design");
const QString kCopper = QStringLiteral("copper");
const QString kAluminium = QStringLiteral("aluminium");
const QString kChecks = QStringLiteral("checks");
// The first version that keeps the checks' settings.
constexpr int kChecksVersion = 2;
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

// Far above any version this format will reach; a bigger number is no version at all.
constexpr double kHighestVersionNumber = 1000000;

bool isWholeNumber(const std::string &text)
{
    try {
        ParseInt(text);
        return true;
    } catch (const CalcError &) {
        return false;
    }
}

bool readsAsZero(const std::string &text)
{
    try {
        return text.empty() || ParseReal(text) == 0;
    } catch (const CalcError &) {
        return false;
    }
}

// The first key that one object of `json`, a text the JSON reader has accepted, holds twice.
std::optional<QString> repeatedKey(const QByteArray &json)
{
    struct Level {
        bool object;
        bool keyNext;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    for (qsizetype at = 0; at < json.size(); ++at) {
        switch (json[at]) {
        case '{': levels.push_back({true, true, {}}); break;
        case '[': levels.push_back({false, false, {}}); break;
        case '}':
        case ']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case ',':
            if (!levels.empty() && levels.back().object)
                levels.back().keyNext = true;
            break;
        case '"': {
            const qsizetype start = at;
            for (++at; at < json.size() && json[at] != '"'; ++at) {
                if (json[at] == '\\')
                    ++at;
            }
            if (levels.empty() || !levels.back().object || !levels.back().keyNext)
                break;
            levels.back().keyNext = false;
            // The reader itself turns the key's escapes into its characters.
            const QByteArray quoted = '[' + json.mid(start, at - start + 1) + ']';
            const QString key = QJsonDocument::fromJson(quoted).array().at(0).toString();
            if (levels.back().keys.contains(key))
                return key;
            levels.back().keys.insert(key);
            break;
        }
        default: break;
        }
    }
    return std::nullopt;
}

// Types `text` into `field` as a person does and leaves the field, which on the wire page
// converts from it. Typed from its first digit other than 0 on, then the characters before
// it at the start, no text on the way reads as zero, which the coefficient and wire fields
// would replace by their own: 0,8 goes in as 8, 08, 0,8.
void typeText(TForm1 &form, Edit &field, const std::string &text)
{
    if (field.text() == text)
        return;
    // A wire page text of zero is one the conversions fill in: typed, the field would put
    // its own zero text back and convert from nothing.
    if (field.page() == form.edSe4enie.page() && readsAsZero(text))
        return;
    if (form.pages().activePage() != field.page())
        form.clickTab(field.page());
    form.focusByKeyboard(field);
    const std::u32string characters = utf8Decode(text);
    if (characters.empty())
        form.pressKey(field, kKeyDelete, {});
    std::size_t first = 0;
    while (first < characters.size() && !(characters[first] >= '1' && characters[first] <= '9'))
        ++first;
    if (first == characters.size())
        first = 0;
    for (std::size_t i = first; i < characters.size(); ++i)
        form.typeCharacter(field, characters[i]);
    if (first > 0) {
        form.pressKey(field, kKeyHome, {});
        for (std::size_t i = 0; i < first; ++i)
            form.typeCharacter(field, characters[i]);
    }
    form.focusByKeyboard(form.pages());
}

// The design typed into a form as start-up leaves it, in the file's fixed order, ending on
// the first page.
void typeDesign(TForm1 &form, const Design &design)
{
    if (design.aluminium) {
        form.clickTab(form.rbAluminium.page());
        form.click(form.rbAluminium);
    }
    const std::vector<Entry> &list = entries();
    for (std::size_t i = 0; i < list.size(); ++i)
        typeText(form, list[i].in(form), design.texts.at(i));
    form.clickTab(0);
}

} // namespace

std::vector<Edit *> designFields(TForm1 &form)
{
    std::vector<Edit *> fields;
    for (const Entry &entry : entries())
        fields.push_back(&entry.in(form));
    return fields;
}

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
    QJsonObject root {{QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), design.checks ? kChecksVersion : 1},
        {QStringLiteral("metal"), design.aluminium ? kAluminium : kCopper}};
    if (design.checks) {
        QJsonObject checks;
        for (const auto &[key, text] : *design.checks)
            checks[QString::fromStdString(key)] = QString::fromStdString(text);
        root[kChecks] = checks;
    }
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
            QStringLiteral("файл поврежден или оборван (ошибка в знаке %1)").arg(qint64(error.offset) + 1));
    const QJsonObject root = document.object();
    if (!document.isObject() || root[QStringLiteral("format")].toString() != kFormat)
        return refused(QStringLiteral("это не файл расчета тороидального трансформатора"));
    // The reader keeps the last of two equal keys; which text the person meant is unknown.
    if (const std::optional<QString> key = repeatedKey(bytes))
        return refused(QStringLiteral("в файле дважды записан ключ «%1»").arg(shownInMessage(*key, 40)));

    const QJsonValue version = root[QStringLiteral("version")];
    const double number = version.toDouble(-1);
    // Checked as a number before it becomes an integer: 2^31 or 1e37 fit no int.
    if (!version.isDouble() || !(number >= 1 && number <= kHighestVersionNumber) ||
        number != std::floor(number))
        return refused(QStringLiteral("в файле неверный номер версии"));
    if (const int versionNumber = static_cast<int>(number); versionNumber > kDesignFileVersion) {
        return refused(QStringLiteral("файл записан более новой версией программы (версия %1, "
                                      "эта программа читает версию %2)")
                           .arg(versionNumber)
                           .arg(kDesignFileVersion));
    }

    Design design;
    // Version 1 knew no settings: whatever else such a file holds is not read.
    if (number >= kChecksVersion) {
        const QJsonValue checks = root[kChecks];
        if (!checks.isObject())
            return refused(
                QStringLiteral("в файле версии %1 нет настроек проверок").arg(static_cast<int>(number)));
        design.checks.emplace();
        const QJsonObject settings = checks.toObject();
        for (auto it = settings.begin(); it != settings.end(); ++it) {
            if (!it.value().isString())
                return refused(
                    QStringLiteral("настройка проверок «%1» не текст").arg(shownInMessage(it.key(), 40)));
            design.checks->emplace_back(it.key().toStdString(), it.value().toString().toStdString());
        }
    }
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
                               .arg(shownInMessage(value.toString(), 40), describe(entry)));
        }
        // The frequency field takes any key, but a text that is no whole number of hertz
        // only ever reports an error as it is typed and leaves the turns to an earlier value.
        if (&entry.in(form) == &form.edF && !isWholeNumber(text)) {
            return refused(QStringLiteral("частота сети «%1» не целое число герц")
                               .arg(shownInMessage(value.toString(), 40)));
        }
        design.texts.push_back(text);
    }
    return {design, QString()};
}

DesignReading readDesignFile(const QString &path, const TForm1 &form)
{
    FileReading reading = readRegularFile(path, kDesignFileMaxSize);
    if (!reading.bytes)
        return refused(reading.problem);
    return parseDesign(*reading.bytes, form);
}

std::vector<FormReport> openDesign(TForm1 &form, const Design &design)
{
    TForm1 fresh;
    std::vector<FormReport> reports;
    auto note = [&](FormReport::Kind kind, const std::string &text) {
        const FormReport report {kind, text};
        if (std::find(reports.begin(), reports.end(), report) == reports.end())
            reports.push_back(report);
    };
    fresh.onMessage = [&](const std::string &text) { note(FormReport::Kind::Message, text); };
    fresh.onExceptionReport = [&](const std::string &text) { note(FormReport::Kind::Exception, text); };
    fresh.start();
    typeDesign(fresh, design);
    form.takeStateOf(fresh);
    return reports;
}

DesignOpening openDesignFile(const QString &path, TForm1 &form)
{
    const DesignReading reading = readDesignFile(path, form);
    if (!reading.design)
        return {false, openFailureText(path, reading.problem), {}, {}};
    return {true, QString(), openDesign(form, *reading.design), reading.design->checks};
}

QString saveDesignFile(const QString &path, const Design &design)
{
    return replaceFile(path, designFileText(design));
}

QString openFailureText(const QString &path, const QString &problem)
{
    return QStringLiteral("Не удалось открыть расчет «%1»: %2.")
        .arg(shownInMessage(QFileInfo(path).fileName()), problem);
}

QString saveFailureText(const QString &path, const QString &problem)
{
    return QStringLiteral("Не удалось сохранить расчет «%1»: %2.")
        .arg(shownInMessage(QFileInfo(path).fileName()), problem);
}

} // namespace toroid
