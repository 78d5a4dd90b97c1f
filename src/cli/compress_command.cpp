#include <ostream>

#include "cli/commands.h"
#include "cli/verb_options.h"
#include "platform/console_ui.h"
#include "record/compression.h"

namespace zrk::cli {

// zrk compress DIR: compresses the game files of DIR (not its subdirectories) in place and prints
// the report, one row a line with its cells separated by tabs: the heading row first, a row for
// every file, the total row last. A file that cannot be read or rewritten is left whole, named on
// standard error and marked "Failed"; the exit status is then 1.
static int compressDirectory(const std::string& directory, std::ostream& out, std::ostream& err) {
    const auto names = listGameFiles(directory);
    if (!names) {
        err << "zrk: cannot read the directory '" << directory << "'\n";
        return 1;
    }
    ConsoleUi ui(err);
    DirectoryCompression compression(ui);
    const CompressionReport report = compression.run(directory, *names);
    for (const CompressionRow& row : report.rows)
        out << row[0] << '\t' << row[1] << '\t' << row[2] << '\t' << row[3] << '\n';
    return report.failures == 0 ? 0 : 1;
}

VerbWork compressCommand(CLI::App& app) {
    auto directory = std::make_shared<std::string>();
    app.add_option("DIR", *directory, "The directory whose game files are compressed.")->required();
    return [directory](std::ostream& out, std::ostream& err) {
        return compressDirectory(*directory, out, err);
    };
}

} // namespace zrk::cli
