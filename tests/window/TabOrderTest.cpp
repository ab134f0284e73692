// The Tab key visits the controls of each page in the keyboard order of the layout, the tab
// strip first; Shift+Tab goes the same way back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include "tests/window/WindowScript.h"
#include "window/CalculatorWidget.h"

namespace toroid::testing {
namespace {

using Names = std::vector<std::string>;

std::string focusedName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return "(none)";
    return qobject_cast<QTabBar *>(focus) ? "pages" : focus->objectName().toStdString();
}

// Presses the key once per stop plus one, from the tab strip, and names the focus after each.
Names walk(WindowScript &script, Qt::Key key, std::size_t stops)
{
    Names visited;
    QWindow *window = script.window().windowHandle();
    for (std::size_t i = 0; i <= stops; ++i) {
        QTest::keyClick(window, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        visited.push_back(focusedName());
    }
    return visited;
}

Names grid(const std::string &prefix, const std::vector<int> &rows)
{
    Names names;
    for (int row : rows)
        names.push_back(prefix + std::to_string(row));
    return names;
}

Names mainPageOrder()
{
    Names order {"edD1", "edD2", "edH", "edSc", "edSo", "edScxSo", "edSr", "edU1", "edI1", "edw1", "edS1",
        "eddd1", "Eddl1", "edm1", "edR1"};
    for (int row = 1; row <= 7; ++row) {
        order.push_back("edU2_" + std::to_string(row));
        order.push_back("edI2_" + std::to_string(row));
    }
    for (const Names &column : {grid("edw2_", {1, 2, 3, 4, 5, 6, 7}), grid("eds2_", {1, 2, 4, 3, 5, 6, 7}),
             grid("edd2_", {1, 2, 3, 4, 5, 6, 7}), grid("eddl2_", {1, 2, 3, 4, 5, 6, 7}),
             grid("edm2_", {1, 2, 3, 4, 5, 6, 7}), grid("edr2_", {1, 2, 3, 4, 5, 6, 7})})
        order.insert(order.end(), column.begin(), column.end());
    return order;
}

Names forwardCycle(Names order)
{
    order.push_back("pages");
    return order;
}

Names backwardCycle(Names order)
{
    Names reversed(order.rbegin(), order.rend());
    reversed.push_back("pages");
    return reversed;
}

TEST(TabOrder, mainPage)
{
    WindowScript script;
    script("start");
    const Names order = mainPageOrder();
    ASSERT_EQ(order.size(), 71u);
    EXPECT_EQ(walk(script, Qt::Key_Tab, order.size()), forwardCycle(order));
    EXPECT_EQ(walk(script, Qt::Key_Backtab, order.size()), backwardCycle(order));
}

TEST(TabOrder, parametersPageStopsAtTheCheckedMetalOnly)
{
    WindowScript script;
    script("start\npage 2");
    Names order {"edpJ1", "edpJ2", "edB", "edKPD", "edKc", "edKm", "edF", "rbCuprum"};
    EXPECT_EQ(walk(script, Qt::Key_Tab, order.size()), forwardCycle(order));

    script("click rbAluminium\nkey rbAluminium Tab");
    order.back() = "rbAluminium";
    EXPECT_EQ(walk(script, Qt::Key_Tab, order.size()), forwardCycle(order));
    EXPECT_EQ(walk(script, Qt::Key_Backtab, order.size()), backwardCycle(order));
}

TEST(TabOrder, wirePageEndsAtTheButton)
{
    WindowScript script;
    script("start\npage 3");
    const Names order {"edSe4enie", "edDiametr", "edDlina", "edMassa", "edSoprotivlenie", "Button1"};
    EXPECT_EQ(walk(script, Qt::Key_Tab, order.size()), forwardCycle(order));
    EXPECT_EQ(walk(script, Qt::Key_Backtab, order.size()), backwardCycle(order));
}

} // namespace
} // namespace toroid::testing
