#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/toroid-script/CommandLine.h"

int main(int argc, char **argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = toroid::runCommandLine(arguments, std::cin, std::cout, std::cerr);
    // Standard input reads through the C library, which keeps a failed read (from a folder,
    // say) to itself: the stream only sees the end.
    if (status == 0 && std::ferror(stdin)) {
        std::cerr << "toroid-script: standard input cannot be read\n";
        return 2;
    }
    return status;
}
