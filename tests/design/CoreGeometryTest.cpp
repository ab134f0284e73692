// Core cross-section and window area from the dimensions the person types.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "tests/ScriptRun.h"

namespace toroid {
namespace {

struct Core {
    const char *D, *d, *h;
    const char *edSc, *edSo;
};

const Core kCores[] = {
    {"60", "30", "20", "3,0", "7,1"}, {"100", "60", "40", "8,0", "28,3"}, {"45", "25", "17", "1,7", "4,9"},
    {"200", "120", "60", "24,0", "113,0"}, // wider than the field's four characters
    {"80", "40", "0", "0,0", "12,6"},
    {"30", "50", "10", "-1,0", "19,6"}, // a window wider than the core is not refused
};

TEST(CoreGeometry, DimensionsGiveSectionAndWindowArea)
{
    for (const Core &core : kCores) {
        testing::ScriptRun run;
        run("start");
        run(std::string("type edD1 \"") + core.D + "\"\ntype edD2 \"" + core.d + "\"\ntype edH \"" + core.h +
            "\"");
        EXPECT_EQ(run.form().edSc.text(), core.edSc) << core.D << " " << core.d << " " << core.h;
        EXPECT_EQ(run.form().edSo.text(), core.edSo) << core.D << " " << core.d << " " << core.h;
    }
}

TEST(CoreGeometry, WindowAreaKeepsItsComputedValueWhenItsTextStays)
{
    testing::ScriptRun run;
    run("start\ntype edD1 \"60\"\ntype edD2 \"30\"\ntype edH \"20\"");
    run("type edD1 \"0\"");
    // Only D changed: the text of the window area stays 7,1, so the area is not re-read.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(run.form().state().So), std::bit_cast<std::uint32_t>(7.065f));
}

TEST(CoreGeometry, EmptiedDimensionComputesWithZeroAndIsSelected)
{
    testing::ScriptRun run;
    run("start\ntype edD1 \"60\"\ntype edD2 \"30\"\ntype edH \"20\"");
    run("key edH Backspace\nkey edH Backspace");
    EXPECT_EQ(run.form().edH.text(), "0");
    EXPECT_EQ(run.form().edH.selLength(), 1);
    EXPECT_EQ(run.form().edSc.text(), "0,0");
}

TEST(CoreGeometry, ChangeWithoutTheFocusInADimensionDoesNothing)
{
    testing::ScriptRun run;
    run("start");
    const std::string before = run.form().edSc.text();
    run("set edD1 \"60\"\nset edD2 \"30\"\nset edH \"20\"");
    EXPECT_EQ(run.form().edSc.text(), before);
}

// The gate asks whether any of the three dimensions has the focus, not the field that changed:
// a write into one dimension while another is being edited computes the core.
TEST(CoreGeometry, WriteWhileAnotherDimensionHasTheFocusComputes)
{
    struct Write {
        const char *focused, *written, *text;
        const char *edSc, *edSo;
    };
    const Write writes[] = {
        {"edD1", "edD2", "40", "2,0", "12,6"}, // (60 - 40) * 20 / 200; 3,14 * 4^2 / 4 = 12,56
        {"edD2", "edH", "30", "4,5", "7,1"},   // (60 - 30) * 30 / 200
        {"edH", "edD1", "100", "7,0", "7,1"},  // (100 - 30) * 20 / 200
    };
    for (const Write &w : writes) {
        testing::ScriptRun run;
        run("start\ntype edD1 \"60\"\ntype edD2 \"30\"\ntype edH \"20\"");
        run(std::string("focus ") + w.focused + "\nset " + w.written + " \"" + w.text + "\"");
        EXPECT_EQ(run.form().edSc.text(), w.edSc) << w.written << " written in " << w.focused;
        EXPECT_EQ(run.form().edSo.text(), w.edSo) << w.written << " written in " << w.focused;
    }
}

TEST(CoreGeometry, PastedLettersReportTheIntegerFailureAndComputeNothing)
{
    testing::ScriptRun run;
    run("start\ntype edD1 \"60\"\ntype edD2 \"30\"\ntype edH \"20\"");
    EXPECT_EQ(run("paste edD1 \"a\""), "error \"'60a' is not a valid integer value.\"\n");
    EXPECT_EQ(run.form().edSc.text(), "3,0");
}

} // namespace
} // namespace toroid
