#include "tests/window/WindowScript.h"

#include <stdexcept>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "design/TForm1.h"
#include "tests/window/XTools.h"
#include "tools/toroid-script/ScriptDriver.h"
#include "window/FormBinding.h"
#include "window/CalculatorWidget.h"

namespace toroid::testing {

namespace {

class Words {
public:
    explicit Words(std::string_view rest) : m_rest(rest) { }

    std::string word()
    {
        skipSpaces();
        const std::size_t end = m_rest.find(' ');
        std::string result(m_rest.substr(0, end));
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end);
        if (result.empty())
            throw std::runtime_error("missing argument");
        return result;
    }

    std::string text()
    {
        skipSpaces();
        if (m_rest.empty() || m_rest.front() != '"')
            throw std::runtime_error("expected a text in double quotes");
        std::string result;
        std::size_t at = 1;
        for (; at < m_rest.size() && m_rest[at] != '"'; ++at) {
            if (m_rest[at] == '\\' && at + 1 < m_rest.size())
                ++at;
            result += m_rest[at];
        }
        m_rest.remove_prefix(std::min(at + 1, m_rest.size()));
        return result;
    }

    bool atEnd()
    {
        skipSpaces();
        return m_rest.empty();
    }

private:
    void skipSpaces()
    {
        while (!m_rest.empty() && m_rest.front() == ' ')
            m_rest.remove_prefix(1);
    }

    std::string_view m_rest;
};

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The key events the desktop sends for a named key of the driver.
KeyStroke keyStroke(const std::string &word)
{
    std::string_view rest = word;
    Qt::KeyboardModifiers modifiers;
    for (;;) {
        if (rest.starts_with("shift+")) {
            modifiers |= Qt::ShiftModifier;
            rest.remove_prefix(6);
        } else if (rest.starts_with("ctrl+")) {
            modifiers |= Qt::ControlModifier;
            rest.remove_prefix(5);
        } else {
            break;
        }
    }
    struct Entry {
        std::string_view name;
        Qt::Key key;
    };
    static const Entry keys[] = {
        {"Enter", Qt::Key_Return},
        {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},
        {"Tab", Qt::Key_Tab},
        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
    };
    for (const Entry &entry : keys) {
        if (rest != entry.name)
            continue;
        // Shift+Tab arrives as Backtab.
        if (entry.key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
            return {Qt::Key_Backtab, modifiers};
        return {entry.key, modifiers};
    }
    throw std::runtime_error("unknown key: " + word);
}

// The colour a widget draws its text in (`role`), by the driver's names; the desktop's own
// colour for the role is window text, whatever it is.
const char *colourName(const QWidget &widget, QPalette::ColorRole role)
{
    const QColor colour = widget.palette().color(role);
    if (colour == QGuiApplication::palette().color(role))
        return "windowtext";
    if (colour == QColor(0x00, 0x80, 0x00))
        return "green";
    if (colour == QColor(0x00, 0x00, 0xFF))
        return "blue";
    if (colour == QColor(0x00, 0x00, 0x80))
        return "navy";
    if (colour == QColor(0x80, 0x00, 0x00))
        return "maroon";
    if (colour == QColor(0x00, 0x00, 0x00))
        return "black";
    return "windowtext";
}

} // namespace

ShowWatcher::ShowWatcher(std::function<bool(QWidget &)> wanted, std::function<void(QWidget &)> act, int times)
    : m_wanted(std::move(wanted)), m_act(std::move(act)), m_times(times)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ShowWatcher::~ShowWatcher() { QCoreApplication::instance()->removeEventFilter(this); }

bool ShowWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *shown = static_cast<QWidget *>(watched);
    if (!shown->isWindow() || (m_times >= 0 && m_seen >= m_times) || !m_wanted(*shown))
        return false;
    ++m_seen;
    // The show event comes before the window is on screen and its event loop runs; the act
    // waits in that loop's queue.
    QMetaObject::invokeMethod(
        this,
        [this, window = QPointer<QWidget>(shown)] {
            if (!window || !window->isVisible())
                return;
            m_act(*window);
            ++m_handled;
        },
        Qt::QueuedConnection);
    return false;
}

NextMenuChoice::NextMenuChoice(const QString &text)
    : ShowWatcher([](QWidget &shown) { return qobject_cast<QMenu *>(&shown) != nullptr; },
          [text](QWidget &shown) {
              auto &menu = static_cast<QMenu &>(shown);
              for (QAction *action : menu.actions())
                  if (action->text() == text)
                      menu.setActiveAction(action);
              QTest::keyClick(&menu, Qt::Key_Return);
          },
          1)
{
}

WindowScript::WindowScript(Host host) : m_host(std::move(host)) { }

WindowScript::~WindowScript() = default;

std::string WindowScript::operator()(std::string_view lines)
{
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        runLine(lines.substr(0, end));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    std::string printed = m_out.str();
    m_out.str({});
    return printed;
}

void WindowScript::runLine(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#')
        return;
    line.remove_prefix(first);
    const std::size_t end = line.find(' ');
    run(std::string(line.substr(0, end)),
        end == std::string_view::npos ? std::string_view() : line.substr(end));
}

QWidget &WindowScript::widget(const std::string &name) const
{
    QWidget *found = m_window ? m_window->widget(name) : nullptr;
    if (!found)
        throw std::runtime_error("no widget " + name);
    return *found;
}

void WindowScript::start()
{
    m_form = std::make_unique<TForm1>();
    if (m_host) {
        m_top = m_host(*m_form, m_window);
    } else {
        auto calculator = std::make_unique<CalculatorWidget>(*m_form);
        m_window = calculator.get();
        m_top = std::move(calculator);
    }
    m_window->setBeepHandler([this] { m_out << "beep\n"; });
    m_window->setMessageHandler([this](MessageKind kind, const QString &text) {
        m_out << (kind == MessageKind::Report ? "error " : "message ") << quoted(text.toStdString()) << '\n';
    });
    // The driver's clipboard starts empty.
    QGuiApplication::clipboard()->clear();
    m_form->create();
    m_top->show();
    m_top->activateWindow();
    if (!QTest::qWaitForWindowActive(m_top.get()) || !m_window->activated() ||
        !QTest::qWaitFor([&] { return managerActivated(*m_top); }))
        throw std::runtime_error("the window did not become active");
}

void WindowScript::waitForTheFormsFocus()
{
    QWidget *target = m_window->binding().widgetOf(m_form->focused());
    if (!QTest::qWaitFor([&] { return m_window->isActiveWindow() && QApplication::focusWidget() == target; }))
        throw std::runtime_error("the window did not take the keyboard back");
}

void WindowScript::run(const std::string &command, std::string_view rest)
{
    Words args(rest);
    if (command == "start") {
        start();
        return;
    }
    if (!m_window)
        throw std::runtime_error("no window before start");
    QWindow *screenWindow = m_top->windowHandle();
    auto centreOf = [&](QWidget &target) { return target.mapTo(m_top.get(), target.rect().center()); };
    auto focusedWidget = [&](const std::string &name) -> QWidget & {
        QWidget &target =
            name == "pages" ? static_cast<QWidget &>(*widget("pages").findChild<QTabBar *>()) : widget(name);
        if (QApplication::focusWidget() != &target)
            throw std::runtime_error(name + " has not the focus");
        return target;
    };

    if (command == "page") {
        const int page = std::stoi(args.word());
        auto *strip = widget("pages").findChild<QTabBar *>();
        const QPoint at = strip->mapTo(m_top.get(), strip->tabRect(page - 1).center());
        QTest::mouseClick(screenWindow, Qt::LeftButton, {}, at);
    } else if (command == "click") {
        QTest::mouseClick(screenWindow, Qt::LeftButton, {}, centreOf(widget(args.word())));
    } else if (command == "type") {
        const std::string name = args.word();
        const std::string chars = args.text();
        focusedWidget(name);
        for (const char c : chars)
            QTest::keyClick(screenWindow, c);
    } else if (command == "key") {
        const std::string name = args.word();
        const KeyStroke stroke = keyStroke(args.word());
        focusedWidget(name);
        QTest::keyClick(screenWindow, stroke.key, stroke.modifiers);
    } else if (command == "paste") {
        QWidget &target = widget(args.word());
        QGuiApplication::clipboard()->setText(QString::fromStdString(args.text()));
        const NextMenuChoice paste(QStringLiteral("Вставить"));
        QTest::mouseClick(screenWindow, Qt::RightButton, {}, centreOf(target));
        if (!paste.chosen())
            throw std::runtime_error("no context menu opened");
        waitForTheFormsFocus();
    } else if (command == "set") {
        const std::string name = args.word();
        const std::string text = args.text();
        Component *target = m_form->find(name);
        m_window->binding().perform([&] {
            if (auto *edit = dynamic_cast<Edit *>(target))
                edit->setText(text);
            else if (auto *label = dynamic_cast<Label *>(target))
                label->setCaption(text);
            else
                throw std::runtime_error(name + " has no text");
        });
    } else if (command == "print") {
        do {
            const std::string name = args.word();
            QWidget &target = widget(name);
            m_out << name << ' ';
            if (auto *field = qobject_cast<QLineEdit *>(&target))
                m_out << quoted(field->text().toStdString());
            else if (auto *label = qobject_cast<QLabel *>(&target))
                m_out << quoted(label->text().toStdString());
            else if (auto *radio = qobject_cast<QRadioButton *>(&target))
                m_out << (radio->isChecked() ? "checked" : "unchecked");
            else if (auto *button = qobject_cast<QPushButton *>(&target))
                m_out << quoted(button->text().toStdString());
            else
                throw std::runtime_error(name + " has no text");
            m_out << '\n';
        } while (!args.atEnd());
    } else if (command == "focused") {
        QWidget *focus = QApplication::focusWidget();
        const std::string name = !focus      ? "(none)"
            : qobject_cast<QTabBar *>(focus) ? "pages"
                                             : focus->objectName().toStdString();
        m_out << "focused " << name << '\n';
    } else if (command == "style") {
        do {
            const std::string name = args.word();
            QWidget &target = widget(name);
            // Fields draw their text in the text colour, buttons in their own, the rest in
            // the window's.
            const QPalette::ColorRole role = qobject_cast<QLineEdit *>(&target) ? QPalette::Text
                : qobject_cast<QPushButton *>(&target)                          ? QPalette::ButtonText
                                                                                : QPalette::WindowText;
            const QFont font = target.font();
            const char *style = font.bold() && font.italic() ? "bold+italic"
                : font.bold()                                ? "bold"
                : font.italic()                              ? "italic"
                                                             : "plain";
            m_out << name << ' ' << colourName(target, role) << ' ' << style << '\n';
        } while (!args.atEnd());
    } else if (command == "selection") {
        const std::string name = args.word();
        auto *field = qobject_cast<QLineEdit *>(&widget(name));
        if (!field)
            throw std::runtime_error(name + " is not an edit field");
        if (field->hasSelectedText())
            m_out << name << ' ' << field->selectionStart() << ' ' << field->selectedText().size() << '\n';
        else
            m_out << name << ' ' << field->cursorPosition() << " 0\n";
    } else {
        throw std::runtime_error("not supported on the window: " + command);
    }
}

} // namespace toroid::testing
