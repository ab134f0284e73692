// Stories typed into the real window with real key and mouse events print the same as the
// same stories run through the scenario driver on the bare form model.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/ScriptRun.h"
#include "tests/window/WindowScript.h"

namespace toroid::testing {
namespace {

// Runs the story line by line both ways; the first line whose output differs fails.
void expectSameStory(std::string_view story)
{
    ScriptRun driver;
    WindowScript window;
    std::string transcript;
    while (!story.empty()) {
        const std::size_t end = story.find('\n');
        const std::string_view line = story.substr(0, end);
        story.remove_prefix(end == std::string_view::npos ? story.size() : end + 1);
        const std::string expected = driver(line);
        const std::string shown = window(line);
        transcript += std::string(line) + '\n' + expected;
        ASSERT_EQ(shown, expected) << "after the line: " << line << "\nstory so far:\n" << transcript;
    }
}

TEST(WindowStory, aWholeDesignTypedOnTheMainPage)
{
    expectSameStory(R"(start
focused
key pages Tab
type edD1 "80"
key edD1 Tab
type edD2 "40"
key edD2 Tab
type edH "30"
print edSc edSo edScxSo edSr lbCulcPower edSculc
key edH Tab
key edSc Tab
key edSo Tab
key edScxSo Tab
key edSr Tab
selection edU1
type edU1 "230"
print edU1 edI1 edw1 edS1 eddd1 Eddl1 edm1 edR1
click edU2_1
key edU2_1 Home
key edU2_1 shift+End
selection edU2_1
type edU2_1 "24"
key edU2_1 Tab
type edI2_1 "1.5"
key edI2_1 Tab
type edU2_2 "12"
key edU2_2 Tab
type edI2_2 "0,5x"
print edU2_1 edI2_1 edU2_2 edI2_2 lbCulcPower edSculc edI1 edw1 edS1 eddd1
print edw2_1 eds2_1 edd2_1 eddl2_1 edm2_1 edr2_1
print edw2_2 eds2_2 edd2_2 eddl2_2 edm2_2 edr2_2
key edI2_2 Left
key edI2_2 shift+Left
selection edI2_2
key edI2_2 Delete
print edI2_2 lbCulcPower
focused
style edU1 edI1 edSr edU2_1 edw2_1 edm2_1 edpJ1 lbCulcPower edSculc Label42 Label49 rbCuprum Button1
click edSr
type edSr "5."
key edSr Backspace
print edSr
click edD1
key edD1 Backspace
key edD1 Backspace
print edD1 edSc edSo
paste edU1 "9"
paste edD1 "1a2"
print edU1 edD1 edSc edSculc
focused)");
}

TEST(WindowStory, aCoefficientEmptiedOnTheParametersPage)
{
    expectSameStory(R"(start
page 2
focused
key pages Tab
key edpJ1 Tab
key edpJ2 Tab
selection edB
key edB Backspace
print edB
selection edB
key edB Tab
key edKPD Delete
print edKPD
type edKPD "0.8"
print edKPD
key edKPD Tab
key edKc Tab
key edKm Tab
type edF "60"
print edF
click edpJ2
key edpJ2 Backspace
key edpJ2 Backspace
key edpJ2 Backspace
print edpJ2
click rbAluminium
print rbCuprum rbAluminium edpJ1 edpJ2
focused
key rbAluminium Tab
focused
key pages shift+Tab
focused
key rbAluminium ctrl+Tab
focused
key edSe4enie ctrl+shift+Tab
focused
page 1
print edI1 edw1 edS1 eddd1 lbCulcPower edSculc eds2_1
page 2
click edB
type edB ","
print edB
page 1)");
}

TEST(WindowStory, aWireConvertedByEnterAndByTab)
{
    expectSameStory(R"(start
page 3
key pages Tab
style edSe4enie edDiametr edDlina edMassa edSoprotivlenie
type edSe4enie "0.5"
key edSe4enie Enter
print edSe4enie edDiametr edDlina edMassa edSoprotivlenie
key edSe4enie Tab
style edSe4enie edDiametr edDlina edMassa edSoprotivlenie
selection edDiametr
type edDiametr "1"
key edDiametr Tab
print edSe4enie edDiametr edDlina edMassa edSoprotivlenie
type edDlina "25"
key edDlina Enter
print edSe4enie edDiametr edDlina edMassa edSoprotivlenie
key edDlina Tab
key edMassa Tab
key edSoprotivlenie Tab
focused
key Button1 Tab
focused
click edMassa
type edMassa "x"
key edMassa Backspace
print edMassa
click Button1
print edSe4enie edDiametr edDlina edMassa edSoprotivlenie
style edSe4enie edDiametr edDlina edMassa edSoprotivlenie
focused)");
}

} // namespace
} // namespace toroid::testing
