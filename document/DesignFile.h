#pragma once

// Design files: the texts a person typed (core, primary voltage, the seven secondary rows,
// the coefficients, the winding metal and the wire page) as a small UTF-8 JSON text, so
// that a design can be kept, compared line by line and opened again.
//
// Opening checks the whole file before it touches the form: a damaged, foreign, oversized
// or newer file, or a text that its field would not take from the keyboard, is refused with
// the problem in words. An accepted design goes into the fields as the program's own writes
// in one fixed order, the coefficients first (the core dimensions digit by digit, as they are
// typed, since only typing one computes the core), and ends with the full recalculation, so
// the fields show what typing the same texts in that order shows.

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

namespace toroid {

class TForm1;

// The texts of a design, in the order they are written into the form.
struct Design {
    bool aluminium = false;
    std::vector<std::string> texts;
};

inline constexpr int kDesignFileVersion = 1;
// Far more than any design takes; a bigger file is refused before it is read.
inline constexpr qint64 kDesignFileMaxSize = qint64(64) * 1024;

// The design on the form, as the file holds it.
Design designOf(const TForm1 &form);
QByteArray designFileText(const Design &design);

struct DesignReading {
    std::optional<Design> design;
    // Why the file was refused, in words the message box shows after the file's name.
    QString problem;
};

// Checks a file's bytes whole; `form` says which texts its fields would take.
DesignReading parseDesign(const QByteArray &bytes, const TForm1 &form);
// Reads at most kDesignFileMaxSize bytes of the file at `path`, then parses them.
DesignReading readDesignFile(const QString &path, const TForm1 &form);

// Writes the design into the form and recalculates it.
void openDesign(TForm1 &form, const Design &design);

// Replaces the file at `path` whole or not at all; returns the problem, empty on success.
QString saveDesignFile(const QString &path, const Design &design);

// The message box texts for a refused open and a failed save, naming the file.
QString openFailureText(const QString &path, const QString &problem);
QString saveFailureText(const QString &path, const QString &problem);

} // namespace toroid
