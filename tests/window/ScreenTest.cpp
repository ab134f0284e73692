// The window as an X server and its window manager see it, at the resolution the test runs
// at (TOROID_TEST_DPI, 96 unless given): every place of the layout, the client size, the fixed
// border, the taskbar name, the frames of the groups and the focus cues. Tests that need the
// X tools or a window manager skip without them.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "tests/window/WindowScript.h"
#include "tests/window/XTools.h"
#include "window/CalculatorWidget.h"

namespace toroid::testing {
namespace {

const QString kTitle = QStringLiteral("Расчет тороидального трансформатора");
const QString kCaption = QStringLiteral("Расчет тороидального трансформатора... © toroid");

double expectedScale() { return qEnvironmentVariableIntValue("TOROID_TEST_DPI") / 96.0; }

// The places of the layout, in pixels at 96 dpi relative to the parent; a width or height of 0
// is the caption's own.
struct Place {
    const char *name;
    const char *parent;
    int left;
    int top;
    int width;
    int height;
};

// clang-format off
const Place kPlaces[] = {
    {"Panel1", "TabSheet1", 0, 0, 515, 233},
    {"GroupBox3", "Panel1", 1, 1, 264, 231},
    {"GroupBox2", "Panel1", 265, 1, 249, 231},
    {"Panel2", "TabSheet1", 0, 233, 515, 227},
    {"GroupBox4", "Panel2", 1, 1, 512, 224},
    {"GroupBox1", "TabSheet2", 16, 8, 289, 441},
    {"RadioGroup1", "TabSheet2", 320, 8, 177, 441},
    {"GroupBox5", "TabSheet3", 8, 8, 489, 441},

    {"Label42", "GroupBox2", 12, 16, 0, 0}, {"edD1", "GroupBox2", 200, 8, 33, 21},
    {"Label43", "GroupBox2", 12, 40, 0, 0}, {"edD2", "GroupBox2", 200, 32, 33, 21},
    {"Label44", "GroupBox2", 12, 64, 0, 0}, {"edH", "GroupBox2", 200, 56, 33, 21},
    {"Label38", "GroupBox2", 12, 84, 133, 0}, {"edSc", "GroupBox2", 184, 87, 49, 21},
    {"Label39", "GroupBox2", 12, 120, 169, 33}, {"edSo", "GroupBox2", 184, 124, 49, 21},
    {"Label41", "GroupBox2", 12, 160, 137, 33}, {"edScxSo", "GroupBox2", 184, 162, 49, 21},
    {"Label46", "GroupBox2", 12, 205, 177, 19}, {"edSr", "GroupBox2", 184, 199, 49, 21},

    {"Bevel4", "GroupBox3", 8, 16, 167, 209}, {"Bevel1", "GroupBox3", 178, 16, 81, 89},
    {"Bevel2", "GroupBox3", 178, 112, 81, 113},
    {"Label1", "GroupBox3", 16, 30, 0, 0}, {"edU1", "GroupBox3", 130, 24, 39, 21},
    {"Label2", "GroupBox3", 16, 55, 0, 0}, {"edI1", "GroupBox3", 130, 49, 39, 21},
    {"Label3", "GroupBox3", 16, 81, 0, 0}, {"edw1", "GroupBox3", 130, 75, 39, 21},
    {"Label4", "GroupBox3", 16, 106, 0, 0}, {"edS1", "GroupBox3", 130, 100, 39, 21},
    {"Label5", "GroupBox3", 16, 132, 0, 0}, {"eddd1", "GroupBox3", 130, 126, 39, 21},
    {"Label12", "GroupBox3", 16, 157, 0, 0}, {"Eddl1", "GroupBox3", 130, 151, 39, 21},
    {"Label13", "GroupBox3", 16, 183, 0, 0}, {"edm1", "GroupBox3", 130, 177, 39, 21},
    {"Label14", "GroupBox3", 16, 208, 0, 0}, {"edR1", "GroupBox3", 130, 202, 39, 21},
    {"Label30", "GroupBox3", 184, 20, 70, 43}, {"lbCulcPower", "GroupBox3", 189, 74, 52, 18},
    {"Label45", "GroupBox3", 184, 122, 70, 0}, {"edSculc", "GroupBox3", 189, 193, 52, 18},

    {"Bevel3", "GroupBox4", 8, 14, 137, 203}, {"Bevel5", "GroupBox4", 152, 14, 348, 203},
    {"Label49", "GroupBox4", 16, 16, 0, 0}, {"Label59", "GroupBox4", 24, 32, 0, 0},
    {"Label48", "GroupBox4", 104, 16, 0, 0}, {"Label60", "GroupBox4", 104, 32, 0, 0},
    {"Label6", "GroupBox4", 155, 16, 0, 0}, {"Label9", "GroupBox4", 168, 32, 0, 0},
    {"Label7", "GroupBox4", 224, 16, 0, 0}, {"Label16", "GroupBox4", 224, 32, 0, 0},
    {"Label8", "GroupBox4", 277, 16, 0, 0}, {"Label23", "GroupBox4", 288, 32, 0, 0},
    {"Label58", "GroupBox4", 339, 16, 0, 0}, {"Label61", "GroupBox4", 344, 32, 0, 0},
    {"Label10", "GroupBox4", 395, 16, 0, 0}, {"Label11", "GroupBox4", 400, 32, 0, 0},
    {"Label15", "GroupBox4", 443, 16, 0, 0}, {"Label17", "GroupBox4", 456, 32, 0, 0},
    {"Label31", "GroupBox4", 76, 58, 0, 0}, {"Label32", "GroupBox4", 76, 82, 0, 0},
    {"Label33", "GroupBox4", 76, 105, 0, 0}, {"Label34", "GroupBox4", 76, 129, 0, 0},
    {"Label35", "GroupBox4", 76, 153, 0, 0}, {"Label36", "GroupBox4", 76, 176, 0, 0},
    {"Label37", "GroupBox4", 76, 200, 0, 0},

    {"Label51", "GroupBox1", 16, 31, 201, 33}, {"edpJ1", "GroupBox1", 231, 33, 33, 21},
    // Narrowed from 217 so that its text keeps clear of edpJ2 in the sans face at hand.
    {"Label52", "GroupBox1", 16, 86, 201, 33}, {"edpJ2", "GroupBox1", 231, 88, 33, 21},
    {"Label50", "GroupBox1", 16, 142, 0, 0}, {"edB", "GroupBox1", 231, 143, 33, 21},
    {"Label56", "GroupBox1", 12, 198, 0, 0}, {"edKPD", "GroupBox1", 231, 198, 33, 21},
    {"Label47", "GroupBox1", 12, 248, 189, 33}, {"edKc", "GroupBox1", 231, 252, 33, 21},
    {"Label40", "GroupBox1", 12, 310, 0, 0}, {"edKm", "GroupBox1", 231, 307, 33, 21},
    {"Label57", "GroupBox1", 16, 366, 0, 0}, {"edF", "GroupBox1", 231, 362, 33, 21},
    {"rbCuprum", "TabSheet2", 336, 40, 113, 17}, {"rbAluminium", "TabSheet2", 336, 80, 113, 17},

    {"Label18", "GroupBox5", 120, 58, 0, 0}, {"edSe4enie", "GroupBox5", 264, 56, 81, 21},
    {"Label19", "GroupBox5", 120, 106, 0, 0}, {"edDiametr", "GroupBox5", 264, 104, 81, 21},
    {"Label20", "GroupBox5", 120, 155, 0, 0}, {"edDlina", "GroupBox5", 264, 152, 81, 21},
    {"Label25", "GroupBox5", 120, 203, 0, 0}, {"edMassa", "GroupBox5", 264, 200, 81, 21},
    {"Label26", "GroupBox5", 120, 251, 0, 0}, {"edSoprotivlenie", "GroupBox5", 264, 248, 81, 21},
    {"Button1", "GroupBox5", 120, 304, 225, 41},
};

// The secondary grid: the two input columns have tops of their own, the result rows are 24 apart
// from 48.
struct GridColumn {
    const char *prefix;
    int left;
    int width;
    std::vector<int> tops;
};
const GridColumn kGrid[] = {
    {"edU2_", 16, 45, {48, 72, 95, 119, 143, 166, 190}},
    {"edI2_", 96, 35, {49, 73, 96, 120, 144, 167, 191}},
    {"edw2_", 163, 49, {}}, {"eds2_", 227, 40, {}}, {"edd2_", 281, 44, {}},
    {"eddl2_", 338, 40, {}}, {"edm2_", 394, 40, {}}, {"edr2_", 450, 43, {}},
};
// clang-format on

std::vector<Place> everyPlace()
{
    std::vector<Place> places(std::begin(kPlaces), std::end(kPlaces));
    static std::vector<std::string> names;
    names.clear();
    names.reserve(7 * std::size(kGrid));
    for (const GridColumn &column : kGrid) {
        for (int row = 0; row < 7; ++row) {
            names.push_back(column.prefix + std::to_string(row + 1));
            const int top = column.tops.empty() ? 48 + 24 * row : column.tops[static_cast<std::size_t>(row)];
            places.push_back({names.back().c_str(), "GroupBox4", column.left, top, column.width, 21});
        }
    }
    return places;
}

// Presses Tab `times` times in whatever holds the focus.
void pressTab(WindowScript &script, int times)
{
    for (int press = 0; press < times; ++press) {
        const std::string focused = script("focused"); // "focused NAME\n"
        script("key " + focused.substr(8, focused.size() - 9) + " Tab");
    }
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override { script("start"); }

    QWidget &widget(const char *name) { return script.widget(name); }

    WindowScript script;
};

TEST_F(Screen, everyFieldLabelAndGroupSitsAtItsPlaceScaledAsTheScreen)
{
    const double scale = onX() ? expectedScale() : 1.0;
    CalculatorWidget &window = script.window();
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), scale);
    int fields = 0;
    for (const Place &place : everyPlace()) {
        SCOPED_TRACE(place.name);
        const QWidget &shown = widget(place.name);
        ASSERT_NE(shown.parentWidget(), nullptr);
        EXPECT_EQ(shown.parentWidget()->objectName().toStdString(), place.parent);
        EXPECT_EQ(shown.pos(), QPoint(place.left, place.top));
        EXPECT_EQ(shown.width(), place.width != 0 ? place.width : shown.sizeHint().width());
        if (place.height != 0)
            EXPECT_EQ(shown.height(), place.height);
        else
            EXPECT_GT(shown.height(), 0);
        fields += qobject_cast<const QLineEdit *>(&shown) != nullptr;
    }
    EXPECT_EQ(fields, 83);
    // A label's font is its 11 pixels times the scale on screen.
    EXPECT_EQ(std::lround(widget("Label42").font().pixelSize() * window.devicePixelRatioF()),
        std::lround(11 * scale));
}

TEST_F(Screen, thePageControlFillsAClientAreaOfTheDesignSize)
{
    CalculatorWidget &window = script.window();
    const QRect pages = widget("pages").geometry();
    EXPECT_EQ(pages.size(), QSize(523, 488));
    // Whatever lies above it, the page control reaches the window's bottom right corner.
    EXPECT_EQ(pages.bottomRight(), window.rect().bottomRight());
    const auto info =
        runXTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())});
    if (!info)
        GTEST_SKIP() << "the size on screen needs an X server and xwininfo (x11-utils)";
    const double scale = expectedScale();
    EXPECT_TRUE(info->contains(QStringLiteral("Width: %1\n").arg(std::lround(window.width() * scale))))
        << info->toStdString();
    EXPECT_TRUE(info->contains(QStringLiteral("Height: %1\n").arg(std::lround(window.height() * scale))))
        << info->toStdString();
}

// The Motif hints' fields, functions and decorations.
constexpr unsigned kMotifFunctions = 0x1;
constexpr unsigned kMotifDecorations = 0x2;
constexpr unsigned kFunctionResize = 0x2;
constexpr unsigned kFunctionMove = 0x4;
constexpr unsigned kFunctionMinimise = 0x8;
constexpr unsigned kFunctionMaximise = 0x10;
constexpr unsigned kFunctionClose = 0x20;
constexpr unsigned kDecorationBorder = 0x2;
constexpr unsigned kDecorationResizeHandles = 0x4;
constexpr unsigned kDecorationTitle = 0x8;
constexpr unsigned kDecorationMenu = 0x10;
constexpr unsigned kDecorationMinimise = 0x20;
constexpr unsigned kDecorationMaximise = 0x40;

QSize onScreen(QSize size)
{
    return {static_cast<int>(std::lround(size.width() * expectedScale())),
        static_cast<int>(std::lround(size.height() * expectedScale()))};
}

// The actions the window manager allows, once it has taken the window in.
std::optional<QString> allowedActions(const QWidget &window)
{
    std::optional<QString> actions;
    const bool managed = QTest::qWaitFor([&] {
        actions = xprop(window, {QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        return actions && actions->contains(QStringLiteral("_NET_WM_ACTION_CLOSE"));
    });
    return managed ? actions : std::nullopt;
}

// The size of the window with the manager's frame round it, on the X server.
std::optional<QSize> framedSizeOnX(const QWidget &window)
{
    const auto size = sizeOnX(window);
    const auto extents = xprop(window, {QStringLiteral("-notype"), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!size || !extents)
        return std::nullopt;
    const QStringList sides = extents->section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (sides.size() != 4)
        return std::nullopt;
    // Left, right, top, bottom.
    return *size + QSize(sides[0].toInt() + sides[1].toInt(), sides[2].toInt() + sides[3].toInt());
}

bool isMaximisedOnX(const QWidget &window)
{
    const auto state = xprop(window, {QStringLiteral("_NET_WM_STATE")});
    return state && state->contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
        state->contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// The manager is told that the border cannot be resized, not that the window has one size
// only; nothing but maximising changes the size.
TEST_F(Screen, theBorderCannotBeResizedYetOffersMaximising)
{
    if (const auto missing = withoutXTools())
        GTEST_SKIP() << *missing;
    CalculatorWidget &window = script.window();
    const QSize design = onScreen(QSize(523, 488));
    const auto hints = xprop(window, {QStringLiteral("WM_NORMAL_HINTS")});
    ASSERT_TRUE(hints);
    EXPECT_TRUE(
        hints->contains(QStringLiteral("minimum size: %1 by %2").arg(design.width()).arg(design.height())))
        << hints->toStdString();
    EXPECT_FALSE(hints->contains(QStringLiteral("maximum size"))) << hints->toStdString();

    const auto motif = motifHints(window);
    ASSERT_TRUE(motif);
    EXPECT_EQ(motif->flags & (kMotifFunctions | kMotifDecorations), kMotifFunctions | kMotifDecorations);
    EXPECT_EQ(motif->functions, kFunctionMove | kFunctionMinimise | kFunctionMaximise | kFunctionClose);
    EXPECT_EQ(motif->decorations & kDecorationResizeHandles, 0u);
    const unsigned buttons =
        kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise | kDecorationMaximise;
    EXPECT_EQ(motif->decorations & buttons, buttons);

    EXPECT_EQ(sizeOnX(window), design);

    if (const auto missing = withoutWindowManager())
        GTEST_SKIP() << "the manager's actions " << *missing;
    const auto actions = allowedActions(window);
    ASSERT_TRUE(actions);
    EXPECT_FALSE(actions->contains(QStringLiteral("_NET_WM_ACTION_RESIZE"))) << actions->toStdString();
    EXPECT_TRUE(actions->contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"))) << actions->toStdString();
    EXPECT_TRUE(actions->contains(QStringLiteral("_NET_WM_ACTION_MOVE"))) << actions->toStdString();
}

// Maximised, the page control, the two panels and the core group grow, everything else keeps
// its place; a request from the desktop to restore it gives back the exact design size.
TEST_F(Screen, maximisingGrowsThePagesAndRestoringGivesTheDesignSizeBack)
{
    if (const auto missing = withoutWindowManager())
        GTEST_SKIP() << *missing;
    CalculatorWidget &window = script.window();
    const QSize design = onScreen(QSize(523, 488));
    const QRect core = widget("GroupBox2").geometry();
    const QRect primary = widget("GroupBox3").geometry();

    window.showMaximized();
    // The frame fills the screen, on the X server, and the pages grow with the window.
    const auto screen = screenSizeOnX();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return isMaximisedOnX(window) && framedSizeOnX(window) == screen && widget("pages").width() > 523;
    })) << window.width()
        << 'x' << window.height();
    const QSize grown = widget("pages").size() - QSize(523, 488);
    ASSERT_GT(grown.height(), 0);
    EXPECT_EQ(widget("Panel1").height(), 233);
    EXPECT_EQ(widget("Panel2").height(), 227 + grown.height());
    EXPECT_EQ(widget("GroupBox2").geometry(), core.adjusted(0, 0, grown.width(), 0));
    EXPECT_EQ(widget("GroupBox3").geometry(), primary);
    EXPECT_EQ(widget("edD1").pos(), QPoint(200, 8));

    ASSERT_TRUE(requestMaximised(window, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isMaximisedOnX(window) && sizeOnX(window) == design; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget("pages").size() == QSize(523, 488); }));
    EXPECT_EQ(widget("GroupBox2").geometry(), core);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto actions = xprop(window, {QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        return actions && !actions->contains(QStringLiteral("_NET_WM_ACTION_RESIZE"));
    }));
}

// A maximise request from the desktop (a taskbar, wmctrl), where the manager offers to
// maximise a window whose border cannot be resized. Openbox does not: it maximises only what it
// may resize, so there the window is maximised by its own request alone.
TEST_F(Screen, aMaximiseRequestFromTheDesktopGrowsTheWindow)
{
    if (const auto missing = withoutWindowManager())
        GTEST_SKIP() << *missing;
    CalculatorWidget &window = script.window();
    const auto actions = allowedActions(window);
    ASSERT_TRUE(actions);
    if (!actions->contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")))
        GTEST_SKIP() << "the window manager offers no maximising to a border that cannot be resized";
    ASSERT_TRUE(requestMaximised(window, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isMaximisedOnX(window) && widget("pages").width() > 523; }));
    EXPECT_EQ(widget("GroupBox2").width(), 249 + widget("pages").width() - 523);
    ASSERT_TRUE(requestMaximised(window, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizeOnX(window) == onScreen(QSize(523, 488)); }));
}

TEST_F(Screen, theTaskbarNamesTheProgramByItsTitleAndTheCaptionCarriesTheCredit)
{
    if (const auto missing = withoutXTools())
        GTEST_SKIP() << *missing;
    const auto names = xprop(script.window(),
        {QStringLiteral("_NET_WM_NAME"), QStringLiteral("_NET_WM_ICON_NAME"),
            QStringLiteral("WM_ICON_NAME")});
    ASSERT_TRUE(names);
    const QStringList lines = names->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(kCaption)))
        << names->toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("_NET_WM_ICON_NAME(UTF8_STRING) = \"%1\"").arg(kTitle)))
        << names->toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("WM_ICON_NAME(COMPOUND_TEXT) = \"%1\"").arg(kTitle)))
        << names->toStdString();
}

// The rows, in device pixels, where `image` differs from `other`, within `area` (logical).
QRect differenceWithin(const QImage &image, const QImage &other, const QRect &area, double scale)
{
    QRect found;
    const QRect pixels(QPoint(static_cast<int>(area.left() * scale), static_cast<int>(area.top() * scale)),
        QPoint(static_cast<int>(std::ceil((area.right() + 1) * scale)) - 1,
            static_cast<int>(std::ceil((area.bottom() + 1) * scale)) - 1));
    for (int y = pixels.top(); y <= pixels.bottom() && y < image.height(); ++y)
        for (int x = pixels.left(); x <= pixels.right() && x < image.width(); ++x)
            if (image.pixel(x, y) != other.pixel(x, y))
                found |= QRect(x, y, 1, 1);
    return found;
}

// The focus shows on the tab strip, the checked metal button and Button1, where Tab takes it.
TEST_F(Screen, theFocusIsDrawnOnTheTabStripTheRadioButtonAndTheButton)
{
    CalculatorWidget &window = script.window();
    const double scale = window.devicePixelRatioF();
    auto *strip = widget("pages").findChild<QTabBar *>();
    ASSERT_EQ(script("focused"), "focused pages\n");
    const QImage stripFocused = strip->grab().toImage();
    script("key pages Tab");
    const QImage stripLeft = strip->grab().toImage();
    const QRect tab = strip->tabRect(0);
    const QRect cue = differenceWithin(stripFocused, stripLeft, tab, scale);
    EXPECT_FALSE(cue.isEmpty());
    // A rectangle round the caption, inside the tab.
    EXPECT_TRUE(QRect(
        QPoint(static_cast<int>(tab.left() * scale), static_cast<int>(tab.top() * scale)), tab.size() * scale)
                    .contains(cue));

    script("page 2");
    pressTab(script, 8);
    ASSERT_EQ(script("focused"), "focused rbCuprum\n");
    QWidget &radio = widget("rbCuprum");
    const QImage radioFocused = radio.grab().toImage();
    script("key rbCuprum shift+Tab");
    ASSERT_EQ(script("focused"), "focused edF\n");
    EXPECT_FALSE(differenceWithin(radioFocused, radio.grab().toImage(), radio.rect(), scale).isEmpty());

    script("page 3");
    pressTab(script, 6);
    ASSERT_EQ(script("focused"), "focused Button1\n");
    QWidget &button = widget("Button1");
    const QImage buttonFocused = button.grab().toImage();
    script("key Button1 shift+Tab");
    const QRect buttonCue = differenceWithin(buttonFocused, button.grab().toImage(), button.rect(), scale);
    EXPECT_FALSE(buttonCue.isEmpty());
}

// The etched frame of a group runs through the middle of its caption: above the first row of
// the group, broken where the caption stands a few pixels from the left.
TEST_F(Screen, aGroupFrameRunsThroughTheMiddleOfItsCaption)
{
    auto &group = *qobject_cast<QGroupBox *>(&widget("GroupBox2"));
    const double scale = group.devicePixelRatioF();
    const QImage image = group.grab().toImage();
    const int x = static_cast<int>(3 * scale);
    const QRgb face = image.pixel(x, image.height() / 2);
    int line = -1;
    for (int y = 0; y < image.height() / 2 && line < 0; ++y)
        if (image.pixel(x, y) != face)
            line = y;
    ASSERT_GE(line, 0);
    const QFontMetrics caption(group.font());
    // The line lies within the caption's height, and above the first field (top 8) and label.
    EXPECT_GT(line, static_cast<int>(2 * scale));
    EXPECT_LT(line, static_cast<int>(std::min(caption.height(), 8) * scale));
    // Left of the caption it runs on; under the caption's first letters it is broken.
    const QRgb ink = image.pixel(x, line);
    for (int left = static_cast<int>(1 * scale); left < static_cast<int>(6 * scale); ++left)
        EXPECT_EQ(image.pixel(left, line), ink) << left;
    int broken = 0;
    for (int under = static_cast<int>(12 * scale); under < static_cast<int>(40 * scale); ++under)
        broken += image.pixel(under, line) != ink;
    EXPECT_GT(broken, static_cast<int>(10 * scale));
}

} // namespace
} // namespace toroid::testing
