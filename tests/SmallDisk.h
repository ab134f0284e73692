#pragma once

// A real full disk for the tests of saving: a 64 KB tmpfs mounted on a temporary folder, which
// the test fills to the last byte. Mounting needs root (CI runs as root); elsewhere the disk
// says why it is missing and the test skips that case.

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace toroid::testing {

class SmallDisk {
public:
    SmallDisk()
    {
        if (::geteuid() != 0) {
            m_missing = "mounting a small disk needs root";
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
            m_missing = std::string("tmpfs could not be mounted: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Empty when the disk is there.
    const std::string &missing() const { return m_missing; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // Writes a filler file until the disk takes no byte more; true when it is full.
    bool fill() const
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        static const QByteArray block(4096, 'x');
        bool full = false;
        for (qsizetype size = block.size(); size > 0 && !full;) {
            if (::write(fd, block.constData(), static_cast<std::size_t>(size)) >= 0)
                continue;
            if (errno != ENOSPC)
                break;
            // A smaller write may still fit in the last block; a single byte that does not
            // means the disk is full.
            full = size == 1;
            size /= 2;
        }
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir m_folder;
    std::string m_missing;
    bool m_mounted = false;
};

} // namespace toroid::testing
