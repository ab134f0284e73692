// The form's message boxes on screen: modal, titled with the application title, one OK
// that Enter and Esc press, a stop icon only for the exception report; closing one never
// runs FormActivate, and neither does coming back from another window.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "design/TForm1.h"
#include "tests/window/WindowScript.h"
#include "window/MainWindow.h"
#include "window/MessageDialog.h"

namespace toroid::testing {
namespace {

const QString kTitle = QStringLiteral("Расчет тороидального трансформатора");

struct SeenBox {
    QString title;
    QString text;
    bool stopIcon = false;
    QStringList buttons;
};

// Watches for modal boxes while it lives; notes each, runs `whileOpen`, then presses `key`.
class BoxWatcher {
public:
    explicit BoxWatcher(Qt::Key key, std::function<void()> whileOpen = {})
        : m_key(key), m_whileOpen(std::move(whileOpen))
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start(5);
    }

    std::vector<SeenBox> seen;

private:
    void poll()
    {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || box == m_handled || !box->isVisible())
            return;
        m_handled = box;
        SeenBox noted;
        noted.title = box->windowTitle();
        if (auto *text = box->findChild<QLabel *>(QStringLiteral("text")))
            noted.text = text->text();
        const auto *icon = box->findChild<QLabel *>(QStringLiteral("icon"));
        noted.stopIcon = icon && !icon->pixmap().isNull();
        for (const QPushButton *button : box->findChildren<QPushButton *>())
            noted.buttons << button->text();
        seen.push_back(noted);
        if (m_whileOpen)
            m_whileOpen();
        QTest::keyClick(box->windowHandle(), m_key);
    }

    Qt::Key m_key;
    std::function<void()> m_whileOpen;
    QTimer m_poll;
    QPointer<QDialog> m_handled;
};

// Counts the runs of FormActivate from now on, by either of its two bindings.
int *countActivations(TForm1 &form)
{
    static int count;
    count = 0;
    for (NotifyEvent *event : {&form.onActivate, &form.pages().onChange}) {
        *event = [previous = *event](Component &sender) {
            ++count;
            previous(sender);
        };
    }
    return &count;
}

TEST(MessageBox, theExceptionReportHasAStopIconAndEscClosesIt)
{
    WindowScript script;
    script("start\npage 2\nclick edB");
    script.window().setMessageHandler({});
    const int *activations = countActivations(script.form());
    QWindow *mainWindow = script.window().windowHandle();
    BoxWatcher boxes(Qt::Key_Escape, [&] { QTest::keyClick(mainWindow, '5'); });

    script("type edB \",\"");

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, kTitle);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("'1,2,' is not a valid floating point value."));
    EXPECT_TRUE(boxes.seen[0].stopIcon);
    EXPECT_EQ(boxes.seen[0].buttons, QStringList {QStringLiteral("OK")});
    // The key pressed in the main window while the box was open never reached the form.
    EXPECT_EQ(script("print edB"), "edB \"1,2,\"\n");
    EXPECT_EQ(*activations, 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&script.window()));
    EXPECT_EQ(*activations, 0);
    EXPECT_EQ(script("focused"), "focused edB\n");
}

TEST(MessageBox, theProgramsOwnMessageHasNoIconAndEnterClosesIt)
{
    WindowScript script;
    // A secondary current density that reads as zero.
    script("start\npage 2\nkey pages Tab\nkey edpJ1 Tab");
    script.window().setMessageHandler({});
    const int *activations = countActivations(script.form());
    BoxWatcher boxes(Qt::Key_Return);

    script("type edpJ2 \",\"");

    ASSERT_FALSE(boxes.seen.empty());
    for (const SeenBox &box : boxes.seen) {
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, QStringLiteral("Введите корректное значение плотности тока в проводнике"));
        EXPECT_FALSE(box.stopIcon);
        EXPECT_EQ(box.buttons, QStringList {QStringLiteral("OK")});
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(&script.window()));
    EXPECT_EQ(*activations, 0);
    EXPECT_EQ(script("print edpJ2\nfocused"), "edpJ2 \",\"\nfocused edpJ2\n");
}

TEST(MessageBox, aLongTextWrapsAtHalfTheScreenWidth)
{
    const QString longText = QStringLiteral("Введите напряжение на первичной обмотке. ").repeated(20);
    MessageDialog box(MessageKind::Message, longText);
    const auto *text = box.findChild<QLabel *>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->wordWrap());
    EXPECT_EQ(text->maximumWidth(), box.screen()->availableGeometry().width() / 2);

    MessageDialog shortBox(MessageKind::Message, QStringLiteral("OK?"));
    EXPECT_FALSE(shortBox.findChild<QLabel *>(QStringLiteral("text"))->wordWrap());
}

TEST(MessageBox, comingBackFromAnotherWindowRunsNoHandler)
{
    WindowScript script;
    script("start\npage 3\nkey pages Tab");
    const std::uint64_t dispatched = script.form().dispatchCount();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    script.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&script.window()));

    // Neither OnExit nor OnEnter of the wire field, nor FormActivate.
    EXPECT_EQ(script.form().dispatchCount(), dispatched);
    EXPECT_EQ(script("focused\nstyle edSe4enie"), "focused edSe4enie\nedSe4enie green plain\n");
}

} // namespace
} // namespace toroid::testing
