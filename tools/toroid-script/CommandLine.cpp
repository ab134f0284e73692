#include "tools/toroid-script/CommandLine.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tools/toroid-script/ScriptDriver.h"

namespace toroid {

namespace {

constexpr const char *kUsage = "usage: toroid-script [FILE]\n";

constexpr const char *kHelp =
    "usage: toroid-script [FILE]\n"
    "\n"
    "Drives the transformer calculator's form as a person drives its window, one command a\n"
    "line, read from FILE or from standard input, and prints what the person would see.\n"
    "Blank lines and lines starting with # are skipped. NAME is a component of the form\n"
    "(edD1, lbCulcPower, rbAluminium, Button1, ...); a text is in double quotes, UTF-8,\n"
    "with \\\" for a quote and \\\\ for a backslash. KEY is Enter, Backspace, Delete, Tab,\n"
    "Home, End, Left or Right, some with a shift+ or ctrl+ prefix (shift+Tab, ctrl+Tab).\n"
    "\n"
    "Commands:\n"
    "  start                     create the form and activate it; first and once\n"
    "  page N                    click the tab of page 1, 2 or 3\n"
    "  focus NAME                move the focus to NAME as the Tab key does\n"
    "  click NAME                a left mouse click on NAME\n"
    "  type NAME \"chars\"         type the characters into NAME, one keystroke each\n"
    "  key NAME KEY              one keystroke of a named key in NAME\n"
    "  select NAME START LENGTH  select LENGTH characters from position START\n"
    "  selectall NAME            select the whole text of NAME\n"
    "  paste NAME \"text\"         paste the text into NAME from the context menu\n"
    "  set NAME \"text\"           the program's own write of a text or a caption\n"
    "  print NAME...             the text, caption or check of each NAME\n"
    "  state NAME...             the value of each calculation variable\n"
    "  focused                   the component that holds the focus\n"
    "  style NAME...             the font colour and style of each NAME\n"
    "  selection NAME            the start and length of the selection in NAME\n"
    "  open \"PATH\"               open a design file as the menu's Open does\n"
    "  save \"PATH\"               save the design to PATH as the menu's Save As does\n"
    "\n"
    "Besides what these print, the output has a line for each beep, message box\n"
    "(message \"text\") and error report (error \"text\") as it happens.\n"
    "\n"
    "Options:\n"
    "  -h, --help                show this help and exit\n"
    "  -v, --version             show the version and exit\n"
    "\n"
    "Exit status: 0, or 2 when a command cannot be carried out (reported on standard\n"
    "error with its line) or FILE cannot be read.\n";

} // namespace

int runCommandLine(
    std::span<const std::string_view> arguments, std::istream &in, std::ostream &out, std::ostream &err)
{
    bool help = false;
    bool version = false;
    std::vector<std::string_view> files;
    for (const std::string_view argument : arguments) {
        if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "-v" || argument == "--version") {
            version = true;
        } else if (argument.starts_with('-')) {
            err << "toroid-script: unknown option " << argument << '\n' << kUsage;
            return 2;
        } else {
            files.push_back(argument);
        }
    }
    if (help) {
        out << kHelp;
        return 0;
    }
    // As the window prints its own: the program's name and the version.
    if (version) {
        out << "toroid-script " << TOROID_VERSION << '\n';
        return 0;
    }
    if (files.size() > 1) {
        err << "toroid-script: one FILE at most\n" << kUsage;
        return 2;
    }

    ScriptDriver driver(out);
    if (files.empty())
        return driver.runAll(in, err);

    const std::string path(files.front());
    std::ifstream file(path);
    if (!file) {
        err << "toroid-script: cannot open " << path << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    std::error_code status;
    if (std::filesystem::is_directory(path, status)) {
        err << "toroid-script: cannot read " << path << ": " << std::strerror(EISDIR) << '\n';
        return 2;
    }
    return driver.runAll(file, err);
}

} // namespace toroid
