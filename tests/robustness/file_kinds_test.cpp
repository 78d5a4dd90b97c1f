// Readers and writers given something that is not a plain file: a directory, a device, a pipe.
// A reader refuses it as it refuses a missing file; a writer refuses to put a plain file in its
// place. /dev/zero never ends, so reading it whole would take all memory, and a named pipe
// nobody writes to makes an open for reading wait for ever.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "cli/commands.h"
#include "correspondence/email_composition.h"
#include "correspondence/shortcut_texts.h"
#include "correspondence/signature_file.h"
#include "platform/atomic_file.h"
#include "platform/fake_clipboard.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/library_files.h"
#include "record/settings.h"
#include "robustness/child_process.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

TEST(FileKinds, ReadersRefuseDirectoriesAndDevices) {
    const std::string directory = fs::temp_directory_path().string();
    for (const std::string& path : {directory, std::string("/dev/zero")}) {
        std::string bytes;
        EXPECT_FALSE(readWholeFile(path, bytes)) << path;
        testing::FakeUi ui;
        Session session(ui);
        session.tree.fileName = path;
        EXPECT_FALSE(restoreGame(session, false)) << path;
        EXPECT_EQ(ui.messages(),
                  std::vector<std::string>{"Cannot restore from this file - absent or corrupt?"});
    }
}

TEST(FileKinds, WriterLeavesAPipeInItsPlace) {
    const fs::path fifo =
        fs::temp_directory_path() / ("zrk-kinds-" + std::to_string(::getpid()) + ".zrk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(fifo.string(), "game\r\n", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove(fifo);
}

// What a reader made of a named pipe in its file's place: whether it refused it as it refuses a
// missing file, and the messages it gave, one a line.
using PipeReader = std::function<testing::WorkResult(const std::string& directory)>;

struct PipeRow {
    const char* name;
    const char* fileName; // the pipe, in the directory the reader starts in
    PipeReader read;
    std::string messages;
};

testing::WorkResult fromUi(bool refused, const testing::FakeUi& ui) {
    std::string lines;
    for (const std::string& text : ui.messages()) lines += text + "\n";
    return {refused, lines};
}

// zrk run in the process itself; refused is exit status 1.
PipeReader zrk(std::vector<std::string> args) {
    return [args](const std::string&) {
        std::ostringstream out, err;
        const int status = cli::runCommandLine(args, out, err);
        return testing::WorkResult{status == 1, err.str()};
    };
}

const std::string kCannotRestore = "Cannot restore from this file - absent or corrupt?";

std::vector<PipeRow> pipeRows() {
    std::vector<PipeRow> rows = {
        {"SettingsFile", "ZAVERORU.INI",
         [](const std::string& directory) {
             Settings settings;
             settings.shortAlgebraic = false;
             const bool read = readSettingsFile(settings, directory);
             return testing::WorkResult{!read && !settings.shortAlgebraic, ""};
         },
         ""},
        {"ShortcutFile", "ShortCut.TXT",
         [](const std::string& directory) {
             return testing::WorkResult{readShortcutFile(directory).phrases().empty(), ""};
         },
         ""},
        {"SignatureFile", "SIG.TXT",
         [](const std::string& directory) {
             testing::FakeUi ui;
             testing::FakeClipboard clipboard;
             EmailComposition email;
             const bool inserted = insertSignature(directory, clipboard, email, ui);
             return fromUi(!inserted && email.text().empty(), ui);
         },
         "No SIG.TXT file in <dir>\n"},
        {"GameFile", "g.zrk",
         [](const std::string& directory) {
             testing::FakeUi ui;
             Session session(ui);
             session.tree.fileName = directory + "/g.zrk";
             return fromUi(!restoreGame(session, true), ui);
         },
         kCannotRestore + "\n"},
        {"LibraryFile", "LibFile1.dat",
         [](const std::string& directory) {
             std::string bytes;
             return testing::WorkResult{!readLibraryFile(directory + "/LibFile1.dat", bytes), ""};
         },
         ""},
    };
    const std::string refused = "zrk: g.zrk: " + kCannotRestore + "\n";
    for (const char* verb : {"check", "export", "details", "fen", "stats", "analysis"})
        rows.push_back({verb, "g.zrk", zrk({verb, "g.zrk"}), refused});
#ifdef ZRK_PRINT_VERB
    rows.push_back({"print", "g.zrk", zrk({"print", "g.zrk", "--pdf", "out.pdf"}), refused});
#endif
    rows.push_back(
        {"GeniusExport", "g.zrk", zrk({"genius", "export", "g.zrk", "out.gam"}), refused});
    rows.push_back({"GeniusImport", "x.gam", zrk({"genius", "import", "x.gam"}),
                    "Error in import\nzrk: cannot read the Genius file 'x.gam'\n"});
    rows.push_back(
        {"Merge", "g.zrk", zrk({"merge", "g.zrk", "g.zrk", "--into", "m.zrk"}), refused});
    rows.push_back({"SearchOneFile", "g.zrk", zrk({"search", "e4", "--file", "g.zrk"}), ""});
    return rows;
}

// Each reader runs in a child process that an alarm ends, so a reader that waits on the pipe
// fails its row instead of hanging the run.
TEST(FileKinds, ReadersRefuseANamedPipeWithoutWaiting) {
    for (const PipeRow& row : pipeRows()) {
        SCOPED_TRACE(row.name);
        const fs::path directory =
            fs::temp_directory_path() / ("zrk-pipes-" + std::to_string(::getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
        ASSERT_EQ(::mkfifo((directory / row.fileName).c_str(), 0600), 0);
        testing::ChildOptions options;
        options.directory = directory.string();
        options.timeoutSeconds = 10;
        const testing::ChildOutcome outcome =
            testing::runInChild([&] { return row.read(directory.string()); }, options);
        EXPECT_TRUE(outcome.finished) << outcome.failure;
        EXPECT_TRUE(outcome.result.ok) << outcome.result.messages;
        std::string expected = row.messages;
        if (const size_t at = expected.find("<dir>"); at != std::string::npos)
            expected.replace(at, 5, directory.string());
        if (outcome.finished && !expected.empty()) EXPECT_EQ(outcome.result.messages, expected);
        EXPECT_TRUE(fs::is_fifo(directory / row.fileName));
        fs::remove_all(directory);
    }
}

} // namespace
} // namespace zrk
