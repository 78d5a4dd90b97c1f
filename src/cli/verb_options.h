#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"

// The pieces every verb declares its command line with. The value names say what a value is, for
// the help and the completions alike: DIR is a directory, a name with a dot (FILE.pgn, OUT.zrk)
// a file of that extension, FILE or OUT any file.
namespace zrk::cli {

// Only the given words, each of which the completions offer.
CLI::Validator oneOf(std::vector<std::string> words, std::string what);

// A whole number from min to max; otherwise the message.
CLI::Validator wholeNumber(long min, long max, std::string message);

// The words the completions offer for the option, empty when it takes any value.
std::vector<std::string> choicesOf(CLI::Option& option);

// A FEN typed without quotes arrives as up to six words; glues the words after --fen (or
// --fen=...) that belong to it into its one value. Nothing after "--" is touched.
void joinFenWords(Arguments& args);

// The command line of zrk print, the same in the builds with and without the windows.
struct PrintRequest {
    std::string path, pdf;
    bool diagram = false;
};
std::shared_ptr<PrintRequest> declarePrintOptions(CLI::App& app);

} // namespace zrk::cli
