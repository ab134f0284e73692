#pragma once

// The driver's command line: `toroid-script [FILE]`, or `--help`.

#include <iosfwd>
#include <span>
#include <string_view>

namespace toroid {

// Runs the driver as the command line asks, with the arguments after the program's name;
// `in` is read when no FILE is given. Returns the exit status: 0, or 2 after a usage error,
// an unreadable FILE or a script error, each reported on `err`.
int runCommandLine(
    std::span<const std::string_view> arguments, std::istream &in, std::ostream &out, std::ostream &err);

} // namespace toroid
