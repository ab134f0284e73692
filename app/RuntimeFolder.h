#pragma once

// A session without a desktop login (ssh, a container, a service) has no runtime folder
// (XDG_RUNTIME_DIR); Qt's window system asks for one as it starts, warns, and falls back to a
// folder of its own in /tmp. The program names a private one of its own instead.

#include <QString>

namespace toroid {

class RuntimeFolder {
public:
    // When XDG_RUNTIME_DIR is unset, names in it the folder toroid-runtime-UID in the
    // temporary folder, made with mode 0700; one that is not a folder of this user's alone
    // (made first by someone else, a link, open to others) is not used.
    RuntimeFolder();
    // Unsets XDG_RUNTIME_DIR again if it was set here; the folder stays for the next run.
    ~RuntimeFolder();

    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;

    // The folder named here, empty when the session had one or none could be made.
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace toroid
