#pragma once

#include <sstream>
#include <string>

#include "cli/commands.h"

namespace zrk::cli {

// One run of the command line: its exit status and what it printed.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun run(const Arguments& args) {
    std::ostringstream out, err;
    const int status = runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace zrk::cli
