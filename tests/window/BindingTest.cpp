// What the binding shows and when: characters beyond the basic plane, which the model counts
// as one and the line edit as two UTF-16 units; a field whose focus alone moved; and the
// focus the toolkit gives back when a popup closes, which is no move of the person's.

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "design/TForm1.h"
#include "tests/window/WindowScript.h"
#include "window/CalculatorWidget.h"
#include "window/FormBinding.h"

namespace toroid::testing {
namespace {

// U+1D7D9, the double-struck digit one: four bytes in UTF-8, two units in UTF-16.
const std::string kOne = "\xF0\x9D\x9F\x99";
const QString kOneUnits = QString::fromUcs4(U"\U0001D7D9");

// Closes the next popup that opens with Escape, choosing nothing.
void closeNextMenu()
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        poll->stop();
        poll->deleteLater();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    poll->start(5);
}

QLineEdit &lineEdit(WindowScript &script, const std::string &name)
{
    return *qobject_cast<QLineEdit *>(&script.widget(name));
}

// The caret and the selection stand where the model has them, counted in UTF-16 units in the
// field; Backspace and Delete take the whole character.
TEST(Binding, aCharacterBeyondTheBasicPlaneIsOneForTheCaret)
{
    WindowScript script;
    script("start\npage 2\nclick edF");
    TForm1 &form = script.form();
    const Edit &model = form.edF;
    QLineEdit &field = lineEdit(script, "edF");
    // What the context menu's paste does once it is chosen.
    auto paste = [&](const std::string &text) {
        script.window().binding().perform([&] { form.paste(form.edF, text); });
    };
    paste(kOne + "9");
    ASSERT_EQ(model.text(), "50" + kOne + "9");
    ASSERT_EQ(model.caret(), 4);
    EXPECT_EQ(field.text(), QStringLiteral("50") + kOneUnits + QStringLiteral("9"));
    EXPECT_EQ(field.cursorPosition(), 5);

    struct Step {
        const char *key;
        int caret;    // in characters, as the model counts
        int shown;    // in UTF-16 units, as the field counts
        int selected; // units selected
    };
    const Step steps[] = {
        {"Left", 3, 4, 0},
        {"Left", 2, 2, 0},
        {"shift+Right", 3, 4, 2},
        {"shift+Right", 4, 5, 3},
        {"shift+Left", 3, 4, 2},
    };
    for (const Step &step : steps) {
        script(std::string("key edF ") + step.key);
        EXPECT_EQ(model.caret(), step.caret) << step.key;
        EXPECT_EQ(field.cursorPosition(), step.shown) << step.key;
        EXPECT_EQ(field.selectedText().size(), step.selected) << step.key;
    }
    EXPECT_EQ(field.selectionStart(), 2);
    EXPECT_EQ(field.selectedText(), kOneUnits);

    script("key edF Delete");
    EXPECT_EQ(model.text(), "509");
    EXPECT_EQ(field.text(), QStringLiteral("509"));
    EXPECT_EQ(field.cursorPosition(), 2);

    paste(kOne + kOne);
    script("key edF Backspace");
    EXPECT_EQ(model.text(), "50" + kOne + "9");
    EXPECT_EQ(field.text(), QStringLiteral("50") + kOneUnits + QStringLiteral("9"));
    EXPECT_EQ(model.caret(), 3);
    EXPECT_EQ(field.cursorPosition(), 4);
}

// A drag selects by the characters under the mouse, not by the units before it.
TEST(Binding, aDragOverCharactersBeyondTheBasicPlaneSelectsThem)
{
    WindowScript script;
    script("start\npage 3");
    TForm1 &form = script.form();
    script.window().binding().perform([&] { form.edSe4enie.setText(kOne + kOne + kOne + "12"); });
    QLineEdit &field = lineEdit(script, "edSe4enie");
    ASSERT_EQ(field.text().size(), 8);
    QWindow *window = script.window().windowHandle();
    const QPoint start =
        field.mapTo(&script.window(), QPoint(field.textMargins().left() + 2, field.height() / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    ASSERT_EQ(form.focused(), &form.edSe4enie);

    // The middle of the stretch of pixels whose nearest caret place is after the three pairs,
    // at unit 6.
    int first = -1;
    int last = -1;
    for (int x = 0; x < field.width(); ++x) {
        if (field.cursorPositionAt(QPoint(x, field.height() / 2)) == 6) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    const QPoint end = field.mapTo(&script.window(), QPoint((first + last) / 2, field.height() / 2));
    QTest::mouseMove(window, end);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    EXPECT_EQ(form.edSe4enie.selStart(), 0);
    EXPECT_EQ(form.edSe4enie.selLength(), 3);
    EXPECT_EQ(form.edSe4enie.selectedText(), kOne + kOne + kOne);
    EXPECT_EQ(field.selectedText(), kOneUnits + kOneUnits + kOneUnits);
}

// Of a very long text the field holds a stretch round the caret; the stretch never begins
// with the second half of a pair.
TEST(Binding, theStretchOfALongTextKeepsItsPairsWhole)
{
    WindowScript script;
    script("start\npage 2");
    TForm1 &form = script.form();
    std::string whole;
    QString units;
    for (int i = 0; i < 3000; ++i) {
        whole += kOne;
        units += kOneUnits;
    }
    script.window().binding().perform([&] { form.edF.setText(whole + "7"); });
    script("click edF");
    QLineEdit &field = lineEdit(script, "edF");
    // The caret after 3001 characters, at unit 6001: 1024 units before it is unit 4977, the
    // second half of a pair, so the stretch starts one unit earlier.
    ASSERT_LT(field.text().size(), 6001);
    EXPECT_TRUE(field.text().at(0).isHighSurrogate());
    EXPECT_EQ(field.text(), (units + QStringLiteral("7")).right(field.text().size()));
    EXPECT_EQ(field.cursorPosition(), field.text().size());

    script("key edF Backspace\nkey edF Backspace");
    EXPECT_EQ(form.edF.text(), whole.substr(0, whole.size() - kOne.size()));
    EXPECT_TRUE(field.text().endsWith(kOneUnits));
    EXPECT_TRUE(field.text().at(0).isHighSurrogate());
    EXPECT_EQ(field.cursorPosition(), field.text().size());
}

// While another window is active, a message box say, the toolkit sends no focus events; a
// focus the model moves then is shown at once all the same: the field it left shows its
// text from the start without a caret or a selection, the field it reached its selection.
TEST(Binding, aFieldWhoseFocusAloneMovedIsShownAgain)
{
    WindowScript script;
    script("start\nclick edD1\nkey edD1 Home\nkey edD1 shift+End");
    TForm1 &form = script.form();
    QLineEdit &left = lineEdit(script, "edD1");
    QLineEdit &reached = lineEdit(script, "edD2");
    ASSERT_EQ(left.selectedText(), QStringLiteral("0"));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const std::uint64_t shownBefore = form.edD1.changeCount();
    script.window().binding().perform([&] { form.focusByKeyboard(form.edD2); });
    // Nothing of edD1 itself changed: only its focus.
    ASSERT_EQ(form.edD1.changeCount(), shownBefore);
    EXPECT_FALSE(left.hasSelectedText());
    EXPECT_EQ(left.cursorPosition(), 0);
    EXPECT_EQ(reached.selectedText(), QStringLiteral("0"));
}

// When a popup closes the toolkit gives the focus back, to the field it had last, with the
// popup as the reason. That is no Tab: the model's focus stays where it is and neither OnExit
// nor OnEnter runs, even when the field given the focus is not the model's. An arrival for
// another reason, from an assistive tool say, is a move as the keyboard makes it.
TEST(Binding, aPopupsReturnIsNoKeyboardMove)
{
    struct Arrival {
        Qt::FocusReason reason;
        bool moves;
    };
    for (const Arrival arrival :
        {Arrival {Qt::PopupFocusReason, false}, Arrival {Qt::ActiveWindowFocusReason, false},
            Arrival {Qt::MouseFocusReason, false}, Arrival {Qt::OtherFocusReason, true}}) {
        WindowScript script;
        script("start\nclick edD1\ntype edD1 \"80\"");
        TForm1 &form = script.form();
        int exits = 0;
        int enters = 0;
        form.edD1.onExit = [&](Component &) { ++exits; };
        form.edD2.onEnter = [&](Component &) { ++enters; };
        const std::uint64_t dispatched = form.dispatchCount();

        QFocusEvent arrived(QEvent::FocusIn, arrival.reason);
        QApplication::sendEvent(&script.widget("edD2"), &arrived);
        EXPECT_EQ(form.focused(), arrival.moves ? &form.edD2 : &form.edD1) << arrival.reason;
        EXPECT_EQ(exits, arrival.moves ? 1 : 0) << arrival.reason;
        EXPECT_EQ(enters, arrival.moves ? 1 : 0) << arrival.reason;
        if (!arrival.moves) {
            EXPECT_EQ(form.dispatchCount(), dispatched) << arrival.reason;
        }
    }

    // A real popup: the context menu closed without a choice leaves the model's focus and the
    // field's selection as they were, and nothing runs.
    WindowScript script;
    script("start\nclick edD1\nkey edD1 Home\nkey edD1 shift+End");
    TForm1 &form = script.form();
    const std::uint64_t dispatched = form.dispatchCount();
    closeNextMenu();
    QTest::keyClick(script.window().windowHandle(), Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(form.dispatchCount(), dispatched);
    EXPECT_EQ(form.focused(), &form.edD1);
    EXPECT_EQ(form.edD1.selLength(), 1);
}

// A box opens in the middle of a handler; the window behind it shows what the handler has
// reached by then, also in the fields that do not have the focus: a secondary current density
// that reads as zero has already changed the overall power when the box says so.
TEST(Binding, theWindowBehindABoxShowsTheHandlersState)
{
    WindowScript script;
    script(
        "start\nclick edD1\ntype edD1 \"80\"\nkey edD1 Tab\ntype edD2 \"40\"\nkey edD2 Tab\ntype edH \"30\"");
    script("page 2\nkey pages Tab\nkey edpJ1 Tab");
    script.window().setMessageHandler({});
    TForm1 &form = script.form();
    QLineEdit &power = lineEdit(script, "edSr");
    const std::string powerBefore = form.edSr.text();
    QStringList shownBehind;
    std::string powerAtTheBox;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        if (shownBehind.isEmpty())
            powerAtTheBox = form.edSr.text();
        shownBehind << power.text();
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    poll.start(5);
    script("type edpJ2 \",\"");
    poll.stop();
    ASSERT_FALSE(shownBehind.isEmpty());
    ASSERT_NE(powerAtTheBox, powerBefore);
    EXPECT_EQ(shownBehind.front().toStdString(), powerAtTheBox);
}
} // namespace
} // namespace toroid::testing
