#pragma once

// Design files on the disk, for the desktop program: the file's text and the design in the
// form (document/DesignText.h) with Qt's file access, so that only a regular file is read and
// a file is replaced whole or not at all.

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "document/DesignText.h"

namespace toroid {

QByteArray designFileText(const Design &design);

struct DesignReading {
    std::optional<Design> design;
    // Why the file was refused, in words the message box shows after the file's name.
    QString problem;
};

// Checks a file's bytes whole; `form` says which texts its fields would take.
DesignReading parseDesign(const QByteArray &bytes, const TForm1 &form);
// Reads at most kDesignFileMaxSize bytes of the file at `path`, anything but a regular file
// refused, then parses them.
DesignReading readDesignFile(const QString &path, const TForm1 &form);

struct DesignOpening {
    bool opened = false;
    // The whole message for a refused file, naming it.
    QString failure;
    std::vector<FormReport> reports;
    // The checks' settings the file kept, so that a save can keep them too.
    std::optional<CheckTexts> checks;
};

// The menu's Open of the file at `path` into `form`, past any question about changes.
DesignOpening openDesignFile(const QString &path, TForm1 &form);

// Replaces the file at `path` whole or leaves it byte for byte as it was; returns the
// problem, empty on success.
QString saveDesignFile(const QString &path, const Design &design);

// The message box texts for a refused open and a failed save, naming the file.
QString openFailureText(const QString &path, const QString &problem);
QString saveFailureText(const QString &path, const QString &problem);

} // namespace toroid
