#include <fstream>
#include <iostream>

#include "tools/toroid-script/ScriptDriver.h"

int main(int argc, char **argv)
{
    if (argc > 2) {
        std::cerr << "usage: toroid-script [FILE]\n";
        return 2;
    }
    toroid::ScriptDriver driver(std::cout);
    if (argc == 2) {
        std::ifstream file(argv[1]);
        if (!file) {
            std::cerr << "toroid-script: cannot open " << argv[1] << '\n';
            return 2;
        }
        return driver.runAll(file, std::cerr);
    }
    return driver.runAll(std::cin, std::cerr);
}
