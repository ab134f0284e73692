#pragma once

// The design files last opened or saved, newest first, and the folder the file dialogs last
// went to, kept in the program's settings (~/.config/toroid/toroid.conf, or under
// XDG_CONFIG_HOME). The settings file is outside input: what it holds is taken only as far as
// it names absolute paths.

#include <QString>
#include <QStringList>

namespace toroid {

class RecentDesigns {
public:
    static constexpr int kKept = 8;

    // At most kKept absolute paths, each once, newest first.
    QStringList paths() const;
    // Puts the file first, and its folder as the last one used.
    void remember(const QString &path);
    void forget(const QString &path);
    void clear();

    // The folder the last file was opened from or saved to, while it exists; empty otherwise.
    QString folder() const;
    void rememberFolderOf(const QString &path);
};

} // namespace toroid
