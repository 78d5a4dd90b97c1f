#include "cli/verb_docs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "cli/verb_options.h"

namespace zrk::cli {

namespace {

void prepare(CLI::App& app) {
    // An option given twice takes its last value, as the verbs have always done.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.set_help_flag("-h,--help", "Prints this help and exits.");
    app.set_version_flag("--version", std::string("zrk ") + kVersion,
                         "Prints the version of zrk and exits.");
}

std::string valueName(const CLI::Option& option) {
    const std::string name = option.get_type_name();
    return name.substr(0, name.find(':'));
}

OptionDoc describeOption(CLI::Option& option) {
    OptionDoc doc;
    doc.positional = option.get_lnames().empty() && option.get_snames().empty();
    if (doc.positional) {
        doc.names = {option.get_name()};
        doc.value = option.get_name();
    } else {
        for (const std::string& name : option.get_snames()) doc.names.push_back("-" + name);
        for (const std::string& name : option.get_lnames()) doc.names.push_back("--" + name);
        if (option.get_type_size() != 0) doc.value = valueName(option);
    }
    doc.description = option.get_description();
    doc.defaultText = option.get_default_str();
    // A flag is off unless given; help and version only act.
    if (!doc.positional && doc.value.empty() && !isHelpOrVersion(doc)) doc.defaultText = "off";
    doc.choices = choicesOf(option);
    doc.required = option.get_required();
    doc.repeated = doc.positional && option.get_items_expected_max() > 1;
    return doc;
}

// The usage line of a command of a verb, read off its options.
std::string commandUsage(const std::string& prefix, const CommandDoc& command) {
    std::string text = prefix + " " + command.name;
    for (const OptionDoc& option : command.options) {
        if (isHelpOrVersion(option)) continue;
        std::string word = option.positional ? option.value : option.names.back();
        if (!option.positional && !option.value.empty()) word += " " + option.value;
        if (option.repeated) word += " ...";
        text += " " + (option.required ? word : "[" + word + "]");
    }
    return text;
}

CommandDoc describe(CLI::App& app, const std::string& name, const std::string& usage) {
    CommandDoc doc;
    doc.name = name;
    doc.summary = app.get_description();
    doc.usage = usage;
    std::vector<OptionDoc> options;
    for (CLI::Option* option : app.get_options()) {
        OptionDoc described = describeOption(*option);
        (described.positional ? doc.options : options).push_back(described);
    }
    // Help and version last, as every verb has them.
    std::stable_partition(options.begin(), options.end(),
                          [](const OptionDoc& o) { return !isHelpOrVersion(o); });
    doc.options.insert(doc.options.end(), options.begin(), options.end());
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        CommandDoc command = describe(*sub, sub->get_name(), "");
        command.usage = commandUsage("zrk " + name, command);
        doc.commands.push_back(command);
    }
    return doc;
}

// The description of an option with its choices and default, as sentences.
std::string fullDescription(const OptionDoc& option) {
    std::string text = option.description;
    if (!option.choices.empty()) {
        text += " One of: ";
        for (size_t i = 0; i < option.choices.size(); ++i)
            text += (i ? ", " : "") + option.choices[i];
        text += ".";
    }
    if (!option.defaultText.empty()) text += " Default: " + option.defaultText + ".";
    return text;
}

std::string leftColumn(const OptionDoc& option) {
    std::string text;
    for (const std::string& name : option.names) text += (text.empty() ? "" : ", ") + name;
    if (!option.positional && !option.value.empty()) text += " " + option.value;
    if (option.repeated) text += " ...";
    return text;
}

// Words of text after the left column, wrapped before the 100th column.
void helpEntry(std::ostream& out, size_t indent, const std::string& left, const std::string& text) {
    constexpr size_t kColumn = 26, kWidth = 99;
    const size_t start = indent + kColumn;
    std::string line = std::string(indent, ' ') + left;
    if (line.size() + 2 > start) {
        out << line << '\n';
        line.clear();
    }
    line.resize(start, ' ');
    std::istringstream words(text);
    bool first = true;
    for (std::string word; words >> word;) {
        if (!first && line.size() + 1 + word.size() > kWidth) {
            out << line << '\n';
            line = std::string(start, ' ');
            first = true;
        }
        line += (first ? "" : " ") + word;
        first = false;
    }
    out << line << '\n';
}

// Text as lines that start at the indent and end before the 100th column.
void paragraph(std::ostream& out, size_t indent, const std::string& text) {
    constexpr size_t kWidth = 99;
    std::string line(indent, ' ');
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (line.size() > indent && line.size() + 1 + word.size() > kWidth) {
            out << line << '\n';
            line.assign(indent, ' ');
        }
        line += (line.size() > indent ? " " : "") + word;
    }
    out << line << '\n';
}

void optionsHelp(std::ostream& out, size_t indent, const std::vector<OptionDoc>& options) {
    for (const OptionDoc& option : options)
        helpEntry(out, indent, leftColumn(option), fullDescription(option));
}

// Text for the manual page: backslashes and dashes escaped, no line that starts as a request.
std::string roff(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\e";
        else if (c == '-')
            escaped += "\\-";
        else
            escaped += c;
    }
    if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) escaped = "\\&" + escaped;
    return escaped;
}

std::string roffOption(const OptionDoc& option) {
    std::string text;
    for (const std::string& name : option.names)
        text += (text.empty() ? "" : ", ") + std::string(option.positional ? "\\fI" : "\\fB") +
                roff(name) + "\\fR";
    if (!option.positional && !option.value.empty()) text += " \\fI" + roff(option.value) + "\\fR";
    if (option.repeated) text += " ...";
    return text;
}

void manOptions(std::ostream& out, const std::vector<OptionDoc>& options) {
    for (const OptionDoc& option : options) {
        if (isHelpOrVersion(option)) continue;
        out << ".TP\n" << roffOption(option) << '\n' << roff(fullDescription(option)) << '\n';
    }
}

// A glob that takes the extension in any case: "*.[zZ][rR][kK]", and "*.[pP][gG][nN]*" for PGN.
std::string extensionGlob(const std::string& extension) {
    std::string glob = "*.";
    for (char c : extension) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        glob += lower == upper ? std::string(1, c) : std::string{'[', lower, upper, ']'};
    }
    // PGN files come compressed too (club.pgn.gz, club.pgn.xz).
    if (extension == "pgn") glob += '*';
    return glob;
}

enum class ValueKind { Nothing, Choice, Directory, File };

ValueKind kindOf(const OptionDoc& option, std::string& extension) {
    extension.clear();
    if (!option.choices.empty()) return ValueKind::Choice;
    const std::string& value = option.value;
    if (value.ends_with("DIR")) return ValueKind::Directory;
    if (const size_t dot = value.rfind('.'); dot != std::string::npos) {
        extension = value.substr(dot + 1);
        return ValueKind::File;
    }
    if (value.find("FILE") != std::string::npos || value == "OUT") return ValueKind::File;
    return ValueKind::Nothing;
}

std::string bashValue(const OptionDoc& option) {
    std::string extension;
    switch (kindOf(option, extension)) {
    case ValueKind::Choice: {
        std::string words;
        for (const std::string& c : option.choices) words += (words.empty() ? "" : " ") + c;
        return "COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\"))";
    }
    case ValueKind::Directory:
        return "_zrk_dirs";
    case ValueKind::File:
        return extension.empty() ? "_zrk_files" : "_zrk_files '" + extensionGlob(extension) + "'";
    case ValueKind::Nothing:
        break;
    }
    return ":";
}

// What the help shows of every verb.
std::vector<CommandDoc> allVerbs() {
    std::vector<CommandDoc> docs;
    for (const Verb& verb : verbs()) docs.push_back(describeVerb(verb));
    return docs;
}

void bashCommand(std::ostream& out, const std::string& pattern, const CommandDoc& command) {
    std::vector<const OptionDoc*> positionals, valued;
    std::string names;
    for (const OptionDoc& option : command.options) {
        if (option.positional) {
            positionals.push_back(&option);
            continue;
        }
        for (const std::string& name : option.names) names += (names.empty() ? "" : " ") + name;
        if (!option.value.empty()) valued.push_back(&option);
    }
    out << "    " << pattern << ")\n";
    out << "        if [ -z \"$dashes\" ]; then\n";
    if (!valued.empty()) {
        out << "            case \"$prev\" in\n";
        for (const OptionDoc* option : valued)
            out << "                " << option->names.back() << ") " << bashValue(*option)
                << "; return ;;\n";
        out << "            esac\n";
    }
    out << "            if [[ \"$cur\" == -* ]]; then\n"
        << "                COMPREPLY=($(compgen -W \"" << names << "\" -- \"$cur\")); return\n"
        << "            fi\n"
        << "        fi\n";
    if (!positionals.empty()) {
        out << "        case $n in\n";
        for (size_t i = 0; i < positionals.size(); ++i) {
            const bool last = i + 1 == positionals.size();
            out << "            " << (last && positionals[i]->repeated ? "*" : std::to_string(i))
                << ") " << bashValue(*positionals[i]) << " ;;\n";
        }
        out << "        esac ;;\n";
    } else {
        out << "        ;;\n";
    }
}

void bashValued(std::ostream& out, const std::string& pattern, const CommandDoc& command) {
    std::string names;
    for (const OptionDoc& option : command.options)
        if (!option.positional && !option.value.empty())
            for (const std::string& name : option.names) names += " " + name;
    out << "    " << pattern << ") valued=\"" << names << " \" ;;\n";
}

// Text inside a single-quoted zsh word, with a backslash before each of the characters that
// would end its part of an _arguments spec: "[]" in an explanation, ":" in a message.
std::string zshQuoted(const std::string& text, const char* special = "") {
    std::string quoted;
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else if (std::strchr(special, c))
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted;
}

// The first sentence of a description, for the short lines zsh shows.
std::string firstSentence(const std::string& text) {
    const size_t end = text.find(". ");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

std::string zshValue(const OptionDoc& option) {
    std::string extension;
    switch (kindOf(option, extension)) {
    case ValueKind::Choice: {
        std::string words;
        for (const std::string& c : option.choices) words += (words.empty() ? "" : " ") + c;
        return "(" + words + ")";
    }
    case ValueKind::Directory:
        return "_files -/";
    case ValueKind::File:
        return extension.empty() ? "_files" : "_files -g \"*.(#i)" + extension + "\"";
    case ValueKind::Nothing:
        break;
    }
    return " ";
}

void zshArguments(std::ostream& out, const std::string& indent, const CommandDoc& command) {
    out << indent << "_arguments -S";
    for (const OptionDoc& option : command.options) {
        const std::string description = zshQuoted(firstSentence(option.description), "[]");
        out << " \\\n" << indent << "    ";
        if (option.positional) {
            out << "'" << (option.repeated ? "*" : "") << ":" << zshQuoted(option.value, ":") << ":"
                << zshValue(option) << "'";
            continue;
        }
        std::string names;
        for (const std::string& name : option.names) names += (names.empty() ? "" : " ") + name;
        const std::string value =
            option.value.empty() ? "" : ":" + zshQuoted(option.value, ":") + ":" + zshValue(option);
        const std::string equals = option.value.empty() ? "" : "=";
        // An option given more than once (--set) may come again; the others are offered once.
        const std::string repeat = option.names.back() == "--set" ? "*" : "";
        if (option.names.size() == 1)
            out << "'" << repeat << option.names.front() << equals << "[" << description << "]"
                << value << "'";
        else
            out << "'(" << names << ")'{" <<
                [&] {
                    std::string list;
                    for (const std::string& name : option.names)
                        list += (list.empty() ? "" : ",") + name + equals;
                    return list;
                }()
                << "}'[" << description << "]" << value << "'";
    }
    out << '\n';
}

void zshCommands(std::ostream& out, const std::string& indent, const std::string& what,
                 const std::vector<CommandDoc>& commands) {
    out << indent << "local -a commands\n" << indent << "commands=(\n";
    for (const CommandDoc& command : commands)
        out << indent << "    '" << zshQuoted(command.name, ":") << ":"
            << zshQuoted(firstSentence(command.summary)) << "'\n";
    out << indent << ")\n" << indent << "_describe -t commands '" << what << "' commands\n";
}

} // namespace

bool isHelpOrVersion(const OptionDoc& option) {
    return !option.positional &&
           (option.names.back() == "--help" || option.names.back() == "--version");
}

std::unique_ptr<CLI::App> verbParser(const Verb& verb, VerbWork& work) {
    auto app = std::make_unique<CLI::App>(verb.summary, std::string("zrk ") + verb.name);
    prepare(*app);
    work = verb.define(*app);
    for (CLI::App* sub : app->get_subcommands([](CLI::App*) { return true; })) prepare(*sub);
    return app;
}

CommandDoc describeVerb(const Verb& verb) {
    VerbWork work;
    const std::unique_ptr<CLI::App> app = verbParser(verb, work);
    return describe(*app, verb.name, verb.usage);
}

std::string overallHelp() {
    std::ostringstream out;
    out << "usage: zrk VERB [ARGUMENTS] | zrk --help | zrk VERB --help | zrk --version\n\n"
        << "Batch work on ZRK Chess game files and PGN files. The verbs:\n";
    for (const Verb& verb : verbs()) helpEntry(out, 2, verb.name, verb.summary);
    out << "\n\"zrk VERB --help\" describes the arguments and options of a verb. \"--\" ends the "
           "options:\nwhat follows it are arguments, even when they start with a dash.\n";
    return out.str();
}

std::string verbHelp(const Verb& verb) {
    const CommandDoc doc = describeVerb(verb);
    std::ostringstream out;
    out << "usage: " << verb.usage << "\n\n";
    paragraph(out, 0, doc.summary);
    if (verb.about) {
        out << '\n';
        paragraph(out, 0, verb.about);
    }
    std::vector<OptionDoc> arguments, options;
    for (const OptionDoc& option : doc.options)
        (option.positional ? arguments : options).push_back(option);
    if (!arguments.empty()) {
        out << "\nArguments:\n";
        optionsHelp(out, 2, arguments);
    }
    if (!doc.commands.empty()) {
        out << "\nCommands:\n";
        for (const CommandDoc& command : doc.commands) {
            if (&command != &doc.commands.front()) out << '\n';
            out << "  " << command.usage << '\n';
            paragraph(out, 4, command.summary);
            std::vector<OptionDoc> own;
            for (const OptionDoc& option : command.options)
                if (!isHelpOrVersion(option)) own.push_back(option);
            optionsHelp(out, 4, own);
        }
    }
    out << "\nOptions:\n";
    optionsHelp(out, 2, options);
    out << "\n\"--\" ends the options: what follows it are arguments, even when they start with a "
           "dash.\nAn option's value may follow it as the next argument or after \"=\" "
           "(--opt=value).\n";
    return out.str();
}

std::string manPage() {
    std::ostringstream out;
    out << ".\\\" Made from the verb table of zrk when it is built; do not edit.\n"
        << ".TH ZRK 1 \"\" \"ZRK Chess " << kVersion << "\" \"User Commands\"\n"
        << ".SH NAME\nzrk \\- batch work on ZRK Chess game files and PGN files\n"
        << ".SH SYNOPSIS\n.B zrk\n.I VERB\n[\\fIARGUMENTS\\fR]\n.br\n.B zrk \\-\\-help\n|\n"
        << ".B zrk\n.I VERB\n.B \\-\\-help\n|\n.B zrk \\-\\-version\n"
        << ".SH DESCRIPTION\n.B zrk\ndoes from the command line what ZRK Chess does in its window: "
           "it lists and imports PGN files, checks and exports game files, and answers questions "
           "about positions and collections.\nText goes to standard output in UTF\\-8; messages go "
           "to standard error.\n.PP\nAn option's value follows it as the next argument or after "
           "an equals sign (\\fB\\-\\-layout=html\\fR). \\fB\\-\\-\\fR ends the options: what "
           "follows it are arguments, even when they start with a dash. A FEN may be given as one "
           "argument in quotes or as its separate words.\n"
        << ".SH VERBS\n";
    const std::vector<CommandDoc> all = allVerbs();
    for (const CommandDoc& verb : all) {
        out << ".SS " << verb.name << "\n.B " << roff(verb.usage) << "\n.PP\n"
            << roff(verb.summary) << '\n';
        if (const char* about = verbs()[static_cast<size_t>(&verb - all.data())].about)
            out << ".PP\n" << roff(about) << '\n';
        manOptions(out, verb.options);
        for (const CommandDoc& command : verb.commands) {
            out << ".TP\n.B " << roff(command.usage) << '\n' << roff(command.summary) << '\n';
            out << ".RS\n";
            manOptions(out, command.options);
            out << ".RE\n";
        }
    }
    out << ".SH OPTIONS\nEvery verb takes these.\n.TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
           "Prints the verb's help: its usage and a sentence for each argument and option.\n"
           ".TP\n\\fB\\-\\-version\\fR\nPrints the version of zrk.\n"
        << ".SH EXIT STATUS\n0 when the work was done in full; 1 for a command line a verb "
           "cannot take (the problem and the verb's usage go to standard error), a file or folder "
           "that cannot be used, a file without games, output that cannot be written, or an "
           "import in which a game stopped early; 2 for an internal error.\n"
        << ".SH FILES\nPGN files may have any line ends, byte\\-order marks, UTF\\-8 or "
           "Windows\\-1252 text (decided for each game) or UTF\\-16 text.\n"
        << ".SH SEE ALSO\n.BR zrkchess (1)\n";
    return out.str();
}

std::string bashCompletion() {
    const std::vector<CommandDoc> all = allVerbs();
    std::ostringstream out;
    std::string verbNames;
    for (const CommandDoc& verb : all) verbNames += verb.name + " ";
    out << "# Bash completion for zrk, made from its verb table when zrk is built; do not edit.\n"
        << "_zrk_files() {\n"
        << "    local IFS=$'\\n'\n"
        << "    compopt -o filenames 2>/dev/null\n"
        << "    if [ -n \"$1\" ]; then\n"
        << "        COMPREPLY=($(compgen -f -X \"!$1\" -- \"$cur\") $(compgen -d -- \"$cur\"))\n"
        << "    else\n"
        << "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        << "    fi\n"
        << "}\n"
        << "_zrk_dirs() {\n"
        << "    local IFS=$'\\n'\n"
        << "    compopt -o filenames 2>/dev/null\n"
        << "    COMPREPLY=($(compgen -d -- \"$cur\"))\n"
        << "}\n"
        << "_zrk() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    local cword=$COMP_CWORD\n"
        << "    COMPREPLY=()\n"
        << "    # --opt=value arrives as three words: the option, \"=\" and the value.\n"
        << "    if [ \"$cur\" = \"=\" ]; then\n"
        << "        cur=\n"
        << "    elif [ \"$prev\" = \"=\" ] && [ \"$cword\" -ge 2 ]; then\n"
        << "        prev=${COMP_WORDS[cword-2]}\n"
        << "    fi\n"
        << "    if [ \"$cword\" -eq 1 ]; then\n"
        << "        COMPREPLY=($(compgen -W \"" << verbNames << "--help --version\" -- \"$cur\"))\n"
        << "        return\n"
        << "    fi\n"
        << "    local command=${COMP_WORDS[1]} first=2\n"
        << "    case \"$command\" in\n";
    for (const CommandDoc& verb : all) {
        if (verb.commands.empty()) continue;
        std::string names;
        for (const CommandDoc& command : verb.commands) names += command.name + " ";
        out << "    " << verb.name << ")\n"
            << "        if [ \"$cword\" -eq 2 ]; then\n"
            << "            COMPREPLY=($(compgen -W \"" << names
            << "--help --version\" -- \"$cur\"))\n"
            << "            return\n"
            << "        fi\n"
            << "        command=\"$command ${COMP_WORDS[2]}\"; first=3 ;;\n";
    }
    out << "    esac\n"
        << "    local valued=\n"
        << "    case \"$command\" in\n";
    for (const CommandDoc& verb : all) {
        if (verb.commands.empty()) bashValued(out, verb.name, verb);
        for (const CommandDoc& command : verb.commands)
            bashValued(out, "\"" + verb.name + " " + command.name + "\"", command);
    }
    out << "    esac\n"
        << "    # The arguments before the word completed: none after \"--\", no option's value.\n"
        << "    local i=$first n=0 dashes= word\n"
        << "    while [ \"$i\" -lt \"$cword\" ]; do\n"
        << "        word=${COMP_WORDS[i]}\n"
        << "        if [ -n \"$dashes\" ]; then\n"
        << "            n=$((n + 1))\n"
        << "        elif [ \"$word\" = \"--\" ]; then\n"
        << "            dashes=1\n"
        << "        elif [[ \"$word\" == -* ]]; then\n"
        << "            if [[ \"$valued\" == *\" $word \"* ]]; then\n"
        << "                i=$((i + 1))\n"
        << "                [ \"${COMP_WORDS[i]}\" = \"=\" ] && i=$((i + 1))\n"
        << "            fi\n"
        << "        elif [ \"$word\" != \"=\" ]; then\n"
        << "            n=$((n + 1))\n"
        << "        fi\n"
        << "        i=$((i + 1))\n"
        << "    done\n"
        << "    case \"$command\" in\n";
    for (const CommandDoc& verb : all) {
        if (verb.commands.empty()) bashCommand(out, verb.name, verb);
        for (const CommandDoc& command : verb.commands)
            bashCommand(out, "\"" + verb.name + " " + command.name + "\"", command);
    }
    out << "    esac\n"
        << "}\n"
        << "complete -F _zrk zrk\n";
    return out.str();
}

std::string zshCompletion() {
    const std::vector<CommandDoc> all = allVerbs();
    std::ostringstream out;
    out << "#compdef zrk\n"
        << "# Zsh completion for zrk, made from its verb table when zrk is built; do not edit.\n"
        << "_zrk() {\n"
        << "    if (( CURRENT == 2 )); then\n";
    zshCommands(out, "        ", "zrk verb", all);
    out << "        return\n"
        << "    fi\n"
        << "    local verb=$words[2]\n"
        << "    shift words\n"
        << "    (( CURRENT-- ))\n"
        << "    case $verb in\n";
    for (const CommandDoc& verb : all) {
        out << "    " << verb.name << ")\n";
        if (verb.commands.empty()) {
            zshArguments(out, "        ", verb);
        } else {
            out << "        if (( CURRENT == 2 )); then\n";
            zshCommands(out, "            ", verb.name + " command", verb.commands);
            out << "            return\n"
                << "        fi\n"
                << "        local command=$words[2]\n"
                << "        shift words\n"
                << "        (( CURRENT-- ))\n"
                << "        case $command in\n";
            for (const CommandDoc& command : verb.commands) {
                out << "        " << command.name << ")\n";
                zshArguments(out, "            ", command);
                out << "            ;;\n";
            }
            out << "        esac\n";
        }
        out << "        ;;\n";
    }
    out << "    esac\n"
        << "}\n"
        << "_zrk \"$@\"\n";
    return out.str();
}

} // namespace zrk::cli
