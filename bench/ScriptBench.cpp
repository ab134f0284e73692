// The same cascades driven through toroid-script as whole processes, so that starting the
// process, parsing the commands and printing are counted too.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char **environ;

namespace toroid::bench {
namespace {

constexpr int kKeystrokes = 10000;

// The scenario lines of the full design, as bench/full-design.script holds them.
const std::string &designLines()
{
    static const std::string lines = [] {
        std::ifstream file(TOROID_DESIGN_SCRIPT);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }();
    return lines;
}

// A folder of its own for the generated scenarios, removed at exit.
const std::filesystem::path &scenarioFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "toroid-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(scenarioFolder()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::filesystem::path writeScenario(const std::string &name, const std::string &text)
{
    std::filesystem::path path = scenarioFolder() / (name + ".script");
    std::ofstream(path) << text;
    return path;
}

// Runs the driver on the scenario with its output thrown away; false when it failed.
bool runDriver(const std::filesystem::path &scenario)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string driver = TOROID_SCRIPT_PATH;
    const std::string file = scenario.string();
    char *argv[] = {const_cast<char *>(driver.c_str()), const_cast<char *>(file.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, driver.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `setup` once, then `count` times the lines `step(i)` gives.
template <class Step> std::string scenario(const std::string &setup, int count, Step step)
{
    std::ostringstream text;
    text << designLines() << setup;
    for (int i = 0; i < count; ++i)
        text << step(i);
    return text.str();
}

void runScenario(benchmark::State &state, const std::string &name, const std::string &text, int inputs)
{
    const std::filesystem::path path = writeScenario(name, text);
    for (auto _ : state) {
        if (!runDriver(path)) {
            state.SkipWithError("toroid-script failed");
            return;
        }
    }
    if (inputs > 0) {
        // Seconds per input, the start and the design typed in included.
        state.counters["per_input"] = benchmark::Counter(
            inputs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

// The process with the design typed in and nothing more: what every run below pays first.
void BM_ScriptDesignOnly(benchmark::State &state) { runScenario(state, "design", designLines(), 0); }
BENCHMARK(BM_ScriptDesignOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

// The height's last digit typed over, 2 and 3 in turn.
void BM_ScriptCoreHeightKeystrokes(benchmark::State &state)
{
    const std::string text = scenario("focus edH\n", kKeystrokes,
        [](int i) { return std::string("select edH 1 1\ntype edH \"") + (i % 2 ? '3' : '2') + "\"\n"; });
    runScenario(state, "core-height", text, kKeystrokes);
}
BENCHMARK(BM_ScriptCoreHeightKeystrokes)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ScriptSecondaryCurrentKeystrokes(benchmark::State &state)
{
    const std::string text = scenario("focus edI2_1\n", kKeystrokes,
        [](int i) { return std::string("selectall edI2_1\ntype edI2_1 \"") + (i % 2 ? '2' : '3') + "\"\n"; });
    runScenario(state, "secondary-current", text, kKeystrokes);
}
BENCHMARK(BM_ScriptSecondaryCurrentKeystrokes)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ScriptCoefficientKeystrokes(benchmark::State &state)
{
    const std::string text = scenario("page 2\nfocus edB\n", kKeystrokes,
        [](int i) { return std::string("select edB 2 1\ntype edB \"") + (i % 2 ? '2' : '3') + "\"\n"; });
    runScenario(state, "coefficient", text, kKeystrokes);
}
BENCHMARK(BM_ScriptCoefficientKeystrokes)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ScriptPageSwitches(benchmark::State &state)
{
    const std::string text = scenario("", kKeystrokes, [](int i) { return i % 2 ? "page 1\n" : "page 2\n"; });
    runScenario(state, "page-switch", text, kKeystrokes);
}
BENCHMARK(BM_ScriptPageSwitches)->UseRealTime()->Unit(benchmark::kMillisecond);

// A digit and Enter in the wire section, 10,000 keystrokes in all.
void BM_ScriptWireEnterKeystrokes(benchmark::State &state)
{
    const std::string setup = "page 3\ntype edSe4enie \"1,5\"\nkey edSe4enie Enter\n"
                              "type edDlina \"10\"\nkey edDlina Enter\nfocus edSe4enie\n";
    const std::string text = scenario(setup, kKeystrokes / 2, [](int i) {
        return std::string("select edSe4enie 2 1\ntype edSe4enie \"") + (i % 2 ? '5' : '6') +
            "\"\nkey edSe4enie Enter\n";
    });
    runScenario(state, "wire-enter", text, kKeystrokes);
}
BENCHMARK(BM_ScriptWireEnterKeystrokes)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace toroid::bench
