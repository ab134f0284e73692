#pragma once

// Design files: the texts a person typed (core, primary voltage, the seven secondary rows,
// the coefficients, the winding metal and the wire page) as a small UTF-8 JSON text, so
// that a design can be kept, compared line by line and opened again. This part knows the
// file's text and the form, not the disk, so that every build of the calculator (the desktop
// program, the drivers, the page in a browser) takes and refuses the same files in the same
// words.
//
// Opening checks the whole file before it touches the form: a damaged, foreign, oversized or
// newer file, a key written twice, a text that its field would not take from the keyboard, or
// a version 2 file whose checks' settings are missing or no texts, is refused with the
// problem in words, and the form stays as it was. An accepted design is typed, key by key,
// into a new form as start-up leaves it, in one fixed order (the metal, the coefficients, the
// core, the primary, the secondaries, the wire page, each field left once typed), and that
// form's state then becomes the form's: what the form showed before leaves no trace, and the
// fields show what typing the same texts in that order into a new window shows.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toroid {

class Edit;
class TForm1;

// The settings of the winder's checks by name and text ("tape", "0,05"), which a file keeps
// beside the design from version 2 on. The checks read and judge them; the form never sees
// them.
using CheckTexts = std::vector<std::pair<std::string, std::string>>;

// The texts of a design, in the order they are written into the form, and the checks'
// settings where the design has them.
struct Design {
    bool aluminium = false;
    std::vector<std::string> texts;
    std::optional<CheckTexts> checks;
};

// The newest version this program reads. A design with the checks' settings is written as
// version 2, one without them (a version 1 file opened, the driver's form) as version 1,
// which knew no settings.
inline constexpr int kDesignFileVersion = 2;
// Far more than any design takes; a bigger file is refused before it is read.
inline constexpr long long kDesignFileMaxSize = 64LL * 1024;

// The fields whose texts a design holds, in the fixed order the file's texts are typed.
std::vector<Edit *> designFields(TForm1 &form);

// The design on the form, as the file holds it.
Design designOf(const TForm1 &form);
// The file's text: keys in order, four spaces a level, one value a line.
std::string designText(const Design &design);

struct DesignTextReading {
    std::optional<Design> design;
    // Why the file was refused, in words the message box shows after the file's name.
    std::string problem;
};

// Checks a file's bytes whole; `form` says which texts its fields would take.
DesignTextReading readDesignText(std::string_view bytes, const TForm1 &form);

// A box the form showed while a design was typed in: a message of the program's own or an
// exception report (its text with the full stop).
struct FormReport {
    enum class Kind { Message, Exception };
    Kind kind;
    std::string text;
    friend bool operator==(const FormReport &, const FormReport &) = default;
};

// Types the design into a new form and makes `form` show what that form shows. Returns the
// boxes the design's own texts raised, each once, in the order they first came.
std::vector<FormReport> openDesign(TForm1 &form, const Design &design);

} // namespace toroid
