// The files a person names, hostile as they may be: a full disk leaves the old file byte for
// byte and says so; a pipe, a device or a folder is never read nor replaced; an output that
// is its own input is refused; every reason is Russian and every outside text is shown
// harmlessly.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "document/DesignFile.h"
#include "document/FileAccess.h"
#include "document/PlainFileAccess.h"
#include "tests/Designs.h"
#include "tests/SmallDisk.h"

namespace toroid::testing {
namespace {

const QString kExamples = QStringLiteral(TOROID_EXAMPLES_DIR);

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A reason a Russian message can carry: no word of English (a system's own error text).
bool isRussian(const QString &reason)
{
    return !reason.isEmpty() && !reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

// A device that takes `accepted` bytes and then fails every write, as a disk that fills.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 accepted) : m_room(accepted) { open(WriteOnly | Unbuffered); }
    qint64 taken = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (m_room == 0)
            return -1;
        const qint64 part = std::min(size, m_room);
        m_room -= part;
        taken += part;
        return part;
    }

private:
    qint64 m_room;
};

TEST(FileAccess, AWriteThatFailsIsReportedHoweverFarItGot)
{
    const QByteArray text = designFileText(designOf(TForm1()));
    for (const qint64 accepted : {qint64(0), qint64(1), text.size() / 2, text.size() - 1}) {
        FailingDevice device(accepted);
        const QString problem = writeWhole(device, text);
        EXPECT_TRUE(isRussian(problem)) << accepted << ": " << problem.toStdString();
        EXPECT_EQ(device.taken, accepted);
    }
    FailingDevice roomy(text.size());
    EXPECT_EQ(writeWhole(roomy, text), QString());

    // A real device with no room: the system's reason, in Russian.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(writeWhole(full, text), QStringLiteral("на диске нет места"));
}

TEST(FileAccess, ASaveOntoAFullDiskLeavesTheOldFileByteForByte)
{
    SmallDisk disk;
    if (!disk.missing().empty())
        GTEST_SKIP() << disk.missing();
    const QString path = disk.filePath(QStringLiteral("design.toroid"));
    ScriptRun typed;
    typed("start");
    typeDesign(typed, typedDesigns()[1]);
    ASSERT_EQ(saveDesignFile(path, designOf(typed.form())), QString());
    const QByteArray before = contents(path);
    // An old sheet beside it, bigger than what is left once the disk is full.
    const QString sheet = disk.filePath(QStringLiteral("sheet.pdf"));
    writeFile(sheet, QByteArray(20000, 'p'));
    ASSERT_TRUE(disk.fill());

    TForm1 other;
    other.start();
    EXPECT_EQ(saveDesignFile(path, designOf(other)), QStringLiteral("файл не записан: на диске нет места"));
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(
        replaceFile(sheet, QByteArray(30000, 'q')), QStringLiteral("файл не записан: на диске нет места"));
    EXPECT_EQ(contents(sheet), QByteArray(20000, 'p'));
    // No temporary file is left to fill the disk further.
    EXPECT_EQ(QDir(disk.filePath(QString())).entryList(QDir::Files),
        (QStringList {
            QStringLiteral("design.toroid"), QStringLiteral("filler"), QStringLiteral("sheet.pdf")}));
}

// Sets or clears the append-only flag of a folder: files can be made in it, but none of its
// names taken away or replaced, not even by root.
bool setAppendOnly(const QString &path, bool appendOnly)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = appendOnly ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

TEST(FileAccess, ASaveIsANewFileThatTakesTheOldNameAndNeverAWriteIntoTheOldFile)
{
    // A second name of the old file keeps the old text: the save wrote a file of its own and
    // put it in the old one's place.
    QTemporaryDir folder;
    TForm1 started;
    started.start();
    const QByteArray old("old design");
    const Design design = designOf(started);
    const std::string expected = designText(design);
    for (const bool plain : {false, true}) {
        const QString path =
            folder.filePath(plain ? QStringLiteral("plain.toroid") : QStringLiteral("qt.toroid"));
        const QString link = path + QStringLiteral(".link");
        writeFile(path, old);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        if (plain)
            EXPECT_EQ(saveDesignFileAt(path.toStdString(), design), std::string());
        else
            EXPECT_EQ(saveDesignFile(path, design), QString());
        EXPECT_EQ(contents(path).toStdString(), expected) << plain;
        EXPECT_EQ(contents(link), old) << plain;
    }
}

TEST(FileAccess, ANewFileThatCannotTakeTheOldOnesPlaceIsReported)
{
    // In an append-only folder the new text is written beside the old file, but the rename
    // onto it is refused.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.toroid"));
    const QByteArray old("old design");
    writeFile(path, old);
    if (!setAppendOnly(folder.path(), true))
        GTEST_SKIP() << "the append-only flag needs root and a file system that keeps it";
    TForm1 started;
    started.start();
    const QString problem = saveDesignFile(path, designOf(started));
    const std::string plainProblem = saveDesignFileAt(path.toStdString(), designOf(started));
    const QByteArray after = contents(path);
    ASSERT_TRUE(setAppendOnly(folder.path(), false));
    EXPECT_EQ(problem, QStringLiteral("файл не записан: операция не разрешена"));
    EXPECT_EQ(
        plainProblem, "Не удалось сохранить расчет «design.toroid»: файл не записан: операция не разрешена.");
    EXPECT_EQ(after, old);
}

TEST(FileAccess, AFileOfTheLimitIsReadAndOneByteMoreIsRefusedHoweverItsSizeIsTold)
{
    QTemporaryDir folder;
    const QString atLimit = folder.filePath(QStringLiteral("16.toroid"));
    const QString over = folder.filePath(QStringLiteral("17.toroid"));
    writeFile(atLimit, QByteArray(16, 'a'));
    writeFile(over, QByteArray(17, 'a'));
    const QString tooBig = QStringLiteral("файл слишком велик для расчета");
    EXPECT_EQ(readRegularFile(atLimit, 16).bytes, std::optional<QByteArray>(QByteArray(16, 'a')));
    EXPECT_EQ(readRegularFile(over, 16).problem, tooBig);
    EXPECT_EQ(
        readRegularFileAt(atLimit.toStdString(), 16).bytes, std::optional<std::string>(std::string(16, 'a')));
    EXPECT_EQ(readRegularFileAt(over.toStdString(), 16).problem, tooBig.toStdString());
    // A file whose size the system gives as 0, as a file that grows while it is read: the
    // bytes themselves are counted. This one always holds more than 16.
    const QString grows = QStringLiteral("/proc/self/status");
    EXPECT_EQ(readRegularFile(grows, 16).problem, tooBig);
    EXPECT_EQ(readRegularFileAt(grows.toStdString(), 16).problem, tooBig.toStdString());
}

TEST(FileAccess, OnlyARegularFileIsReadAndAPipeIsRefusedAtOnce)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.toroid"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // No one writes into the pipe: a read of it would wait for ever.
    EXPECT_EQ(
        readRegularFile(pipe, kDesignFileMaxSize).problem, QStringLiteral("это канал, а не обычный файл"));
    EXPECT_EQ(
        readRegularFile(folder.path(), kDesignFileMaxSize).problem, QStringLiteral("это папка, а не файл"));
    EXPECT_EQ(readRegularFile(QStringLiteral("/dev/zero"), kDesignFileMaxSize).problem,
        QStringLiteral("это устройство, а не обычный файл"));
    const QString link = folder.filePath(QStringLiteral("link.toroid"));
    ASSERT_TRUE(QFile::link(pipe, link));
    EXPECT_EQ(
        readRegularFile(link, kDesignFileMaxSize).problem, QStringLiteral("это канал, а не обычный файл"));

    TForm1 form;
    form.start();
    const DesignOpening opening = openDesignFile(pipe, form);
    EXPECT_FALSE(opening.opened);
    EXPECT_EQ(opening.failure,
        QStringLiteral("Не удалось открыть расчет «pipe.toroid»: это канал, а не обычный файл."));
}

TEST(FileAccess, AnOutputMustBeARegularFileOrANewNameAndNotItsOwnInput)
{
    QTemporaryDir folder;
    const QString design = folder.filePath(QStringLiteral("design.toroid"));
    writeFile(design, "{}");
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString sameFile = folder.filePath(QStringLiteral("same.toroid"));
    ASSERT_TRUE(QFile::link(design, sameFile));
    const QString hardLink = folder.filePath(QStringLiteral("hard.toroid"));
    ASSERT_EQ(::link(QFile::encodeName(design).constData(), QFile::encodeName(hardLink).constData()), 0);

    struct Case {
        QString path;
        QString problem;
    };
    const Case cases[] = {
        {folder.filePath(QStringLiteral("new.pdf")), QString()},
        {folder.filePath(QStringLiteral("existing.pdf")), QString()},
        {design, QStringLiteral("это тот же файл, из которого читается расчет")},
        {sameFile, QStringLiteral("это тот же файл, из которого читается расчет")},
        {hardLink, QStringLiteral("это тот же файл, из которого читается расчет")},
        {pipe, QStringLiteral("это канал, а не обычный файл")},
        {QStringLiteral("/dev/null"), QStringLiteral("это устройство, а не обычный файл")},
        {folder.path(), QStringLiteral("это папка, а не файл")},
        {folder.filePath(QStringLiteral("none/sheet.pdf")),
            QStringLiteral("нет папки «%1»").arg(folder.filePath(QStringLiteral("none")))},
        {folder.filePath(QStringLiteral("design.toroid/sheet.pdf")),
            QStringLiteral("часть пути не является папкой")},
    };
    writeFile(folder.filePath(QStringLiteral("existing.pdf")), "old");
    for (const Case &c : cases)
        EXPECT_EQ(outputProblem(c.path, design), c.problem) << c.path.toStdString();

    // Refused before anything is written: the pipe stays a pipe, the design its own bytes.
    EXPECT_FALSE(replaceFile(pipe, "sheet").isEmpty());
    struct stat node { };
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &node), 0);
    EXPECT_TRUE(S_ISFIFO(node.st_mode));
    EXPECT_FALSE(replaceFile(sameFile, "sheet", design).isEmpty());
    EXPECT_EQ(contents(design), "{}");
    EXPECT_EQ(replaceFile(folder.filePath(QStringLiteral("existing.pdf")), "new"), QString());
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("existing.pdf"))), "new");
}

TEST(FileAccess, EveryReasonIsRussian)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain"));
    writeFile(plain, "x");
    TForm1 form;
    form.start();
    const QString underAFile = plain + QStringLiteral("/design.toroid");
    const QString reasons[] = {
        readDesignFile(underAFile, form).problem,
        readDesignFile(folder.filePath(QStringLiteral("none.toroid")), form).problem,
        saveDesignFile(underAFile, designOf(form)),
        saveDesignFile(folder.path(), designOf(form)),
    };
    for (const QString &reason : reasons)
        EXPECT_TRUE(isRussian(reason)) << reason.toStdString();
    EXPECT_EQ(reasons[0], QStringLiteral("часть пути не является папкой"));
    for (const int error : {ENOSPC, EACCES, EROFS, EIO, EDQUOT, ENOENT, ENAMETOOLONG})
        EXPECT_TRUE(isRussian(systemReason(error))) << error;
    EXPECT_EQ(systemReason(ENOSPC), QStringLiteral("на диске нет места"));
    EXPECT_EQ(systemReason(EACCES), QStringLiteral("нет прав доступа"));
    EXPECT_EQ(systemReason(12345), QStringLiteral("системная ошибка 12345"));
}

TEST(FileAccess, OutsideTextsAreShownWithTheirControlCharactersSpeltOut)
{
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("80"), QStringLiteral("80")}, {QStringLiteral("Медь"), QStringLiteral("Медь")},
        {QStringLiteral("5\x1b[2J0"), QStringLiteral("5\\x1b[2J0")},
        {QString(QChar(0)) + QStringLiteral("50"), QStringLiteral("\\x0050")},
        {QStringLiteral("a\tb\nc\x7f"), QStringLiteral("a\\x09b\\x0ac\\x7f")},
        {QString(QChar(0x9b)) + QStringLiteral("31m"), QStringLiteral("\\x9b31m")}, // the C1 escape
        {QStringLiteral("abc") + QChar(0x202e) + QStringLiteral("fdp.exe"),
            QStringLiteral("abc\\u{202e}fdp.exe")},
        {QString(QChar(0xd800)), QStringLiteral("\\u{d800}")},                // half a pair
        {QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F600")}, // a whole pair
    };
    for (const Case &c : cases)
        EXPECT_EQ(shownInMessage(c.text), c.shown) << c.text.toStdString();
    EXPECT_EQ(shownInMessage(QStringLiteral("1234567890"), 4), QStringLiteral("1234…"));
    EXPECT_EQ(shownInMessage(QStringLiteral("1234"), 4), QStringLiteral("1234"));
}

} // namespace
} // namespace toroid::testing
