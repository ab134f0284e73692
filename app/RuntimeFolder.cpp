#include "app/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace toroid {

namespace {

constexpr const char *kRuntimeVariable = "XDG_RUNTIME_DIR";

bool ownPrivateFolder(const QByteArray &path)
{
    struct stat status { };
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

} // namespace

RuntimeFolder::RuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty(kRuntimeVariable))
        return;
    const QString path =
        QDir::temp().filePath(QStringLiteral("toroid-runtime-%1").arg(static_cast<qulonglong>(::geteuid())));
    const QByteArray name = QFile::encodeName(path);
    // An existing folder is checked, not changed: mkdir fails on it and leaves it as it is.
    ::mkdir(name.constData(), 0700);
    if (!ownPrivateFolder(name))
        return;
    qputenv(kRuntimeVariable, name);
    m_path = path;
}

RuntimeFolder::~RuntimeFolder()
{
    if (!m_path.isEmpty())
        qunsetenv(kRuntimeVariable);
}

} // namespace toroid
