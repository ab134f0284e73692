// Design files: what is saved opens again to the same fields as typing the design shows;
// every file that is damaged, foreign, newer or holds a text the keyboard could not leave
// is refused with its reason and changes nothing; saving replaces a file whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/Designs.h"
#include "document/DesignFile.h"

namespace toroid::testing {
namespace {

const QString kExamples = QStringLiteral(TOROID_EXAMPLES_DIR);

// A started form with no boxes or beeps to show.
std::unique_ptr<TForm1> startedForm()
{
    auto form = std::make_unique<TForm1>();
    form->start();
    return form;
}

TEST(DesignFile, SavedAndOpenedInAFreshFormShowsEveryFieldAsTyped)
{
    QTemporaryDir folder;
    for (const TypedDesign &design : typedDesigns()) {
        ScriptRun typed;
        typed("start");
        typeDesign(typed, design);
        const QString path = folder.filePath(QStringLiteral("design.toroid"));
        ASSERT_EQ(saveDesignFile(path, designOf(typed.form())), QString());

        auto opened = startedForm();
        const DesignReading reading = readDesignFile(path, *opened);
        ASSERT_TRUE(reading.design) << reading.problem.toStdString();
        openDesign(*opened, *reading.design);
        EXPECT_EQ(differences(typed.form(), *opened), "") << design.name;
    }
}

TEST(DesignFile, TheExamplesOpenAsTheirDesignsTyped)
{
    for (const TypedDesign &design : typedDesigns()) {
        if (*design.name == '\0')
            continue;
        ScriptRun typed;
        typed("start");
        typeDesign(typed, design);
        auto opened = startedForm();
        const DesignReading reading = readDesignFile(QDir(kExamples).filePath(design.name), *opened);
        ASSERT_TRUE(reading.design) << design.name << ": " << reading.problem.toStdString();
        openDesign(*opened, *reading.design);
        EXPECT_EQ(differences(typed.form(), *opened), "") << design.name;
    }
}

TEST(DesignFile, OpeningOverAnotherDesignShowsWhatAFreshFormShows)
{
    auto fresh = startedForm();
    auto used = startedForm();
    auto read = [](const char *name, const TForm1 &form) {
        return *readDesignFile(QDir(kExamples).filePath(QString::fromLatin1(name)), form).design;
    };
    openDesign(*fresh, read("small-80x40x30.toroid", *fresh));
    // The aluminium design, with a core area typed over by hand, before the copper one.
    openDesign(*used, read("aluminium-100x50x40.toroid", *used));
    used->focusByKeyboard(used->edSc);
    used->typeCharacter(used->edSc, '9');
    openDesign(*used, read("small-80x40x30.toroid", *used));
    EXPECT_EQ(differences(*fresh, *used), "");
}

TEST(DesignFile, TheFileHoldsTheTypedTextsReadably)
{
    ScriptRun typed;
    typed("start");
    typeDesign(typed, typedDesigns()[3]);
    const QByteArray text = designFileText(designOf(typed.form()));
    for (const char *line : {"\"format\": \"toroid-design\"", "\"version\": 1", "\"metal\": \"aluminium\"",
             "\"pJ2\": \"2,5\"", "\"Km\": \"0,35\"", "\"F\": \"60\"", "\"D\": \"60\"", "\"U\": \"127\"",
             "\"section\": \"1,5\"", "\"length\": \"25\""})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
}

TEST(DesignFile, OversizedMissingAndBinaryFilesAreRefused)
{
    auto form = startedForm();
    QTemporaryDir folder;
    QFile example(QDir(kExamples).filePath(QStringLiteral("small-80x40x30.toroid")));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray padded = example.readAll();
    // Still a valid design, but padded past the limit with blanks.
    padded.insert(1, QByteArray(kDesignFileMaxSize, ' '));
    const QString big = folder.filePath(QStringLiteral("big.toroid"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(padded);
    file.close();
    EXPECT_EQ(readDesignFile(big, *form).problem, QStringLiteral("файл слишком велик для расчета"));

    EXPECT_EQ(readDesignFile(folder.filePath(QStringLiteral("none.toroid")), *form).problem,
        QStringLiteral("нет такого файла или папки"));
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    EXPECT_TRUE(parseDesign(picture, *form).problem.startsWith(QStringLiteral("файл поврежден или оборван")));
    EXPECT_TRUE(parseDesign(QByteArray(), *form).problem.startsWith(QStringLiteral("файл поврежден")));
    // Nesting deeper than any design, within the size limit.
    EXPECT_FALSE(parseDesign(QByteArray(20000, '[') + QByteArray(20000, ']'), *form).design);
}

TEST(DesignFile, SavingReplacesTheFileWholeOrReportsAndLeavesIt)
{
    auto form = startedForm();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.toroid"));
    ASSERT_EQ(saveDesignFile(path, designOf(*form)), QString());
    ScriptRun typed;
    typed("start");
    typeDesign(typed, typedDesigns()[0]);
    ASSERT_EQ(saveDesignFile(path, designOf(typed.form())), QString());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), designFileText(designOf(typed.form())));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("design.toroid")});

    const QString nowhere = folder.filePath(QStringLiteral("missing/design.toroid"));
    EXPECT_EQ(saveDesignFile(nowhere, designOf(*form)),
        QStringLiteral("нет папки «%1»").arg(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
} // namespace toroid::testing

namespace toroid::testing {
namespace {

QByteArray smallExample()
{
    QFile example(QDir(kExamples).filePath(QStringLiteral("small-80x40x30.toroid")));
    EXPECT_TRUE(example.open(QIODevice::ReadOnly));
    return example.readAll();
}

// The small example as version 2 with `checks` (a JSON value) as its settings.
QByteArray versionTwoWith(const QByteArray &checks)
{
    QByteArray bytes = smallExample();
    EXPECT_TRUE(bytes.contains("\"version\": 1,"));
    return bytes.replace("\"version\": 1,", "\"version\": 2, \"checks\": " + checks + ",");
}

TEST(DesignFile, TheChecksSettingsAreKeptFromVersionTwoOn)
{
    auto form = startedForm();
    Design design = designOf(*form);
    EXPECT_FALSE(design.checks);
    // Without settings, a design is what version 1 held.
    const QByteArray plain = designFileText(design);
    EXPECT_TRUE(plain.contains("\"version\": 1,")) << plain.toStdString();
    EXPECT_FALSE(plain.contains("checks"));
    EXPECT_FALSE(parseDesign(plain, *form).design->checks);

    design.checks = CheckTexts {{"tape", "0,1"}, {"steel", "M089-27N"}, {"ambient", "-5"}};
    const QByteArray kept = designFileText(design);
    for (const char *line : {"\"version\": 2,", "\"checks\": {", "\"tape\": \"0,1\"",
             "\"steel\": \"M089-27N\"", "\"ambient\": \"-5\""})
        EXPECT_TRUE(kept.contains(line)) << line << "\n" << kept.toStdString();
    const DesignReading reading = parseDesign(kept, *form);
    ASSERT_TRUE(reading.design) << reading.problem.toStdString();
    ASSERT_TRUE(reading.design->checks);
    // The file keeps them by name, in the order of their names.
    EXPECT_EQ(
        *reading.design->checks, (CheckTexts {{"ambient", "-5"}, {"steel", "M089-27N"}, {"tape", "0,1"}}));
    EXPECT_EQ(reading.design->texts, design.texts);
    EXPECT_EQ(designFileText(*reading.design), kept);

    // A version 1 file knew no settings: a group of that name in one is not read.
    QByteArray old = smallExample();
    old.replace("\"version\": 1,", "\"version\": 1, \"checks\": 7,");
    const DesignReading oldReading = parseDesign(old, *form);
    ASSERT_TRUE(oldReading.design) << oldReading.problem.toStdString();
    EXPECT_FALSE(oldReading.design->checks);
}

TEST(DesignFile, AVersionTwoFileWithoutSettingTextsIsRefused)
{
    auto form = startedForm();
    QByteArray missing = smallExample();
    missing.replace("\"version\": 1,", "\"version\": 2,");
    const struct {
        QByteArray bytes;
        const char *problem;
    } cases[] = {
        {missing, "в файле версии 2 нет настроек проверок"},
        {versionTwoWith("[]"), "в файле версии 2 нет настроек проверок"},
        {versionTwoWith("\"tape\""), "в файле версии 2 нет настроек проверок"},
        {versionTwoWith("{\"tape\": 0.05}"), "настройка проверок «tape» не текст"},
        {versionTwoWith("{\"tape\": \"0,05\", \"shuttle\": null}"), "настройка проверок «shuttle» не текст"},
        {versionTwoWith("{\"\\u001b[2J\": {}}"), "настройка проверок «\\x1b[2J» не текст"},
        {versionTwoWith("{\"tape\": \"0,05\", \"tape\": \"1\"}"), "в файле дважды записан ключ «tape»"},
    };
    for (const auto &c : cases) {
        const DesignReading reading = parseDesign(c.bytes, *form);
        EXPECT_FALSE(reading.design) << c.problem;
        EXPECT_EQ(reading.problem, QString::fromUtf8(c.problem));
    }
    // What the settings mean is for the checks to judge: any texts are kept as they are.
    const DesignReading odd = parseDesign(versionTwoWith("{\"tape\": \"много\"}"), *form);
    ASSERT_TRUE(odd.design) << odd.problem.toStdString();
    EXPECT_EQ(*odd.design->checks, (CheckTexts {{"tape", "много"}}));
}

} // namespace
} // namespace toroid::testing
