#include <ostream>

#include "cli/commands.h"
#include "cli/verb_options.h"

namespace zrk::cli {

// A build without the windows has no Qt to paint a PDF with.
VerbWork printCommand(CLI::App& app) {
    declarePrintOptions(app);
    return [](std::ostream&, std::ostream& err) {
        err << "zrk: printing needs the build with windows (ZRK_WINDOWS=ON)\n";
        return 1;
    };
}

} // namespace zrk::cli
