#include "app/RecentDesigns.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace toroid {

namespace {

const QString kDesignsKey = QStringLiteral("recent/designs");
const QString kFolderKey = QStringLiteral("recent/folder");

QSettings settings() { return QSettings(QStringLiteral("toroid"), QStringLiteral("toroid")); }

QString absolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

QStringList RecentDesigns::paths() const
{
    QStringList kept;
    const QVariant stored = settings().value(kDesignsKey);
    // A hand-edited file may hold a number, a single text or anything else.
    if (!stored.canConvert<QStringList>())
        return kept;
    for (const QString &path : stored.toStringList()) {
        if (kept.size() == kKept)
            break;
        if (QDir::isAbsolutePath(path) && !kept.contains(QDir::cleanPath(path)))
            kept << QDir::cleanPath(path);
    }
    return kept;
}

void RecentDesigns::remember(const QString &path)
{
    const QString file = absolute(path);
    QStringList kept = paths();
    kept.removeAll(file);
    kept.prepend(file);
    settings().setValue(kDesignsKey, kept.mid(0, kKept));
    rememberFolderOf(file);
}

void RecentDesigns::forget(const QString &path)
{
    QStringList kept = paths();
    kept.removeAll(absolute(path));
    settings().setValue(kDesignsKey, kept);
}

void RecentDesigns::clear() { settings().remove(kDesignsKey); }

QString RecentDesigns::folder() const
{
    const QString folder = settings().value(kFolderKey).toString();
    return QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir() ? folder : QString();
}

void RecentDesigns::rememberFolderOf(const QString &path)
{
    settings().setValue(kFolderKey, QFileInfo(absolute(path)).path());
}

} // namespace toroid
