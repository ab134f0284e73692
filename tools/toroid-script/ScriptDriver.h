#pragma once

// Runs scenario commands against the form as a person would drive the window, and prints
// what the person would see: the texts asked for, beeps, message boxes, exception reports.

#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toroid {

class TForm1;

// A command that cannot be carried out; the run ends with exit status 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptDriver {
public:
    explicit ScriptDriver(std::ostream &out);
    ~ScriptDriver();

    // Runs one line; throws ScriptError when it cannot be carried out.
    void runLine(std::string_view line);
    // Runs every line of the stream; returns the exit status (0, or 2 after a script error,
    // reported on `err` with the line number).
    int runAll(std::istream &in, std::ostream &err);

    // The form, once `start` has created it.
    TForm1 *form() const { return m_form.get(); }

private:
    void run(const std::string &command, std::string_view rest);

    std::ostream &m_out;
    std::unique_ptr<TForm1> m_form;
    // The checks' settings of the design file opened last: the driver does not judge them,
    // but a save writes them back, so that an open and a save lose nothing of the file.
    std::optional<std::vector<std::pair<std::string, std::string>>> m_openedChecks;
};

// Quotes a text as the output writes it: `"` and `\` escaped.
std::string quoted(std::string_view text);

} // namespace toroid
