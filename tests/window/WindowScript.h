#pragma once

// Runs scenario lines on the real window with real input events (keys and mouse clicks
// through the window system), and prints what the widgets show, in the scenario driver's
// output format, so that a story can be run both ways and the outputs compared.
//
// The window runner moves the focus only as a person can: `type` and `key` need the named
// control to hold the focus already (after a click or a Tab key). `focus`, `select`,
// `selectall` and `state` are not supported.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>

class QWidget;

namespace toroid {

class CalculatorWidget;
class TForm1;

namespace testing {

class WindowScript {
public:
    // Makes the top-level window around the calculator, given the form, and tells which
    // widget the calculator is; FormCreate runs before it is shown.
    using Host = std::function<std::unique_ptr<QWidget>(TForm1 &form, CalculatorWidget *&calculator)>;

    // The calculator alone as the top-level window, or inside the host's window.
    explicit WindowScript(Host host = {});
    ~WindowScript();

    // Runs the lines (separated by '\n') and returns what was printed since the last call,
    // including what input sent from outside the script (beeps, boxes) produced.
    std::string operator()(std::string_view lines);
    void runLine(std::string_view line);

    TForm1 &form() const { return *m_form; }
    CalculatorWidget &window() const { return *m_window; }
    // The window on screen: the calculator itself, or the host's window around it.
    QWidget &topLevel() const { return *m_top; }
    QWidget &widget(const std::string &name) const;

private:
    void start();
    void run(const std::string &command, std::string_view rest);
    // Waits until the window is active and the keyboard is in the control the form holds
    // focused, as after a menu or a box that took the activation for a while.
    void waitForTheFormsFocus();

    std::ostringstream m_out;
    Host m_host;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<QWidget> m_top;
    CalculatorWidget *m_window = nullptr;
};

// Acts on each window that shows while it lives and that `wanted` accepts, up to `times`
// of them: once the window has shown, from the event loop that runs it (a menu's or a modal
// dialog's), with no timer.
class ShowWatcher : public QObject {
public:
    ShowWatcher(std::function<bool(QWidget &)> wanted, std::function<void(QWidget &)> act, int times = -1);
    ~ShowWatcher() override;
    // How many windows it has acted on.
    int handled() const { return m_handled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(QWidget &)> m_wanted;
    std::function<void(QWidget &)> m_act;
    int m_times;
    int m_seen = 0;
    int m_handled = 0;
};

// Chooses the item `text` of the next menu that opens while it lives, with the keyboard.
class NextMenuChoice : public ShowWatcher {
public:
    explicit NextMenuChoice(const QString &text);
    bool chosen() const { return handled() > 0; }
};

} // namespace testing
} // namespace toroid
