#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace zrk::cli {

using Arguments = std::vector<std::string>;

// The work of a verb once its command line has been read: standard output and error in, the exit
// status out.
using VerbWork = std::function<int(std::ostream& out, std::ostream& err)>;

// Declares a verb's arguments and options on the parser (each with a sentence for the help, the
// manual page and the completions) and returns the work that runs on what the parser read.
using DefineVerb = VerbWork (*)(CLI::App& app);

struct Verb {
    const char* name;
    // One line for "zrk --help" and the manual page.
    const char* summary;
    const char* usage;
    DefineVerb define;
    // What the verb prints, for the help and the manual page, where the summary does not say it.
    const char* about = nullptr;
};

// Every verb, in the order the usage text lists them.
const std::vector<Verb>& verbs();

// The version zrk --version prints.
extern const char* const kVersion;

// Runs the command line: the verb and its arguments. "zrk --help" and "zrk VERB --help" print
// the help on standard output and exit 0; "zrk --version" and "zrk VERB --version" print the
// version.
int runCommandLine(const Arguments& args, std::ostream& out, std::ostream& err);

// A command line the verb cannot take: the problem, then the verb's usage, on err; returns 1.
int usageError(std::ostream& err, const char* verbName, const std::string& problem = {});

VerbWork perftCommand(CLI::App& app);
VerbWork movesCommand(CLI::App& app);
VerbWork compressCommand(CLI::App& app);
VerbWork importCommand(CLI::App& app);
VerbWork listCommand(CLI::App& app);
VerbWork checkCommand(CLI::App& app);
VerbWork exportCommand(CLI::App& app);
VerbWork fenCommand(CLI::App& app);
VerbWork libraryCommand(CLI::App& app);
VerbWork detailsCommand(CLI::App& app);
VerbWork mymoveCommand(CLI::App& app);
VerbWork mergeCommand(CLI::App& app);
VerbWork analysisCommand(CLI::App& app);
VerbWork searchCommand(CLI::App& app);
VerbWork resultsCommand(CLI::App& app);
VerbWork summaryCommand(CLI::App& app);
VerbWork statsCommand(CLI::App& app);
VerbWork agesCommand(CLI::App& app);
VerbWork printCommand(CLI::App& app);
VerbWork geniusCommand(CLI::App& app);

} // namespace zrk::cli
