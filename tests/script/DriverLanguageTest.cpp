// The scenario language: what a script prints, and which lines end the run with status 2.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/toroid-script/ScriptDriver.h"

namespace toroid {
namespace {

struct Outcome {
    std::string out;
    int status;
    bool reported; // a line of the error stream names the failing line
};

Outcome runScript(const std::string &script)
{
    std::ostringstream out, err;
    ScriptDriver driver(out);
    std::istringstream in(script);
    const int status = driver.runAll(in, err);
    return {out.str(), status, err.str().starts_with("toroid-script: line ")};
}

TEST(DriverLanguage, LinesThatCannotBeCarriedOutEndTheRun)
{
    const char *const scripts[] = {
        "start\nstart\n",                      // once only
        "start\npage 2\ntype edF \"5\x7f\"\n", // the delete character is a control character
        "start\nselect edU1 2 2\n",            // beyond the three characters of "220"
        "start\npaste edF \"5\"\n",            // edF is on the second page
        "print edU1\n",                        // before start
        "start\nkey edU1 ctrl+Home\n",         // no such chord
    };
    for (const char *script : scripts) {
        const Outcome outcome = runScript(script);
        EXPECT_EQ(outcome.status, 2) << script;
        EXPECT_TRUE(outcome.reported) << script;
    }
}

TEST(DriverLanguage, ReadsWindowsLineEndsAndEscapesItsOutput)
{
    const Outcome outcome =
        runScript("start\r\nset edSculc \"a\\\\b\\\"c\"\r\nprint edSculc\r\nselect edU1 1 2\r\n"
                  "selection edU1\r\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "edSculc \"a\\\\b\\\"c\"\nedU1 1 2\n");
}

// A key goes to its field as a person's would: the field takes the focus first.
TEST(DriverLanguage, KeyGivesTheFieldTheFocusFirst)
{
    const Outcome outcome =
        runScript("start\nkey edU1 Home\nfocused\npage 3\nkey edMassa Right\nstyle edMassa\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "focused edU1\nedMassa green plain\n");
}

} // namespace
} // namespace toroid
