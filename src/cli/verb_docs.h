#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"

// The parser of each verb, and what is written from it: the help of "zrk --help" and
// "zrk VERB --help", the manual page and the shell completions. All of them are read off the
// parser the verb declares, so none can name an option the verb does not take, or miss one.
namespace zrk::cli {

// The parser of the verb, its --help and --version included; the verb's work in work.
std::unique_ptr<CLI::App> verbParser(const Verb& verb, VerbWork& work);

// An argument or option as the help shows it.
struct OptionDoc {
    std::vector<std::string> names; // "--layout"; for an argument, its value name
    std::string value;              // LAYOUT, FILE.zrk, DIR; empty for a flag
    std::string description;
    std::string defaultText;
    std::vector<std::string> choices;
    bool positional = false;
    bool required = false;
    bool repeated = false; // an argument that takes any number of words
};

// --help and --version, which every verb and command has.
bool isHelpOrVersion(const OptionDoc& option);

struct CommandDoc {
    std::string name; // "export", or "create" for a command of a verb
    std::string summary;
    std::string usage;
    std::vector<OptionDoc> options; // the arguments first, then the options
    std::vector<CommandDoc> commands;
};

CommandDoc describeVerb(const Verb& verb);

std::string overallHelp();
std::string verbHelp(const Verb& verb);
std::string manPage();
std::string bashCompletion();
std::string zshCompletion();

} // namespace zrk::cli
