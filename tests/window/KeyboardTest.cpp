// Keys that the driver has no words for: the clipboard shortcuts, the arrows on the tab
// strip, the keypad's Enter, Escape; the right mouse button; and the program's writes beyond
// MaxLength.

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "design/TForm1.h"
#include "tests/ScriptRun.h"
#include "tests/window/WindowScript.h"
#include "window/FormBinding.h"
#include "window/CalculatorWidget.h"

namespace toroid::testing {
namespace {

TEST(Keyboard, ctrlVInAFilteredFieldBeepsAndPastesNothing)
{
    WindowScript script;
    script("start\nclick edD1");
    QGuiApplication::clipboard()->setText(QStringLiteral("123"));
    QWindow *window = script.window().windowHandle();

    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(script("print edD1"), "beep\nedD1 \"0\"\n");

    // The decimal filter refuses all four shortcuts alike.
    script("key edD1 Tab\nkey edD2 Tab\nkey edH Tab");
    const std::string before = script("print edSc");
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(script("print edSc"), "beep\nbeep\nbeep\nbeep\n" + before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("123"));
}

TEST(Keyboard, ctrlVInTheUnfilteredFrequencyPastes)
{
    WindowScript script;
    script("start\npage 2\nclick edF");
    QGuiApplication::clipboard()->setText(QStringLiteral("0"));
    QTest::keyClick(script.window().windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(script("print edF"), "edF \"500\"\n");
    EXPECT_EQ(script.form().edF.text(), "500");
}

TEST(Keyboard, aProgramWriteLongerThanMaxLengthStaysWhole)
{
    WindowScript script;
    script("start");
    auto &field = *qobject_cast<QLineEdit *>(&script.widget("edD1"));
    ASSERT_EQ(script.form().edD1.maxLength(), 4);
    script.window().binding().perform([&] { script.form().edD1.setText("123456"); });
    EXPECT_EQ(field.text(), QStringLiteral("123456"));
    // The widget itself sets no limit, not even the line edit's usual 32767 characters; the
    // model's applies to typing only.
    EXPECT_GT(field.maxLength(), 10'000'000);

    script("click edD1\ntype edD1 \"7\"");
    EXPECT_EQ(field.text(), QStringLiteral("123456"));
    script("key edD1 Backspace");
    EXPECT_EQ(field.text(), QStringLiteral("12345"));
}

// A field holds the stretch of a very long text round the caret; what it shows and where
// clicks and keys land are those of the whole text.
TEST(Keyboard, aVeryLongTextIsShownRoundTheCaret)
{
    WindowScript script;
    script("start\npage 2");
    auto &field = *qobject_cast<QLineEdit *>(&script.widget("edF"));
    const std::string whole = "1" + std::string(99'998, '0') + "9";
    script.window().binding().perform([&] { script.form().edF.setText(whole); });
    EXPECT_TRUE(field.text().startsWith(QStringLiteral("1000")));

    script("click edF");
    EXPECT_TRUE(field.text().endsWith(QStringLiteral("0009")));
    EXPECT_EQ(field.cursorPosition(), field.text().size());
    script("key edF Backspace\ntype edF \"7\"\nkey edF Home\nkey edF Delete");
    EXPECT_EQ(script.form().edF.text(), std::string(99'998, '0') + "7");
    EXPECT_EQ(field.cursorPosition(), 0);
    EXPECT_TRUE(field.text().startsWith(QStringLiteral("0000")));
    // Double-clicking selects the whole text, which the field shows as a selected stretch.
    QTest::mouseDClick(script.window().windowHandle(), Qt::LeftButton, {},
        field.mapTo(&script.window(), field.rect().center()));
    EXPECT_EQ(script.form().edF.selLength(), 99'999);
    EXPECT_EQ(field.selectedText(), field.text());
}

TEST(Keyboard, arrowsOnTheTabStripSwitchPagesAndRunFormActivate)
{
    WindowScript script;
    int activations = 0;
    script("start");
    TForm1 &form = script.form();
    const NotifyEvent activate = form.pages().onChange;
    form.pages().onChange = [&](Component &sender) {
        ++activations;
        activate(sender);
    };
    auto &pages = *qobject_cast<QTabWidget *>(&script.widget("pages"));
    QWindow *window = script.window().windowHandle();

    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(pages.currentIndex(), 1);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(pages.currentIndex(), 2);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(activations, 3);
    EXPECT_EQ(script("focused"), "focused pages\n");

    // Ctrl+Tab from the strip: the next page, the focus on its first field.
    QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_EQ(script("focused"), "focused edSe4enie\n");
    EXPECT_EQ(activations, 4);
}

TEST(Keyboard, theMetalIsChosenWithTheArrowKeys)
{
    WindowScript script;
    script("start\npage 2\nkey pages shift+Tab");
    ASSERT_EQ(script("focused"), "focused rbCuprum\n");
    QTest::keyClick(script.window().windowHandle(), Qt::Key_Down);
    EXPECT_EQ(script("focused\nprint rbCuprum rbAluminium"),
        "focused rbAluminium\nrbCuprum unchecked\nrbAluminium checked\n");
    EXPECT_TRUE(script.form().rbAluminium.checked());
}

TEST(Keyboard, theContextMenuKeyPastesUnfilteredAsTheMenuDoes)
{
    ScriptRun driver;
    driver("start\nclick edU1");
    const std::string expected = driver("paste edU1 \"5x\"\nprint edU1 edI1");

    WindowScript script;
    script("start\nclick edU1");
    QGuiApplication::clipboard()->setText(QStringLiteral("5x"));
    const NextMenuChoice paste(QStringLiteral("Вставить"));
    QTest::keyClick(script.window().windowHandle(), Qt::Key_Menu);
    EXPECT_TRUE(paste.chosen());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(script("print edU1 edI1"), expected);
}

// Shift+Insert and Ctrl+Insert are the field's own keys: no character reaches the filter, so
// they paste and copy without a beep, where Ctrl+V would only beep.
TEST(Keyboard, shiftInsertPastesAndCtrlInsertCopiesPastTheFilter)
{
    WindowScript script;
    script("start\nclick edU1");
    QWindow *window = script.window().windowHandle();
    QGuiApplication::clipboard()->setText(QStringLiteral("5x"));
    QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier);
    // No beep: the letter arrives, and only the voltage's parse reports it.
    EXPECT_EQ(
        script("print edU1"), "error \"'2205x' is not a valid floating point value.\"\nedU1 \"2205x\"\n");
    script("key edU1 Home\nkey edU1 shift+Right");
    QTest::keyClick(window, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(script("print edU1"), "edU1 \"2205x\"\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2"));
}

// A held key repeats its press, and the release runs OnKeyUp once, in the field that has the
// focus then.
TEST(Keyboard, aHeldKeyIsReleasedOnce)
{
    WindowScript script;
    script("start\nclick edD1");
    int releases = 0;
    Edit &edD1 = script.form().edD1;
    edD1.onKeyUp = [&](Component &, std::uint16_t &, ShiftState) { ++releases; };
    QWidget &field = script.widget("edD1");
    for (bool repeated : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(&field, &press);
        if (repeated) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(&field, &release);
        }
    }
    EXPECT_EQ(releases, 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&field, &release);
    EXPECT_EQ(releases, 1);
}

// The keypad's Enter is Enter: it converts in the wire calculator and reaches the key filters
// as character 13, which the core dimensions refuse with a beep.
TEST(Keyboard, theKeypadEnterIsEnter)
{
    struct Stroke {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Stroke stroke :
        {Stroke {Qt::Key_Return, Qt::NoModifier}, Stroke {Qt::Key_Enter, Qt::KeypadModifier}}) {
        WindowScript script;
        script("start\npage 3\nset edSe4enie \"0,5\"\nclick edSe4enie");
        QWindow *window = script.window().windowHandle();
        QTest::keyClick(window, stroke.key, stroke.modifiers);
        EXPECT_EQ(script("print edDiametr"), "edDiametr \"0,798\"\n") << stroke.key;
        script("page 1\nclick edD1");
        QTest::keyClick(window, stroke.key, stroke.modifiers);
        EXPECT_EQ(script("print edD1"), "beep\nedD1 \"0\"\n") << stroke.key;
    }
}

// Escape types its control character: every key filter refuses it with a beep, the frequency,
// which has none, takes nothing, and no text changes.
TEST(Keyboard, escapeReachesTheKeyFilters)
{
    struct Field {
        const char *page, *name, *printed;
    };
    const Field fields[] = {
        {"1", "edD1", "beep\nedD1 \"0\"\n"},
        {"1", "edU1", "beep\nedU1 \"220\"\n"},
        {"1", "edI2_3", "beep\nedI2_3 \"0\"\n"},
        {"3", "edSe4enie", "beep\nedSe4enie \"0\"\n"},
        {"2", "edF", "edF \"50\"\n"},
    };
    for (const Field &field : fields) {
        WindowScript script;
        script(std::string("start\npage ") + field.page + "\nclick " + field.name);
        QTest::keyClick(script.window().windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(script(std::string("print ") + field.name), field.printed);
    }
}

// The right button opens the menu and is no click: a field that has the focus keeps its
// selection, so that a paste replaces it.
TEST(Keyboard, theRightButtonKeepsTheSelection)
{
    WindowScript script;
    script("start\nclick edD1\nkey edD1 Tab");
    ASSERT_EQ(script("selection edD2"), "edD2 0 1\n");
    EXPECT_EQ(script("paste edD2 \"45\"\nprint edD2"), "edD2 \"45\"\n");
}

// Shift+Tab arrives as Backtab, with or without the Shift modifier on the event.
TEST(Keyboard, backtabGoesBackEvenWithoutShift)
{
    WindowScript script;
    script("start\nclick edD2");
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::NoModifier);
    QApplication::sendEvent(&script.widget("edD2"), &backtab);
    EXPECT_EQ(script("focused"), "focused edD1\n");
}

} // namespace
} // namespace toroid::testing
