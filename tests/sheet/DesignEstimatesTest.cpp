// The estimates of a whole design: every secondary row counts, the seventh as the first.

#include <gtest/gtest.h>

#include <string>

#include "design/TForm1.h"
#include "model/Utf8.h"
#include "sheet/DesignEstimates.h"

namespace toroid::sheet {
namespace {

// Types `text` into the field as a person does, from the keyboard, and leaves it.
void typeInto(TForm1 &form, Edit &field, const std::string &text)
{
    if (form.pages().activePage() != field.page())
        form.clickTab(field.page());
    form.focusByKeyboard(field);
    for (const char32_t character : utf8Decode(text))
        form.typeCharacter(field, character);
    form.focusByKeyboard(form.pages());
}

// An 80 x 40 x 30 core on 220 V with one load of 12 V and 1 A, on the given secondary row
// (0 to 6).
DesignEstimates withLoadOn(std::size_t row)
{
    TForm1 form;
    form.start();
    typeInto(form, form.edD1, "80");
    typeInto(form, form.edD2, "40");
    typeInto(form, form.edH, "30");
    typeInto(form, form.edU1, "220");
    typeInto(form, form.edU2[row], "12");
    typeInto(form, form.edI2[row], "1");
    EXPECT_EQ(form.edU2[row].text(), "12");
    EXPECT_EQ(form.edI2[row].text(), "1");
    EXPECT_NE(form.edw2[row].text(), "0");
    return estimateDesign(form, CheckSettings());
}

TEST(DesignEstimates, TheSeventhSecondaryCountsAsTheFirst)
{
    const DesignEstimates first = withLoadOn(0);
    const DesignEstimates seventh = withLoadOn(6);
    // 12 V x 1 A, whichever row carries it.
    EXPECT_DOUBLE_EQ(first.outputPower, 12.0);
    EXPECT_DOUBLE_EQ(seventh.outputPower, 12.0);
    const WindingEstimate &one = first.windings[1];
    const WindingEstimate &seven = seventh.windings[7];
    EXPECT_EQ(seven.name, "Вторичная 7");
    EXPECT_TRUE(seven.inUse);
    EXPECT_EQ(seven.turns, one.turns);
    ASSERT_TRUE(one.wire && seven.wire);
    EXPECT_EQ(seven.wire->nominal, one.wire->nominal);
    EXPECT_GT(one.load.noLoad, 12.0);
    EXPECT_EQ(seven.load.noLoad, one.load.noLoad);
    EXPECT_EQ(seven.load.fullLoad, one.load.fullLoad);
    EXPECT_EQ(seventh.efficiency, first.efficiency);
    EXPECT_EQ(seventh.core.windings[7].layers, first.core.windings[1].layers);
}

} // namespace
} // namespace toroid::sheet
