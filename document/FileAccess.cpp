#include "document/FileAccess.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

namespace toroid {

namespace {

struct Reason {
    int error;
    const char *text;
};

const Reason kReasons[] = {
    {ENOSPC, "на диске нет места"},
    {EDQUOT, "исчерпана дисковая квота"},
    {EFBIG, "файл больше, чем допускает диск"},
    {EACCES, "нет прав доступа"},
    {EPERM, "операция не разрешена"},
    {EROFS, "диск открыт только для чтения"},
    {ENOENT, "нет такого файла или папки"},
    {ENOTDIR, "часть пути не является папкой"},
    {EISDIR, "это папка"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {ELOOP, "слишком много символических ссылок"},
    {EIO, "ошибка ввода-вывода"},
    {EBUSY, "файл занят"},
    {ETXTBSY, "файл занят"},
    {EEXIST, "файл уже существует"},
    {EXDEV, "файл на другом диске"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "открыто слишком много файлов"},
    {ENOMEM, "не хватает памяти"},
    {EAGAIN, "файл временно недоступен"},
    {ENXIO, "нет такого устройства"},
    {ENODEV, "нет такого устройства"},
    {EINVAL, "недопустимая операция"},
};

bool isKnown(int error)
{
    for (const Reason &reason : kReasons) {
        if (reason.error == error)
            return true;
    }
    return false;
}

// A failed QFileDevice call: the errno it left, or else the one its (English) error text
// names, or else a reason from the kind of failure.
QString fileDeviceReason(const QFileDevice &file, int error)
{
    if (isKnown(error))
        return systemReason(error);
    const QString said = file.errorString();
    for (const Reason &reason : kReasons) {
        if (!said.isEmpty() && said.contains(qt_error_string(reason.error)))
            return QString::fromUtf8(reason.text);
    }
    switch (file.error()) {
    case QFileDevice::WriteError: return QStringLiteral("ошибка записи");
    case QFileDevice::ReadError: return QStringLiteral("ошибка чтения");
    case QFileDevice::OpenError: return QStringLiteral("файл не открывается");
    case QFileDevice::PermissionsError: return QStringLiteral("нет прав доступа");
    case QFileDevice::ResourceError: return QStringLiteral("на диске нет места");
    case QFileDevice::RenameError: return QStringLiteral("новый файл не удалось поставить на место старого");
    case QFileDevice::RemoveError: return QStringLiteral("файл не удаляется");
    default: return error != 0 ? systemReason(error) : QStringLiteral("ошибка записи");
    }
}

bool isBidiControl(char32_t c)
{
    return (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
        c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0xFEFF;
}

// What a node that is not a regular file is, in the words a message uses.
QString nodeKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("это папка, а не файл");
    if (S_ISFIFO(mode))
        return QStringLiteral("это канал, а не обычный файл");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("это устройство, а не обычный файл");
    if (S_ISSOCK(mode))
        return QStringLiteral("это сокет, а не обычный файл");
    return QStringLiteral("это не обычный файл");
}

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

} // namespace

QString systemReason(int error)
{
    for (const Reason &reason : kReasons) {
        if (reason.error == error)
            return QString::fromUtf8(reason.text);
    }
    return QStringLiteral("системная ошибка %1").arg(error);
}

QString shownInMessage(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        char32_t c = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text[i + 1]);
            shown += unit;
            shown += text[++i];
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            shown += QStringLiteral("\\x%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'));
        else if (unit.isSurrogate() || isBidiControl(c))
            shown += QStringLiteral("\\u{%1}").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
        else
            shown += unit;
    }
    return shown;
}

QString shownInMessage(const QString &text, int characters)
{
    if (text.size() <= characters)
        return shownInMessage(text);
    qsizetype cut = characters;
    // A character written as two code units stays whole.
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return shownInMessage(text.left(cut)) + QStringLiteral("…");
}

FileReading readRegularFile(const QString &path, qint64 maxSize)
{
    const QByteArray name = nativePath(path);
    struct stat node { };
    if (path.isEmpty() || ::stat(name.constData(), &node) != 0)
        return {std::nullopt, systemReason(path.isEmpty() ? ENOENT : errno)};
    if (!S_ISREG(node.st_mode))
        return {std::nullopt, nodeKind(node.st_mode)};
    // The name may point elsewhere by the time it is opened: opening never waits, and the
    // node opened is checked again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, systemReason(errno)};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer {fd};
    if (::fstat(fd, &node) != 0)
        return {std::nullopt, systemReason(errno)};
    if (!S_ISREG(node.st_mode))
        return {std::nullopt, nodeKind(node.st_mode)};
    if (node.st_size > maxSize)
        return {std::nullopt, QStringLiteral("файл слишком велик для расчета")};
    // A file that grows while it is read is cut one byte past the limit, and refused.
    QByteArray bytes;
    char buffer[8192];
    while (bytes.size() <= maxSize) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {std::nullopt, QStringLiteral("файл не читается: %1").arg(systemReason(errno))};
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    if (bytes.size() > maxSize)
        return {std::nullopt, QStringLiteral("файл слишком велик для расчета")};
    return {bytes, QString()};
}

QString outputProblem(const QString &path, const QString &inputPath)
{
    if (path.isEmpty())
        return QStringLiteral("не задано имя файла");
    const QByteArray name = nativePath(path);
    struct stat node { };
    if (::stat(name.constData(), &node) == 0) {
        if (!S_ISREG(node.st_mode))
            return nodeKind(node.st_mode);
        struct stat input { };
        if (!inputPath.isEmpty() && ::stat(nativePath(inputPath).constData(), &input) == 0 &&
            input.st_dev == node.st_dev && input.st_ino == node.st_ino)
            return QStringLiteral("это тот же файл, из которого читается расчет");
        return QString();
    }
    if (errno != ENOENT)
        return systemReason(errno);
    // A new name: its folder must exist and be open for writing.
    // The folder named as the person wrote it, checked where it is.
    const QFileInfo file(path);
    const QString folder = shownInMessage(file.path());
    const QByteArray where = nativePath(file.absolutePath());
    struct stat parent { };
    if (::stat(where.constData(), &parent) != 0)
        return QStringLiteral("нет папки «%1»").arg(folder);
    if (!S_ISDIR(parent.st_mode))
        return QStringLiteral("«%1» не папка").arg(folder);
    if (::access(where.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("в папку «%1» нельзя записывать: %2").arg(folder, systemReason(errno));
    return QString();
}

QString writeWhole(QIODevice &device, const QByteArray &bytes)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    auto failure = [&](int error) {
        return file ? fileDeviceReason(*file, error)
                    : (error != 0 ? systemReason(error) : QStringLiteral("устройство не принимает данные"));
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return failure(errno);
        done += written;
    }
    errno = 0;
    if (file && !file->flush())
        return failure(errno);
    return QString();
}

QString replaceFile(const QString &path, const QByteArray &bytes, const QString &inputPath)
{
    if (QString problem = outputProblem(path, inputPath); !problem.isEmpty())
        return problem;
    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that each write reaches the disk at once and a full disk shows there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("файл не создается: %1").arg(fileDeviceReason(file, errno));
    if (const QString problem = writeWhole(file, bytes); !problem.isEmpty()) {
        file.cancelWriting();
        return QStringLiteral("файл не записан: %1").arg(problem);
    }
    errno = 0;
    if (!file.commit())
        return QStringLiteral("файл не записан: %1").arg(fileDeviceReason(file, errno));
    return QString();
}

} // namespace toroid
