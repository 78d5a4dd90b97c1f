#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zrk::cli {

// One verb of the zrk command: its arguments after the verb, standard output and error.
// Returns the exit status.
using Arguments = std::vector<std::string>;
using Command = int (*)(const Arguments& args, std::ostream& out, std::ostream& err);

struct Verb {
    const char* name;
    const char* usage;
    Command run;
};

// Every verb, in the order the usage text lists them.
const std::vector<Verb>& verbs();

// The version zrk --version prints.
extern const char* const kVersion;

// Runs the command line: the verb and its arguments. "zrk --help" and "zrk VERB --help" print
// the usage on standard output and exit 0; "zrk --version" prints the version.
int runCommandLine(const Arguments& args, std::ostream& out, std::ostream& err);

// A command line the verb cannot take: the problem, then the verb's usage, on err; returns 1.
int usageError(std::ostream& err, const char* verbName, const std::string& problem = {});

int perftCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int movesCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int compressCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int importCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int listCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int checkCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int exportCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int fenCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int libraryCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int detailsCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int mymoveCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int mergeCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int analysisCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int searchCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int resultsCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int summaryCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int statsCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int agesCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int printCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int geniusCommand(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace zrk::cli
