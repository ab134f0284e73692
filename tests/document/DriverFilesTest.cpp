// The driver's open and save, end to end: every example opened over every other shows what it
// shows opened first; a refused file prints its reason and changes nothing; a save onto a full
// disk prints its reason and leaves the file byte for byte.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/ScriptRun.h"
#include "tests/SmallDisk.h"

namespace toroid::testing {
namespace {

const QString kExamples = QStringLiteral(TOROID_EXAMPLES_DIR);
const char *const kExampleNames[] = {
    "small-80x40x30.toroid", "large-seven-windings.toroid", "aluminium-100x50x40.toroid"};

std::string quotedPath(const QString &path) { return toroid::quoted(path.toStdString()); }

std::string examplePath(const char *name)
{
    return quotedPath(QDir(kExamples).filePath(QString::fromLatin1(name)));
}

// Everything the driver can print of the form.
std::string everything(ScriptRun &run)
{
    std::string names;
    for (const Component *component : run.form().components()) {
        if (component->kind() != Component::Kind::PageControl)
            names += ' ' + component->name();
    }
    std::string all = run("print" + names) + run("style" + names) + run("focused");
    for (const Component *component : run.form().components()) {
        if (component->kind() == Component::Kind::Edit)
            all += run("selection " + component->name());
    }
    return all +
        run("state GabPower ReqArea ScSo CulcPower m1 dl1 TurnsPerLayer1 w1Turns Layers1 TurnLen F Sc So "
            "w1 Factor U1 I1 pJ1 pJ2 Km S1 dd1 B KPD Kc Build1 Rho Density");
}

TEST(DriverFiles, EveryExampleOpenedOverEveryOtherShowsWhatItShowsOpenedFirst)
{
    for (const char *opened : kExampleNames) {
        ScriptRun first;
        first("start");
        const std::string boxes = first("open " + examplePath(opened));
        const std::string shown = everything(first);
        for (const char *before : kExampleNames) {
            ScriptRun over;
            over("start\nopen " + examplePath(before));
            // A hand edit on each page before the next file.
            over("page 2\ntype edB \"5\"\npage 3\ntype edDlina \"7\"\nkey edDlina Enter\npage 1\ntype edU2_4 "
                 "\"3\"");
            EXPECT_EQ(over("open " + examplePath(opened)), boxes) << before << " then " << opened;
            EXPECT_EQ(everything(over), shown) << before << " then " << opened;
        }
    }
}

TEST(DriverFiles, ARefusedFilePrintsItsReasonAndChangesNothing)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.toroid"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ScriptRun run;
    run("start\nopen " + examplePath("large-seven-windings.toroid") + "\npage 3\ntype edSe4enie \"2\"");
    const std::string before = everything(run);
    EXPECT_EQ(run("open " + quotedPath(pipe)),
        "message \"Не удалось открыть расчет «pipe.toroid»: это канал, а не обычный файл.\"\n");
    EXPECT_EQ(run("open " + quotedPath(folder.filePath(QStringLiteral("none.toroid")))),
        "message \"Не удалось открыть расчет «none.toroid»: нет такого файла или папки.\"\n");
    EXPECT_EQ(everything(run), before);
}

TEST(DriverFiles, ASaveOpensAgainToTheSameAndAFailedOnePrintsItsReason)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.toroid"));
    ScriptRun saving;
    saving("start\nopen " + examplePath("aluminium-100x50x40.toroid") +
        "\npage 3\ntype edSe4enie \"2\"\npage 1");
    EXPECT_EQ(saving("save " + quotedPath(path)), "");
    ScriptRun reopened;
    reopened("start\nopen " + quotedPath(path));
    EXPECT_EQ(reopened("print edSe4enie edDiametr edw1 rbAluminium"),
        saving("print edSe4enie edDiametr edw1 rbAluminium"));
    EXPECT_EQ(saving("save " + quotedPath(folder.path())),
        "message \"Не удалось сохранить расчет «" + QFileInfo(folder.path()).fileName().toStdString() +
            "»: это папка, а не файл.\"\n");
}

// The driver does not judge the winder's settings a file keeps, but it never drops them: a
// design opened and saved again holds them as they were.
TEST(DriverFiles, AnOpenAndASaveKeepTheFilesCheckSettings)
{
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("with-settings.toroid"));
    const QString copy = folder.filePath(QStringLiteral("copy.toroid"));
    QFile example(QDir(kExamples).filePath(QStringLiteral("small-80x40x30.toroid")));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    ASSERT_TRUE(text.contains("\"version\": 1,"));
    text.replace(
        "\"version\": 1,", "\"version\": 2,\n  \"checks\": {\"shuttle\": \"12,5\", \"tape\": \"0,1\"},");
    QFile written(original);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    ASSERT_EQ(written.write(text), text.size());
    written.close();

    ScriptRun run;
    EXPECT_EQ(run("start\nopen " + quotedPath(original)), "");
    EXPECT_EQ(run("save " + quotedPath(copy)), "");
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray kept = saved.readAll();
    for (const char *line : {"\"version\": 2,", "\"shuttle\": \"12,5\"", "\"tape\": \"0,1\""})
        EXPECT_TRUE(kept.contains(line)) << line << "\n" << kept.toStdString();
}

TEST(DriverFiles, ASaveOntoAFullDiskPrintsItsReasonAndLeavesTheFile)
{
    SmallDisk disk;
    if (!disk.missing().empty())
        GTEST_SKIP() << disk.missing();
    const QString path = disk.filePath(QStringLiteral("design.toroid"));
    ScriptRun run;
    run("start\nopen " + examplePath("small-80x40x30.toroid"));
    ASSERT_EQ(run("save " + quotedPath(path)), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(disk.fill());
    run("type edU2_3 \"9\"");
    EXPECT_EQ(run("save " + quotedPath(path)),
        "message \"Не удалось сохранить расчет «design.toroid»: файл не записан: на диске нет места.\"\n");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
} // namespace toroid::testing
