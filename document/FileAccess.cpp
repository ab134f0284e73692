#include "document/FileAccess.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include "document/MessageText.h"

namespace toroid {

namespace {

// A failed QFileDevice call: the errno it left, or else the one its (English) error text
// names, or else a reason from the kind of failure.
QString fileDeviceReason(const QFileDevice &file, int error)
{
    if (hasReason(error))
        return systemReason(error);
    const QString said = file.errorString();
    for (const int known : errorsWithReasons()) {
        if (!said.isEmpty() && said.contains(qt_error_string(known)))
            return systemReason(known);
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

QString systemReason(int error) { return QString::fromStdString(reasonOf(error)); }

QString shownInMessage(const QString &text) { return shownInMessage(text, -1); }

QString shownInMessage(const QString &text, int characters)
{
    const std::u16string shown =
        shownInMessage(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                           static_cast<std::size_t>(text.size())),
            characters);
    return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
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
