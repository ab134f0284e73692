#pragma once

// Runs scenario lines on the real window with real input events (keys and mouse clicks
// through the window system), and prints what the widgets show, in the scenario driver's
// output format, so that a story can be run both ways and the outputs compared.
//
// The window runner moves the focus only as a person can: `type` and `key` need the named
// control to hold the focus already (after a click or a Tab key). `focus`, `select`,
// `selectall` and `state` are not supported.

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

class QString;
class QWidget;

namespace toroid {

class CalculatorWidget;
class TForm1;

namespace testing {

class WindowScript {
public:
    WindowScript();
    ~WindowScript();

    // Runs the lines (separated by '\n') and returns what was printed since the last call,
    // including what input sent from outside the script (beeps, boxes) produced.
    std::string operator()(std::string_view lines);
    void runLine(std::string_view line);

    TForm1 &form() const { return *m_form; }
    CalculatorWidget &window() const { return *m_window; }
    QWidget &widget(const std::string &name) const;

private:
    void start();
    void run(const std::string &command, std::string_view rest);

    std::ostringstream m_out;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<CalculatorWidget> m_window;
};

// Chooses the item `text` of the next context menu that opens, with the keyboard.
void chooseFromNextMenu(const QString &text);

} // namespace testing
} // namespace toroid
