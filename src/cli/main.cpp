#include <cstdio>
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
    const int status =
        zrk::cli::runCommandLine(zrk::cli::Arguments(argv + 1, argv + argc), std::cout, std::cerr);
    // The last of the output is written only here, when the stream is closed: a failure then is
    // a failure of the command, as for any tool whose output goes to a full disk.
    std::cout.flush();
    if (!std::cout || std::fclose(stdout) != 0) {
        if (status == 0) std::cerr << "zrk: cannot write the output\n";
        return 1;
    }
    return status;
}
