// The form's message boxes on screen: modal, titled with the application title, one OK
// that Enter and Esc press, a stop icon only for the exception report; closing one never
// runs FormActivate, and neither does coming back from another window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "design/TForm1.h"
#include "tests/window/WindowScript.h"
#include "tests/window/XTools.h"
#include "window/CalculatorWidget.h"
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
        : m_watcher([](QWidget &shown) { return qobject_cast<QDialog *>(&shown) && shown.isModal(); },
              [this, key, whileOpen = std::move(whileOpen)](QWidget &shown) {
                  note(static_cast<QDialog &>(shown));
                  if (whileOpen)
                      whileOpen();
                  QTest::keyClick(shown.windowHandle(), key);
              })
    {
    }

    std::vector<SeenBox> seen;

private:
    void note(const QDialog &box)
    {
        SeenBox noted;
        noted.title = box.windowTitle();
        if (auto *text = box.findChild<QLabel *>(QStringLiteral("text")))
            noted.text = text->text();
        const auto *icon = box.findChild<QLabel *>(QStringLiteral("icon"));
        noted.stopIcon = icon && !icon->pixmap().isNull();
        for (const QPushButton *button : box.findChildren<QPushButton *>())
            noted.buttons << button->text();
        seen.push_back(noted);
    }

    ShowWatcher m_watcher;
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

// As the window manager frames it: a short text still leaves the caption room to be read
// whole, the framed box sits in the middle of the screen, and it offers neither minimising
// nor maximising.
TEST(MessageBox, theFramedBoxIsCentredWideEnoughForItsCaptionAndOnlyCloses)
{
    if (const auto missing = withoutWindowManager())
        GTEST_SKIP() << *missing;
    WindowScript script;
    script("start");
    QRect framed;
    QRect client;
    std::optional<QString> actions;
    std::optional<QString> motif;
    const QRect screen = script.window().screen()->availableGeometry();
    const auto centred = [&](const QRect &frame) {
        return std::abs(frame.center().x() - screen.center().x()) <= 1 &&
            std::abs(frame.center().y() - screen.center().y()) <= 1;
    };
    const ShowWatcher watcher([](QWidget &shown) { return qobject_cast<QDialog *>(&shown) != nullptr; },
        [&](QWidget &box) {
            // Until the manager has framed and managed it and the box has moved its frame to
            // the middle.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return box.frameGeometry().height() > box.geometry().height() && centred(box.frameGeometry());
            }));
            EXPECT_TRUE(QTest::qWaitFor([&] {
                actions = xprop(box, {QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
                return actions && actions->contains(QStringLiteral("CLOSE"));
            }));
            framed = box.frameGeometry();
            client = box.geometry();
            motif = xprop(box, {QStringLiteral("-notype"), QStringLiteral("_MOTIF_WM_HINTS")});
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        },
        1);
    MessageDialog box(MessageKind::Message, QStringLiteral("OK?"), &script.window());
    box.run();

    ASSERT_EQ(watcher.handled(), 1);
    ASSERT_TRUE(framed.isValid());
    EXPECT_GT(framed.height(), client.height()) << "no title bar";
    EXPECT_TRUE(centred(framed)) << framed.x() << ',' << framed.y() << ' ' << framed.width() << 'x'
                                 << framed.height();
    // The caption in a bold face of the text's size, with room for an icon and a close button
    // of the title bar's height on either side.
    QFont bold = box.font();
    bold.setBold(true);
    const int titleBar = framed.height() - client.height();
    EXPECT_GE(client.width(), QFontMetrics(bold).horizontalAdvance(kTitle) + 2 * titleBar);
    ASSERT_TRUE(actions);
    EXPECT_FALSE(actions->contains(QStringLiteral("MAXIMIZE"))) << actions->toStdString();
    EXPECT_TRUE(actions->contains(QStringLiteral("CLOSE"))) << actions->toStdString();
    // What the box asks of every manager that reads the Motif hints (openbox keeps its
    // minimise button whatever it is told): functions and decorations without minimise and
    // maximise.
    ASSERT_TRUE(motif);
    const QStringList hints = motif->section(QLatin1Char('='), 1).split(QLatin1Char(','));
    ASSERT_GE(hints.size(), 3) << motif->toStdString();
    constexpr unsigned kMinimise = 0x8;
    constexpr unsigned kMaximise = 0x10;
    EXPECT_EQ(hints[1].trimmed().toUInt(nullptr, 0) & (kMinimise | kMaximise), 0u) << motif->toStdString();
    constexpr unsigned kMinimiseButton = 0x20;
    constexpr unsigned kMaximiseButton = 0x40;
    EXPECT_EQ(hints[2].trimmed().toUInt(nullptr, 0) & (kMinimiseButton | kMaximiseButton), 0u)
        << motif->toStdString();
}

TEST(MessageBox, aReportOfTenMillionCharactersShowsItsStartAndItsEnd)
{
    WindowScript script;
    script("start\npage 2");
    script.window().setMessageHandler({});
    BoxWatcher boxes(Qt::Key_Return);
    // What edFChange raises for a text that is no number, as the driver reports it.
    std::string typed = "7";
    typed.resize(10'000'000, 'x');
    typed.back() = '9';
    const QString expected =
        QStringLiteral("'%1' is not a valid floating point value.").arg(QString::fromStdString(typed));

    script("set edF \"" + typed + "\"");

    ASSERT_EQ(boxes.seen.size(), 1u);
    const QString &shown = boxes.seen[0].text;
    const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
    ASSERT_GT(ellipsis, 0);
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(expected.startsWith(shown.left(ellipsis)));
    EXPECT_TRUE(expected.endsWith(shown.mid(ellipsis + 1)));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("'7xxx")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("xx9' is not a valid floating point value.")));
    // The form keeps the whole text; the field shows its start.
    EXPECT_EQ(dynamic_cast<const Edit &>(*script.form().find("edF")).text(), typed);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(&script.widget("edF"))->text().startsWith(QStringLiteral("7xxx")));
}

TEST(MessageBox, aBoundedTextKeepsShortOnesAndWholeCharacters)
{
    const QString everyday = QStringLiteral("'1,2,' is not a valid floating point value.");
    EXPECT_EQ(boundedMessageText(everyday), everyday);
    // A character outside the basic plane is two UTF-16 units; no cut falls between them.
    QString pairs;
    for (int i = 0; i < 400; ++i)
        pairs += QString::fromUcs4(U"\U0001D461");
    const QString bounded = boundedMessageText(pairs);
    ASSERT_LT(bounded.size(), pairs.size());
    EXPECT_EQ(bounded.toUcs4().count(0x2026), 1);
    for (const uint character : bounded.toUcs4())
        EXPECT_TRUE(character == 0x2026 || character == 0x1D461) << character;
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
