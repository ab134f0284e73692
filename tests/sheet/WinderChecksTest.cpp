// The winder's checks against hand calculations: the standard wire series, the choice of a
// wire for a shown diameter, the window fill and the hole left for the shuttle.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "sheet/WinderChecks.h"

namespace toroid::sheet {
namespace {

TEST(NominalDiameters, AreTheR40SeriesFromFiftyMicrometresToFiveMillimetres)
{
    const std::span<const int> series = nominalDiameters();
    // 0,050 ... 0,095 (12), 0,100 ... 0,950 (40), 1,00 ... 5,00 (29).
    ASSERT_EQ(series.size(), 81u);
    EXPECT_EQ(series.front(), 50);
    EXPECT_EQ(series.back(), 5000);
    for (std::size_t i = 1; i < series.size(); ++i)
        EXPECT_LT(series[i - 1], series[i]) << i;
    const std::vector<int> someOfThem(series.begin() + 10, series.begin() + 16);
    EXPECT_EQ(someOfThem, (std::vector<int> {90, 95, 100, 106, 112, 118}));
}

TEST(NominalDiameters, TheNextAtOrAboveTheShownDiameter)
{
    struct Case {
        const char *shown;
        std::optional<int> nominal;
    };
    const Case cases[] = {
        {"0,23", 236},
        {"0,236", 236},
        {"0,2361", 250},
        {"0,25", 250},
        {"0,2500000001", 265},
        {"0,27", 280},
        {"0,922", 950},
        {"0,95", 950},
        {"0,951", 1000},
        {"1,13", 1180},
        {"0,01", 50},
        {"0,05", 50},
        {"0,0501", 53},
        {",1", 100},
        {"4,8", 5000},
        {"5", 5000},
        {"5,001", std::nullopt},
        {"100", std::nullopt},
        {"0", std::nullopt},
        {"0,000", std::nullopt},
        {",", std::nullopt},
        {"", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.5", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nominalDiameterAtOrAbove(c.shown), c.nominal) << c.shown;
}

TEST(NumberTexts, ReadAndWrittenWithTheDecimalComma)
{
    EXPECT_EQ(numberOfText("0,23"), 0.23);
    EXPECT_EQ(numberOfText("12"), 12.0);
    EXPECT_EQ(numberOfText(",5"), 0.5);
    EXPECT_EQ(numberOfText("7,"), 7.0);
    for (const char *bad : {"", ",,", "1,2,3", "1.5", "1e3", " 1", "-2"})
        EXPECT_EQ(numberOfText(bad), std::nullopt) << bad;
    EXPECT_EQ(decimalText(0.4835, 2), "0,48");
    EXPECT_EQ(decimalText(1256.637, 1), "1256,6");
    EXPECT_EQ(decimalText(36.0, 0), "36");
}

TEST(CurrentDensity, OfTheChosenWire)
{
    // 2 A in 0,95 mm: 2 / (pi * 0,95^2 / 4) = 2 / 0,708822 = 2,8216 A/mm^2.
    EXPECT_EQ(decimalText(currentDensity(2, 950), 4), "2,8216");
    // 0,2 A in 0,28 mm: 0,2 / 0,0615752 = 3,2481 A/mm^2.
    EXPECT_EQ(decimalText(currentDensity(0.2, 280), 4), "3,2481");
}

TEST(WindowFill, CopperOfAllWindingsOverTheWindowArea)
{
    // 1449 x 0,04 + 100 x 0,5 = 107,96 mm^2 in a window of 40 mm: pi x 400 = 1256,637 mm^2.
    const Winding windings[] = {{1449, 0.04, 0.23, 0.2}, {100, 0.5, 0.8, 1.5}, {0, 0, 0, 0}};
    const WindowFill fill = windowFill(windings, 40, 0.3);
    EXPECT_NEAR(fill.copper, 107.96, 1e-9);
    EXPECT_NEAR(fill.area, 1256.6371, 1e-4);
    EXPECT_EQ(decimalText(fill.share * 100, 2), "8,59");
    EXPECT_FALSE(fill.exceedsKm);
    EXPECT_TRUE(windowFill(windings, 40, 0.08).exceedsKm);
    // No window at all can take no copper.
    EXPECT_TRUE(windowFill(windings, 0, 0.3).exceedsKm);
}

TEST(WindingBuild, LayersRoundTheWindowEachAddingSevenTenthsOfTheWire)
{
    // 125 mm round the window, 543 turns a layer, 1449 / (543 x 0,95) = 2,81: 3 layers,
    // 0,23 x 2,1 = 0,483 mm (the primary of 80 x 40 x 30 with 0,23 mm wire).
    ASSERT_TRUE(windingBuild(40, 0.23, 1449));
    EXPECT_NEAR(*windingBuild(40, 0.23, 1449), 0.483, 1e-12);
    // Five turns of 1 mm fill a twentieth of a layer, yet take a whole one.
    EXPECT_NEAR(*windingBuild(40, 1.0, 5), 0.7, 1e-12);
    EXPECT_EQ(windingBuild(40, 1.0, 0), 0.0);
    // Round a window of 1 mm with 0,9 mm wire, not one turn fits (0 mm of circumference).
    EXPECT_EQ(windingBuild(1, 0.9, 100), std::nullopt);
}

TEST(ShuttleHole, WhatTheWindingsLeaveOfTheWindow)
{
    // The primary leaves 40 - 2 x 0,483 = 39,034 mm; on that, 119 mm round, 119 turns of 1 mm
    // a layer, 200 / 113,05 = 1,77: 2 layers, 1,4 mm; 39,034 - 2,8 = 36,234 mm.
    const Winding two[] = {{1449, 0.04, 0.23, 0.2}, {200, 0.785, 1.0, 2}, {0, 0, 0, 0}};
    const ShuttleHole hole = shuttleHole(two, 40);
    EXPECT_NEAR(hole.diameter, 36.234, 1e-9);
    ASSERT_EQ(hole.builds.size(), 3u);
    EXPECT_NEAR(hole.builds[1], 1.4, 1e-12);
    EXPECT_EQ(hole.builds[2], 0.0);
    EXPECT_FALSE(hole.narrow);
    EXPECT_FALSE(hole.nothingLeft);

    // 12 mm window, 35 turns of 1 mm a layer, 70 turns: 2 layers, 1,4 mm; 9,2 mm are left.
    const Winding tight[] = {{70, 0.785, 1.0, 1}};
    const ShuttleHole narrow = shuttleHole(tight, 12);
    EXPECT_NEAR(narrow.diameter, 9.2, 1e-9);
    EXPECT_TRUE(narrow.narrow);
    EXPECT_FALSE(narrow.nothingLeft);

    // 10 mm window, 28 turns a layer, 1000 turns: 38 layers, 26,6 mm of build.
    const Winding full[] = {{1000, 0.785, 1.0, 1}, {10, 0.785, 1.0, 1}};
    const ShuttleHole none = shuttleHole(full, 10);
    EXPECT_EQ(none.diameter, 0.0);
    EXPECT_TRUE(none.nothingLeft);
    EXPECT_TRUE(none.narrow);
}

} // namespace
} // namespace toroid::sheet
