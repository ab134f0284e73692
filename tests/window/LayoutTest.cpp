// What the window shows before anyone types: size, caption, pages, positions, fonts,
// colours, hints, accessible names; and what maximising changes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "design/TForm1.h"
#include "tests/window/WindowScript.h"
#include "window/CalculatorWidget.h"
#include "window/WrappedLabel.h"

namespace toroid::testing {
namespace {

// Checks the window's look against fixed numbers and texts. Most tests drive a fresh WindowScript,
// run "start" and look widgets up by component name; one builds the window on a form it has
// altered first, and one calls the wrapping function with no window at all. Positions are relative
// to the parent widget, so a rectangle means something only together with the parent that parentOf
// reports. The size 523 by 488 is the base from which the maximising test measures growth and to
// which the window must return.
QRect geometryOf(WindowScript &script, const std::string &name) { return script.widget(name).geometry(); }

// Gives the immediate parent only, not the page further up. The widget must have a parent, so this
// does not suit the main window itself.
std::string parentOf(WindowScript &script, const std::string &name)
{
    return script.widget(name).parentWidget()->objectName().toStdString();
}

TEST(Layout, theWindowItsCaptionAndItsPages)
{
    WindowScript script;
    script("start");
    CalculatorWidget &window = script.window();
    EXPECT_EQ(window.size(), QSize(523, 488));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Расчет тороидального трансформатора... © toroid"));
    auto &pages = *qobject_cast<QTabWidget *>(&script.widget("pages"));
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.tabText(0), QStringLiteral("Основные данные"));
    EXPECT_EQ(pages.tabText(1), QStringLiteral("Дополнительные данные"));
    EXPECT_EQ(pages.tabText(2), QStringLiteral("Вспомогательный расчет"));
    EXPECT_EQ(pages.currentIndex(), 0);
    // The tab widget starts at the window's origin and has its exact size, so no margin is left
    // round it. The maximising test relies on the same equality.
    EXPECT_EQ(pages.geometry(), QRect(0, 0, 523, 488));
}

// The core group's expected width depends on its panel: it starts at x 265 and is 266 narrower
// than Panel1, so it ends one pixel short of the panel's edge. A panel 500 wide would give a group
// 234 wide, covering 265 to 498.
TEST(Layout, fieldsSitInTheirGroupsAtTheirPlaces)
{
    WindowScript script;
    script("start");
    EXPECT_EQ(parentOf(script, "edD1"), "GroupBox2");
    EXPECT_EQ(geometryOf(script, "edD1"), QRect(200, 8, 33, 21));
    EXPECT_EQ(parentOf(script, "edU1"), "GroupBox3");
    EXPECT_EQ(geometryOf(script, "edU1"), QRect(130, 24, 39, 21));
    // The core group fills the strip to its right edge, whatever width the style gives the page.
    EXPECT_EQ(
        geometryOf(script, "GroupBox2"), QRect(265, 1, geometryOf(script, "Panel1").width() - 266, 231));
    EXPECT_EQ(geometryOf(script, "lbCulcPower"), QRect(189, 74, 52, 18));
    EXPECT_EQ(parentOf(script, "edI2_3"), "GroupBox4");
    EXPECT_EQ(geometryOf(script, "edI2_3"), QRect(96, 96, 35, 21));
    EXPECT_EQ(geometryOf(script, "edr2_7"), QRect(450, 192, 43, 21));
    EXPECT_EQ(parentOf(script, "rbAluminium"), "TabSheet2");
    EXPECT_EQ(geometryOf(script, "rbAluminium"), QRect(336, 80, 113, 17));
    EXPECT_EQ(geometryOf(script, "Button1"), QRect(120, 304, 225, 41));
    EXPECT_EQ(geometryOf(script, "edSoprotivlenie"), QRect(264, 248, 81, 21));
}

TEST(Layout, fontsAndColours)
{
    WindowScript script;
    script("start");
    // One query covers the three styles the form uses here, plain, bold and italic, and the answer
    // comes back one line per field in the order asked.
    EXPECT_EQ(script("style edU1 edpJ1 edSr edD1 edSc edKPD"),
        "edU1 maroon plain\nedpJ1 maroon bold\nedSr navy italic\nedD1 green plain\n"
        "edSc blue plain\nedKPD green plain\n");
    // pixelSize() is -1 for a font sized in points, so this also requires the size to be set in
    // pixels, which keeps the fixed rectangles fitting at any screen resolution.
    for (const char *name : {"edD1", "Label42", "Label49", "GroupBox2", "lbCulcPower"})
        EXPECT_EQ(script.widget(name).font().pixelSize(), 11) << name;
    EXPECT_EQ(QFontInfo(script.widget("Label42").font()).styleHint(), QFont::Monospace);
    // QFontInfo describes the font that was matched, not the one requested, so this fails on a
    // system where no monospaced face could be found.
    EXPECT_TRUE(QFontInfo(script.widget("Label42").font()).fixedPitch());
    EXPECT_FALSE(QFontInfo(script.widget("Label49").font()).fixedPitch());
    // Qt passes a parent's bold on to children that set no weight of their own. edD1 sits in this
    // group and is expected plain above, so the group's weight must not reach it.
    EXPECT_TRUE(script.widget("GroupBox2").font().bold());
    EXPECT_FALSE(script.widget("Label42").font().bold());
    auto &power = *qobject_cast<QLabel *>(&script.widget("lbCulcPower"));
    EXPECT_TRUE(power.font().bold());
    EXPECT_EQ(power.palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(power.alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // A label normally lets its parent show through; with this flag it paints its own background
    // first.
    EXPECT_TRUE(script.widget("Label23").autoFillBackground());
}

// The form is declared before the window, so it is also destroyed after it.
TEST(Layout, everyComponentShowsTheFontTheFormGivesIt)
{
    // Fonts set in the form before the window is built, unlike any of the window's design:
    // the window must read each from the form, keeping only its own typeface.
    TForm1 form;
    for (const char *name : {"Label42", "lbCulcPower", "rbAluminium", "Button1", "edU1"}) {
        Component &component = *form.find(name);
        component.setFontColour(FontColour::Navy);
        component.setFontStyle({.bold = true, .italic = true});
    }
    CalculatorWidget window(form);
    for (const char *name : {"Label42", "lbCulcPower", "rbAluminium"}) {
        const QWidget &shown = *window.widget(name);
        EXPECT_TRUE(shown.font().bold() && shown.font().italic()) << name;
        EXPECT_EQ(shown.palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80)) << name;
    }
    // The colour role depends on the kind of widget: labels and radio buttons draw with
    // WindowText, push buttons with ButtonText and line edits with Text. A colour set under the
    // wrong role would not show.
    const QWidget &button = *window.widget("Button1");
    EXPECT_TRUE(button.font().bold() && button.font().italic());
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(window.widget("edU1")->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
    EXPECT_TRUE(QFontInfo(window.widget("Label42")->font()).fixedPitch());
    EXPECT_EQ(window.widget("Button1")->font().pixelSize(), 11);
}

TEST(Layout, hintsOnTheMainPageOnly)
{
    WindowScript script;
    script("start");
    const QString sc = QStringLiteral("Площадь среза  тороидального сердечника: Sc=((D-d)/2)*h");
    EXPECT_EQ(script.widget("edSc").toolTip(), sc);
    EXPECT_EQ(script.widget("Label38").toolTip(), sc);
    EXPECT_EQ(
        script.widget("edm2_4").toolTip(), QStringLiteral("Требуемая масса провода для вторичной обмотки"));
    EXPECT_TRUE(script.widget("edw2_4").toolTip().isEmpty());
    // findChildren searches all levels, so widgets nested inside groups on these two pages are
    // covered too.
    for (const char *page : {"TabSheet2", "TabSheet3"})
        for (const QWidget *child : script.widget(page).findChildren<QWidget *>())
            EXPECT_TRUE(child->toolTip().isEmpty()) << child->objectName().toStdString();
}

TEST(Layout, everyFieldIsNamedByItsLabel)
{
    WindowScript script;
    script("start");
    EXPECT_EQ(script.widget("edD1").accessibleName(), QStringLiteral("D (диаметр тора), [мм]"));
    EXPECT_EQ(script.widget("edpJ2").accessibleName(),
        QStringLiteral("Плотность тока во вторичной обмотке, [А/мм.кв.]"));
    EXPECT_EQ(script.widget("edSe4enie").accessibleName(), QStringLiteral("Сечение, [мм.кв]"));
    // Fields in a numbered row are named by the column's caption, a colon and the row number, here
    // row 3 of the voltages.
    EXPECT_EQ(script.widget("edU2_3").accessibleName(), QStringLiteral("Напр-е: 3"));
    EXPECT_EQ(script.widget("edr2_7").accessibleName(), QStringLiteral("Сопрот-е: 7"));
    const QList<QLineEdit *> fields = script.window().findChildren<QLineEdit *>();
    // The exact count keeps the loop below from passing on an empty list. It takes in every line
    // edit at any depth, so adding or removing a field means changing it.
    EXPECT_EQ(fields.size(), 83);
    for (const QLineEdit *field : fields)
        EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
}

// Word-wrapped captions break at spaces only, never after the slash of "/КПД,".
TEST(Layout, wrappedCaptionsBreakAtSpacesOnly)
{
    // By that estimate "/КПД, [Вт]", ten characters, takes about 66 of the 70 pixels, while
    // "мощность /КПД," would need fourteen, about 92, so the break must fall before the slash.
    WindowScript script;
    script("start");
    auto &power = *dynamic_cast<WrappedLabel *>(&script.widget("Label30"));
    // About 6.6 pixels a letter in the 11-pixel monospaced face: ten letters to the 70 pixels.
    EXPECT_EQ(power.lines(),
        (QStringList {
            QStringLiteral("Расчетная"), QStringLiteral("мощность"), QStringLiteral("/КПД, [Вт]")}));
    for (const char *name :
        {"Label30", "Label45", "Label38", "Label39", "Label41", "Label46", "Label51", "Label52", "Label47"}) {
        const auto &label = *dynamic_cast<WrappedLabel *>(&script.widget(name));
        // Joining the lines with single spaces must give back the caption, which shows that each
        // break replaced exactly one space and that no character was lost or added.
        EXPECT_EQ(label.lines().join(QLatin1Char(' ')), label.text()) << name;
        // Every line fits, or is a single word.
        for (const QString &line : label.lines())
            EXPECT_TRUE(label.fontMetrics().horizontalAdvance(line) <= label.contentsRect().width() ||
                !line.contains(QLatin1Char(' ')))
                << name << ": " << line.toStdString();
        // The label is high enough for its lines.
        EXPECT_GE(label.height(), static_cast<int>(label.lines().size()) * label.fontMetrics().height() - 1)
            << name;
    }
}

TEST(Layout, aWordWiderThanTheLabelStaysWhole)
{
    const QFontMetrics metrics(QApplication::font());
    const int wide = metrics.horizontalAdvance(QStringLiteral("Плотность"));
    // Half the first word's width cannot hold that word, yet it must come back as a line of its
    // own, uncut and with no empty line before it.
    EXPECT_EQ(wrapAtSpaces(QStringLiteral("Плотность тока"), metrics, wide / 2),
        (QStringList {QStringLiteral("Плотность"), QStringLiteral("тока")}));
    // Room for "ab/c" but not for "ab/cd": the word stays whole, not broken after the slash.
    EXPECT_EQ(
        wrapAtSpaces(QStringLiteral("ab/cd ef"), metrics, metrics.horizontalAdvance(QStringLiteral("ab/c"))),
        (QStringList {QStringLiteral("ab/cd"), QStringLiteral("ef")}));
}

TEST(Layout, theLabelsUnderThePageControlAreNeverVisible)
{
    WindowScript script;
    script("start");
    for (const char *page : {"1", "2", "3"}) {
        script(std::string("page ") + page);
        for (const char *name : {"Label53", "Label54", "Label55"}) {
            // isVisible() stays true for a widget that is merely covered by another, so these
            // labels must really be hidden and not just lie beneath the tab widget. Each page is
            // tried, since switching pages must not reveal them.
            EXPECT_FALSE(script.widget(name).isVisible()) << name;
            EXPECT_EQ(qobject_cast<QLabel *>(&script.widget(name))->text(),
                QStringLiteral("Коэф-т заполнения окна:"));
        }
    }
}

TEST(Layout, maximisingGrowsThePagesThePanelsAndTheCoreGroup)
{
    WindowScript script;
    script("start");
    CalculatorWidget &window = script.window();
    // Taken before maximising, because the later checks compare growth against these rectangles
    // and not against fixed numbers.
    const QRect panel1 = geometryOf(script, "Panel1");
    const QRect panel2 = geometryOf(script, "Panel2");
    const QRect core = geometryOf(script, "GroupBox2");
    const QRect primary = geometryOf(script, "GroupBox3");
    const QRect secondary = geometryOf(script, "GroupBox4");
    const QRect outer = geometryOf(script, "edD1");

    window.showMaximized();
    // The window system may apply the new size later, so the test keeps processing events until
    // the width changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.width() > 523; }));
    const int wider = window.width() - 523;
    const int taller = window.height() - 488;
    ASSERT_GT(taller, 0);
    EXPECT_EQ(geometryOf(script, "pages").size(), window.size());
    // adjusted() here moves only the right and bottom edges. For a window maximised to 1024 by
    // 768, wider is 501 and taller 280: Panel1 and the core group gain 501 in width alone, Panel2
    // gains 501 and 280.
    EXPECT_EQ(geometryOf(script, "Panel1"), panel1.adjusted(0, 0, wider, 0));
    EXPECT_EQ(geometryOf(script, "Panel2"), panel2.adjusted(0, 0, wider, taller));
    EXPECT_EQ(geometryOf(script, "GroupBox2"), core.adjusted(0, 0, wider, 0));
    EXPECT_EQ(geometryOf(script, "GroupBox3"), primary);
    EXPECT_EQ(geometryOf(script, "GroupBox4"), secondary);
    // The core group grows to the right with its left edge fixed, so a field inside it keeps its
    // place.
    EXPECT_EQ(geometryOf(script, "edD1"), outer);

    window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(523, 488); }));
    // The growth must be undone completely; a remainder left in the panel would add up with each
    // further maximising.
    EXPECT_EQ(geometryOf(script, "Panel2"), panel2);
}

TEST(Layout, anyOtherResizeGoesBack)
{
    WindowScript script;
    script("start");
    script.window().resize(700, 600);
    // The wait allows the window to take the new size first and return to its own in a later
    // event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.window().size() == QSize(523, 488); }));
}

} // namespace
} // namespace toroid::testing
