// The command line of every verb as one parser reads it: what each verb takes and refuses, values
// after "=" or as the next argument, "--" before arguments that start with a dash; and the help,
// the manual page and the completions, which are all read off that parser.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "cli/cli_run.h"
#include "cli/commands.h"
#include "cli/verb_docs.h"

namespace zrk::cli {
namespace {

namespace fs = std::filesystem;

const Verb& verbNamed(const std::string& name) {
    for (const Verb& verb : verbs())
        if (name == verb.name) return verb;
    throw std::runtime_error("no verb " + name);
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A collection in a directory of its own, the working directory while the test runs: a PGN file,
// a game file, a game file whose name starts with a dash, and a folder.
struct VerbParsing : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("zrk_cli_parser_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path before;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        before = fs::current_path();
        fs::current_path(dir);
        std::ofstream("games.pgn", std::ios::binary)
            << "[Event \"Open\"]\n[White \"Ames\"]\n[Black \"Bell\"]\n\n1. e4 c5 2. Nf3 *\n";
        ASSERT_EQ(run({"import", "games.pgn", "--into", "imported"}).status, 0);
        fs::copy_file("imported/0001.ZRK", "game.zrk");
        fs::copy_file("imported/0001.ZRK", "-dash.zrk");
    }
    void TearDown() override {
        fs::current_path(before);
        fs::remove_all(dir);
    }
};

// Each line is taken (exit 0, no usage) or refused with its problem named after the verb, then
// the verb's usage, exit 1 and nothing on standard output.
TEST_F(VerbParsing, EachVerbTakesItsLinesAndRefusesTheOthers) {
    struct Row {
        Arguments args;
        std::string problem; // empty: the line is taken
    };
    const std::vector<Row> rows = {
        {{"perft", "1"}, ""},
        {{"perft", "1", "--fen", "8/8/8/8/8/8/8/K1k5", "w", "-", "-"}, ""},
        {{"perft", "13"}, "DEPTH is a number from 0 to 12"},
        {{"perft", "-1"}, "DEPTH is a number from 0 to 12"},
        {{"perft", "1", "--fen"}, "--fen needs a value"},
        {{"perft", "1", "2"}, "unexpected argument '2'"},
        {{"moves", "e4", "e5"}, ""},
        {{"moves", "--depth", "2"}, "unknown option '--depth'"},
        {{"compress", "folder"}, ""},
        {{"compress"}, "DIR is required"},
        {{"list", "games.pgn"}, ""},
        {{"list"}, "FILE.pgn is required"},
        {{"list", "games.pgn", "more.pgn"}, "unexpected argument 'more.pgn'"},
        {{"import", "games.pgn", "--into=second", "--language", "E", "--games=1-1"}, ""},
        {{"import", "games.pgn", "--language", "X"}, "unknown language 'X'"},
        {{"import", "games.pgn", "--into"}, "--into needs a value"},
        {{"check", "game.zrk", "--rewrite=copy.zrk"}, ""},
        {{"check", "game.zrk", "--bogus"}, "unknown option '--bogus'"},
        {{"check", "game.zrk", "-x"}, "unknown option '-x'"},
        {{"check", "--rewrite", "copy.zrk"}, "FILE is required"},
        {{"export", "game.zrk", "--layout=html", "--comments", "--pairs", "3"}, ""},
        {{"export", "game.zrk", "--layout", "nonsense"}, "unknown layout 'nonsense'"},
        {{"export", "game.zrk", "--pairs=6"}, "--pairs takes 0 to 5"},
        {{"fen", "game.zrk", "--node=1"}, ""},
        {{"fen", "game.zrk", "--node", "first"}, "--node takes a move id"},
        {{"library", "create", "--depth=5", "--dir", "."}, ""},
        {{"library", "hits", "--fen", kStart}, ""},
        {{"library"}, "give one of the commands create, load, hits, tree or update"},
        {{"library", "frob"}, "unknown command 'frob'"},
        {{"library", "load", "--depth", "5"}, "unknown option '--depth'"},
        {{"library", "create", "--depth", "0"},
         "--depth takes a number of half-moves of 1 or more"},
        {{"library", "tree", "game.zrk", "--fen", kStart}, "FILE.zrk excludes --fen"},
        {{"library", "hits", "--fen", kStart, "--node", "1"}, "--node requires FILE.zrk"},
        {{"details", "game.zrk", "--set", "white=Smith", "--set=black=Jones"}, ""},
        {{"details", "game.zrk", "--set", "white"}, "--set takes FIELD=VALUE"},
        {{"mymove", "."}, ""},
        {{"mymove", ".", "folder"}, "unexpected argument 'folder'"},
        {{"merge", "game.zrk", "game.zrk", "--into=merged.zrk"}, ""},
        {{"merge", "game.zrk", "game.zrk"}, "--into is required"},
        {{"merge", "game.zrk", "--into", "merged.zrk"}, "B.zrk is required"},
        {{"analysis", "game.zrk", "--dates", "--comments"}, ""},
        {{"analysis", "game.zrk", "--colour"}, "unknown option '--colour'"},
        {{"search", "Ames", "--mine", "--file=game.zrk"}, ""},
        {{"search", ""}, "TEXT is empty"},
        {{"results"}, ""},
        {{"results", "extra"}, "unexpected argument 'extra'"},
        {{"summary", "--fields=white,black", "--mine"}, ""},
        {{"summary", "--fields", "white,colour"}, "unknown field in 'white,colour'"},
        {{"stats", "game.zrk"}, ""},
        {{"ages"}, ""},
        {{"print", "game.zrk"}, "--pdf is required"},
        {{"genius", "export", "game.zrk", "out.gam"}, ""},
        {{"genius", "export", "game.zrk"}, "OUT.gam is required"},
    };
    for (const Row& row : rows) {
        const CliRun r = run(row.args);
        std::string line;
        for (const std::string& a : row.args) line += " " + a;
        SCOPED_TRACE(line);
        if (row.problem.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
            continue;
        }
        const Verb& verb = verbNamed(row.args.front());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "zrk " + row.args.front() + ": " + row.problem + "\nusage: " + verb.usage + "\n");
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// A value after "=" or as the next argument, a FEN in one argument or in words, arguments after
// "--", and an option given twice (the last value counts) give the same output.
TEST_F(VerbParsing, EqualsSeparateWordsAndDashesAgree) {
    const std::vector<std::pair<Arguments, Arguments>> pairs = {
        {{"export", "game.zrk", "--layout", "html"}, {"export", "game.zrk", "--layout=html"}},
        {{"perft", "2", "--fen", kStart}, {"perft", "--fen=" + std::string(kStart), "2"}},
        {{"perft", "2", "--fen", kStart},
         {"perft", "--fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "KQkq", "-", "0",
          "1", "2"}},
        {{"perft", "2", "--fen", kStart},
         {"perft", "2", "--fen=rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "KQkq", "-"}},
        {{"moves", "--fen", kStart, "e4"}, {"moves", "--fen", kStart, "--", "e4"}},
        {{"check", "game.zrk"}, {"check", "--", "game.zrk"}},
        {{"check", "game.zrk"}, {"check", "./-dash.zrk"}},
        {{"check", "game.zrk"}, {"check", "--", "-dash.zrk"}},
        {{"summary", "--fields", "white"}, {"summary", "--fields=white"}},
        // An option given twice takes the last value.
        {{"export", "game.zrk", "--comments", "--layout", "html"},
         {"export", "game.zrk", "--comments", "--layout", "pgn", "--comments", "--layout=html"}},
    };
    for (const auto& [first, second] : pairs) {
        const CliRun a = run(first), b = run(second);
        SCOPED_TRACE(second.back());
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_FALSE(a.out.empty());
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(a.status, b.status) << b.err;
    }
    // Before "--" the name is an option the verb does not know; after it, a file that is missing.
    EXPECT_EQ(run({"check", "-dash"}).err.substr(0, 31), "zrk check: unknown option '-das");
    const CliRun missing = run({"check", "--", "--version"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("--version"), std::string::npos);
    EXPECT_EQ(missing.err.find("usage:"), std::string::npos) << missing.err;
}

// Every option, argument and command of each verb, with the verb, as (verb, option).
template <typename F> void forEachOption(F f) {
    for (const Verb& verb : verbs()) {
        const CommandDoc doc = describeVerb(verb);
        for (const OptionDoc& option : doc.options) f(verb, doc, option);
        for (const CommandDoc& command : doc.commands)
            for (const OptionDoc& option : command.options) f(verb, command, option);
    }
}

// The verb's help describes each of its options in a sentence, with its default, and its usage
// line names each of them.
TEST(VerbDocs, HelpDescribesEveryOption) {
    int described = 0;
    forEachOption([&](const Verb& verb, const CommandDoc&, const OptionDoc& option) {
        SCOPED_TRACE(std::string(verb.name) + " " + option.names.back());
        // The words of the help, each run of blanks and line ends as one blank.
        std::string help;
        for (char c : run({verb.name, "--help"}).out)
            if (!std::isspace(static_cast<unsigned char>(c)) ||
                (!help.empty() && help.back() != ' '))
                help += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
        EXPECT_FALSE(option.description.empty());
        EXPECT_EQ(option.description.back(), '.');
        const std::string start = option.description.substr(0, 24);
        EXPECT_NE(help.find(start), std::string::npos) << help;
        // What a verb does without the option is said, for all it can do without.
        if (!option.required && !isHelpOrVersion(option)) {
            EXPECT_FALSE(option.defaultText.empty());
        }
        if (!option.defaultText.empty()) {
            EXPECT_NE(help.find("Default: " + option.defaultText + "."), std::string::npos);
        }
        for (const std::string& name : option.names) EXPECT_NE(help.find(name), std::string::npos);
        if (!isHelpOrVersion(option)) {
            EXPECT_NE(std::string(verb.usage).find(option.names.back()), std::string::npos);
        }
        ++described;
    });
    EXPECT_GT(described, 3 * static_cast<int>(verbs().size()));
    // The library's depth is the one the user types, as the dialog shows it.
    EXPECT_NE(run({"library", "--help"}).out.find("indexed. Default: 24."), std::string::npos);
}

// The manual page and the completions built with zrk are those the verb table gives, and they
// name every verb, command and option.
TEST(VerbDocs, ManPageAndCompletionsNameEveryOption) {
    const fs::path built = ZRK_GENERATED_DIR;
    const std::string man = manPage(), bash = bashCompletion(), zsh = zshCompletion();
    EXPECT_EQ(readAll(built / "zrk.1"), man);
    EXPECT_EQ(readAll(built / "zrk.bash-completion"), bash);
    EXPECT_EQ(readAll(built / "_zrk"), zsh);
    auto roff = [](std::string text) {
        for (size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2)
            text.insert(at, "\\");
        return text;
    };
    for (const Verb& verb : verbs()) {
        SCOPED_TRACE(verb.name);
        EXPECT_NE(man.find(std::string(".SS ") + verb.name + "\n"), std::string::npos);
        EXPECT_NE(bash.find(std::string("    ") + verb.name + ")\n"), std::string::npos);
        EXPECT_NE(zsh.find(std::string("    ") + verb.name + ")\n"), std::string::npos);
        EXPECT_NE(zsh.find(std::string("'") + verb.name + ":"), std::string::npos);
    }
    forEachOption([&](const Verb& verb, const CommandDoc& command, const OptionDoc& option) {
        SCOPED_TRACE(std::string(verb.name) + " " + option.names.back());
        if (!isHelpOrVersion(option)) {
            const std::string name = option.positional ? "\\fI" + roff(option.value) + "\\fR"
                                                       : "\\fB" + roff(option.names.back());
            EXPECT_NE(man.find(".TP\n" + name), std::string::npos);
        }
        // The options of a command are listed in its own case of each completion.
        const std::string pattern =
            command.name == verb.name ? "    " + command.name + ")\n"
                                      : "\"" + std::string(verb.name) + " " + command.name + "\")";
        const size_t at = bash.rfind(pattern);
        ASSERT_NE(at, std::string::npos) << pattern;
        size_t end = at + pattern.size();
        while ((end = bash.find("\n    ", end + 1)) != std::string::npos && bash[end + 5] == ' ') {
        }
        const std::string own = bash.substr(at, end - at);
        if (option.positional) return;
        const std::string& name = option.names.back();
        EXPECT_TRUE(own.find(" " + name + " ") != std::string::npos ||
                    own.find("\"" + name + " ") != std::string::npos ||
                    own.find(" " + name + "\"") != std::string::npos)
            << own;
        EXPECT_NE(zsh.find(option.names.back() + (option.value.empty() ? "" : "=")),
                  std::string::npos);
    });
}

// What bash offers: the output of its completion function for a command line typed so far, in a
// directory with a file and a folder whose names have blanks.
std::vector<std::string> bashOffers(const fs::path& dir, const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += " '" + word + "'";
    const fs::path script = dir / "offers.sh";
    std::ofstream(script) << "source '" << ZRK_GENERATED_DIR << "/zrk.bash-completion'\n"
                          << "COMP_WORDS=(" << line << ")\n"
                          << "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
                          << "_zrk\n"
                          << "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n";
    const std::string command = "cd '" + dir.string() + "' && bash offers.sh";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
    std::vector<std::string> offers;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (end > at) offers.push_back(text.substr(at, end - at));
    return offers;
}

TEST_F(VerbParsing, BashCompletesVerbsOptionsFilesAndDirectories) {
    fs::create_directories("my games");
    std::ofstream("a game.zrk");
    std::ofstream("Old Games.PGN");
    std::ofstream("club.pgn.gz");
    using Offers = std::vector<std::string>;
    EXPECT_EQ(bashOffers(dir, {"zrk", "li"}), (Offers{"library", "list"}));
    EXPECT_EQ(bashOffers(dir, {"zrk", "export", "--la"}), Offers{"--layout"});
    EXPECT_EQ(bashOffers(dir, {"zrk", "export", "--layout", "html"}),
              (Offers{"html", "html-board"}));
    EXPECT_EQ(bashOffers(dir, {"zrk", "export", "--layout", "=", "pgn"}),
              (Offers{"pgn", "pgn-tree"}));
    EXPECT_EQ(bashOffers(dir, {"zrk", "library", "c"}), Offers{"create"});
    EXPECT_EQ(bashOffers(dir, {"zrk", "library", "create", "--d"}), (Offers{"--depth", "--dir"}));
    // Game files (and folders to go into) where a game file is wanted, each name whole.
    EXPECT_EQ(bashOffers(dir, {"zrk", "export", "a"}), Offers{"a game.zrk"});
    EXPECT_EQ(
        bashOffers(dir, {"zrk", "list", ""}),
        (Offers{"Old Games.PGN", "club.pgn.gz", "folder", "games.pgn", "imported", "my games"}));
    // Only folders where a folder is wanted.
    EXPECT_EQ(bashOffers(dir, {"zrk", "import", "games.pgn", "--into", "m"}), Offers{"my games"});
    EXPECT_EQ(bashOffers(dir, {"zrk", "compress", "f"}), Offers{"folder"});
    // The second argument of genius export is the Genius file.
    EXPECT_EQ(bashOffers(dir, {"zrk", "genius", "export", "a game.zrk", "f"}), Offers{"folder"});
}

} // namespace
} // namespace zrk::cli
