// The examples of the README and of the driver's guide are run as they stand: each scenario
// block must print exactly the output block that follows it. A scenario block is fenced as
// `toroid-script`, or as `sh` holding the driver with its commands in a here-document; its
// output block is the next fenced block, fenced as `text`.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/toroid-script/ScriptDriver.h"

namespace toroid::testing {
namespace {

const std::filesystem::path sourceDir = TOROID_SOURCE_DIR;

struct Block {
    int line; // of the opening fence, 1-based
    std::string info;
    std::string body;
};

std::vector<Block> fencedBlocks(const std::filesystem::path &file)
{
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read " << file;
    std::vector<Block> blocks;
    std::string line;
    bool inside = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.starts_with("```")) {
            if (inside)
                blocks.back().body += line + '\n';
            continue;
        }
        if (inside)
            inside = false;
        else {
            blocks.push_back({number, line.substr(3), {}});
            inside = true;
        }
    }
    EXPECT_FALSE(inside) << file << ": a fenced block is not closed";
    return blocks;
}

// The commands of a scenario block; false when the block is no scenario.
bool scenarioOf(const Block &block, std::string &commands)
{
    if (block.info == "toroid-script") {
        commands = block.body;
        return true;
    }
    if (block.info != "sh")
        return false;
    const std::string opening = "toroid-script <<'EOF'\n";
    const std::size_t start = block.body.find(opening);
    if (start == std::string::npos)
        return false;
    const std::size_t from = start + opening.size();
    const std::size_t end = block.body.find("\nEOF\n", from - 1);
    if (end == std::string::npos)
        return false;
    commands = block.body.substr(from, end + 1 - from);
    return true;
}

// Runs every example of the file and returns how many there were.
int runExamples(const std::filesystem::path &file)
{
    const std::vector<Block> blocks = fencedBlocks(file);
    int examples = 0;
    for (std::size_t at = 0; at < blocks.size(); ++at) {
        std::string commands;
        if (!scenarioOf(blocks[at], commands))
            continue;
        ++examples;
        SCOPED_TRACE(file.filename().string() + ":" + std::to_string(blocks[at].line));
        if (at + 1 == blocks.size() || blocks[at + 1].info != "text") {
            ADD_FAILURE() << "the example is not followed by an output block fenced as text";
            continue;
        }
        std::istringstream in(commands);
        std::ostringstream out;
        std::ostringstream errors;
        ScriptDriver driver(out);
        EXPECT_EQ(driver.runAll(in, errors), 0) << errors.str();
        EXPECT_EQ(out.str(), blocks[at + 1].body);
    }
    return examples;
}

TEST(DocExamples, readmeScenarioPrintsWhatItShows) { EXPECT_GE(runExamples(sourceDir / "README.md"), 1); }

TEST(DocExamples, driverGuideExamplesPrintWhatTheyShow)
{
    EXPECT_GE(runExamples(sourceDir / "docs/toroid-script.md"), 5);
}

} // namespace
} // namespace toroid::testing
