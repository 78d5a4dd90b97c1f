// zrk itself, run as a program, given what a careless or hostile command line gives it: missing
// files, directories, devices, empty files, a large file of junk, names with blanks, quotes and
// non-ASCII letters, a symbolic link that points at itself. Every refusal is one line on standard
// error and exit status 1, never a signal or a hang, and nothing is written but what the
// arguments name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/play_moves.h"
#include "robustness/writers.h"

namespace zrk::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Large enough that a reader which is slow or copies without need shows it, small enough for
// every test run (and for the sanitizer build).
constexpr size_t kJunkBytes = 50 << 20;
constexpr auto kTimeLimit = 60s;

struct ZrkRun {
    bool timedOut = false;
    int signal = 0; // the signal that ended zrk, or 0
    int status = -1;
    std::string out, err;
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ZrkRun runZrk(const std::vector<std::string>& args, const fs::path& directory) {
    const fs::path outPath = directory.parent_path() / "stdout",
                   errPath = directory.parent_path() / "stderr";
    std::vector<std::string> argv = {ZRK_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ZrkRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readAll(outPath);
    run.err = readAll(errPath);
    return run;
}

// Names in the arguments stand for the fixtures: @missing, @folder, @empty, @junk, @loop, @game
// (a game file), @pgn (a PGN file), @odd (a game under a name with blanks, quotes and accents),
// @oddpgn, and the devices /dev/zero and /dev/full as given.
struct Row {
    const char* name;
    std::vector<std::string> args;
    // The one file or folder, below the working directory, the command is asked to make; with it
    // the command succeeds.
    const char* makes = nullptr;
    // A fault of the command line known to fail the row's message or status, until mended.
    const char* knownFault = nullptr;
    // A command line the verb cannot take: the problem, named after the verb, on one line and the
    // verb's usage on the next.
    bool usage = false;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"CompressMissing", {"compress", "@missing"}},
        {"CompressAFile", {"compress", "@empty"}},
        {"CompressDevice", {"compress", "/dev/zero"}},
        {"CompressLinkLoop", {"compress", "@loop"}},
        {"ListMissing", {"list", "@missing"}},
        {"ListFolder", {"list", "@folder"}},
        {"ListDevice", {"list", "/dev/zero"}},
        {"ListEmpty", {"list", "@empty"}},
        {"ListJunk", {"list", "@junk"}},
        {"ListLinkLoop", {"list", "@loop"}},
        {"ListOddName", {"list", "@oddpgn"}, ""},
        {"ImportMissing", {"import", "@missing"}},
        {"ImportFolder", {"import", "@folder"}},
        {"ImportDevice", {"import", "/dev/zero"}},
        {"ImportEmpty", {"import", "@empty"}},
        {"ImportJunk", {"import", "@junk"}},
        {"ImportLinkLoop", {"import", "@loop"}},
        {"ImportIntoLinkLoop", {"import", "@pgn", "--into", "@loop"}},
        {"ImportIntoAFile", {"import", "@pgn", "--into", "@empty"}},
        {"ImportIntoDevice", {"import", "@pgn", "--into", "/dev/zero"}},
        {"ImportIntoOddName",
         {"import", "@pgn", "--into", "a b 'c' \"d\" \xC3\xA9"},
         "a b 'c' \"d\" \xC3\xA9"},
        {"CheckMissing", {"check", "@missing"}},
        {"CheckFolder", {"check", "@folder"}},
        {"CheckDevice", {"check", "/dev/zero"}},
        {"CheckEmpty", {"check", "@empty"}},
        {"CheckJunk", {"check", "@junk"}},
        {"CheckLinkLoop", {"check", "@loop"}},
        {"CheckOddName", {"check", "@odd"}, ""},
        {"RewriteToFullDevice", {"check", "@game", "--rewrite", "/dev/full"}},
        {"RewriteToFolder", {"check", "@game", "--rewrite", "@folder"}},
        {"RewriteToLinkLoop", {"check", "@game", "--rewrite", "@loop"}},
        {"RewriteIntoMissingFolder", {"check", "@game", "--rewrite", "@missing/game.zrk"}},
        {"RewriteToOddName",
         {"check", "@game", "--rewrite", "\xC3\xA9 'a' \"b\" c.zrk"},
         "\xC3\xA9 'a' \"b\" c.zrk"},
        {"ExportMissing", {"export", "@missing"}},
        {"ExportFolder", {"export", "@folder"}},
        {"ExportDevice", {"export", "/dev/zero"}},
        {"ExportEmpty", {"export", "@empty"}},
        {"ExportJunk", {"export", "@junk"}},
        {"ExportLinkLoop", {"export", "@loop"}},
        {"ExportOddName", {"export", "@odd", "--layout", "html"}, ""},
        {"FenMissing", {"fen", "@missing"}},
        {"FenDevice", {"fen", "/dev/zero"}},
        {"FenJunk", {"fen", "@junk"}},
        {"FenLinkLoop", {"fen", "@loop"}},
        {.name = "PerftDeepest", .args = {"perft", "99999999999999999999"}, .usage = true},
        {.name = "PerftNotANumber", .args = {"perft", "deep"}, .usage = true},
        {"PerftJunkFen", {"perft", "2", "--fen", "@junk"}},
        {"MovesIllegal", {"moves", "e2-e5"}},
        {.name = "MovesFenMissing", .args = {"moves", "--fen"}, .usage = true},
        {.name = "CheckUnknownOption", .args = {"check", "@game", "--force"}, .usage = true},
        {.name = "ListOptionForAFile", .args = {"list", "--@pgn"}, .usage = true},
    };
    return all;
}

class HostileArguments : public ::testing::TestWithParam<Row> {
protected:
    static fs::path base() {
        static const fs::path path =
            fs::temp_directory_path() / ("zrk-hostile-" + std::to_string(::getpid()));
        return path;
    }
    static fs::path inputs() { return base() / "inputs"; }
    // Apart from the other inputs, which are compared byte for byte after every row.
    static fs::path junkFile() { return base() / "junk" / "junk.bin"; }

    // The small inputs, made afresh for every row, so that no row depends on another.
    void SetUp() override {
        fs::remove_all(inputs());
        fs::create_directories(inputs() / "folder");
        FakeUi ui;
        Session session(ui);
        for (const char* move : {" e2-e4", " c7-c5", "Ng1-f3"}) playLongMove(session, move);
        session.header.comment = "<b>&\"quoted\"</b>";
        const std::string game = gameFileText(session);
        const std::string pgn = "[Event \"Open\"]\r\n[White \"A\"]\r\n\r\n1. e4 c5 *\r\n";
        std::ofstream(inputs() / "game.zrk", std::ios::binary) << game;
        std::ofstream(inputs() / "a b 'c' \"d\" \xC3\xA9\xC3\xBC.zrk", std::ios::binary) << game;
        std::ofstream(inputs() / "games.pgn", std::ios::binary) << pgn;
        std::ofstream(inputs() / "\xC3\xBC 'x' \"y\" z.pgn", std::ios::binary) << pgn;
        std::ofstream(inputs() / "empty.zrk");
        fs::create_symlink("loop", inputs() / "loop");
    }

    static void SetUpTestSuite() { fs::remove_all(base()); }

    // Made only for the rows that use it.
    static void makeJunk() {
        if (fs::exists(junkFile())) return;
        // Neither text nor a game: a cheap generator, NULs and line ends included.
        std::string junk(kJunkBytes, '\0');
        std::uint64_t state = 88172645463325252ull;
        for (char& c : junk) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            c = static_cast<char>(state);
        }
        fs::create_directories(junkFile().parent_path());
        std::ofstream(junkFile(), std::ios::binary) << junk;
    }

    static void TearDownTestSuite() { fs::remove_all(base()); }

    static std::string expand(const std::string& arg) {
        const std::pair<const char*, const char*> names[] = {
            {"@missing", "missing"},
            {"@folder", "folder"},
            {"@empty", "empty.zrk"},
            {"@loop", "loop"},
            {"@game", "game.zrk"},
            {"@pgn", "games.pgn"},
            {"@oddpgn", "\xC3\xBC 'x' \"y\" z.pgn"},
            {"@odd", "a b 'c' \"d\" \xC3\xA9\xC3\xBC.zrk"},
        };
        if (arg == "@junk") return junkFile().string();
        for (const auto& [name, file] : names)
            if (arg.starts_with(name) &&
                (arg.size() == std::strlen(name) || arg[std::strlen(name)] == '/'))
                return (inputs() / file).string() + arg.substr(std::strlen(name));
        return arg;
    }
};

TEST_P(HostileArguments, OneLineRefusalAndNoStrayFile) {
    const Row& row = GetParam();
    const fs::path work = base() / "work";
    fs::remove_all(work);
    fs::create_directories(work);
    std::vector<std::string> args;
    for (const std::string& a : row.args) args.push_back(expand(a));
    if (std::find(args.begin(), args.end(), "/dev/full") != args.end()) {
        // Root may replace a device: be sure the writer refuses one before zrk is let near it.
        const fs::path fifo = base() / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string error;
        const bool replaced = writeFileAtomically(fifo.string(), "x", error);
        fs::remove(fifo);
        ASSERT_FALSE(replaced) << "the writer replaces what is not a plain file";
    }
    const bool junk = std::find(row.args.begin(), row.args.end(), "@junk") != row.args.end();
    if (junk) makeJunk();
    const DirectoryState before = stateOf(inputs());
    const auto junkTime = junk ? fs::last_write_time(junkFile()) : fs::file_time_type();

    const ZrkRun run = runZrk(args, work);

    EXPECT_FALSE(run.timedOut) << "still running after the time limit";
    EXPECT_EQ(run.signal, 0) << "ended by a signal: " << run.err;
    EXPECT_TRUE(stateOf(inputs()) == before) << "a file among the inputs changed";
    if (junk) {
        EXPECT_EQ(fs::file_size(junkFile()), kJunkBytes);
        EXPECT_TRUE(fs::last_write_time(junkFile()) == junkTime);
        EXPECT_EQ(std::distance(fs::directory_iterator(junkFile().parent_path()),
                                fs::directory_iterator()),
                  1);
    }
    EXPECT_TRUE(fs::is_symlink(inputs() / "loop"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    for (const auto& entry : fs::directory_iterator("/dev"))
        EXPECT_FALSE(entry.path().filename().string().find(".tmp") != std::string::npos)
            << "left in /dev: " << entry.path();
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(work)) made.push_back(entry.path().filename());
    if (row.makes) {
        EXPECT_EQ(run.status, 0) << run.err;
        if (*row.makes)
            EXPECT_EQ(made, std::vector<std::string>{row.makes});
        else
            EXPECT_TRUE(made.empty());
        return;
    }
    const bool oneLine = !run.err.empty() && run.err.find('\n') == run.err.size() - 1;
    if (row.usage) {
        const std::string verb = "zrk " + row.args.front();
        const size_t end = run.err.find('\n');
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.starts_with(verb + ": ")) << run.err;
        ASSERT_NE(end, std::string::npos) << run.err;
        EXPECT_TRUE(run.err.substr(end + 1).starts_with("usage: " + verb)) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_TRUE(made.empty());
        return;
    }
    // A row with a known fault may have written what its command writes on success (an import
    // makes its folder); nothing else was written, as the checks above show.
    if (!row.knownFault) EXPECT_TRUE(made.empty()) << "made " << made.front();
    if (row.knownFault) {
        if (run.status == 1 && oneLine)
            ADD_FAILURE() << "the known fault is mended: drop its note from the row";
        else
            GTEST_SKIP() << "known fault, to be mended: " << row.knownFault << "; status "
                         << run.status << ", standard error: " << run.err;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(oneLine) << "standard error: " << run.err;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

INSTANTIATE_TEST_SUITE_P(Zrk, HostileArguments, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Output into a full disk is a failure, as for any tool: a message on standard error and exit
// status 1, whether the verb printed much or a single line.
TEST(ZrkOutput, AFullDiskIsAFailure) {
    FakeUi ui;
    Session session(ui);
    for (const char* move : {" e2-e4", " c7-c5"}) playLongMove(session, move);
    const fs::path dir = fs::temp_directory_path() / ("zrk-full-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "game.zrk", std::ios::binary) << gameFileText(session);
    std::ofstream(dir / "games.pgn", std::ios::binary) << "[White \"A\"]\n\n1. e4 c5 *\n";
    const std::vector<std::string> lines[] = {
        {"export", "game.zrk"}, {"check", "game.zrk"}, {"fen", "game.zrk"},
        {"list", "games.pgn"},  {"--version"},         {"--help"},
        {"moves", "e4"},
    };
    for (const std::vector<std::string>& args : lines) {
        std::string command = "cd '" + dir.string() + "' && '" ZRK_PROGRAM "'";
        for (const std::string& a : args) command += " " + a;
        command += " >/dev/full 2>err.txt";
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        const std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(args.front());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(err.find("cannot write the output"), std::string::npos) << err;
    }
    fs::remove_all(dir);
}

} // namespace

} // namespace zrk::testing
