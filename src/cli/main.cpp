#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
    return zrk::cli::runCommandLine(zrk::cli::Arguments(argv + 1, argv + argc), std::cout, std::cerr);
}
