// zrk list and zrk import over compressed PGN files and standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "cli/cli_run.h"
#include "interchange/compressed_files.h"

namespace zrk::cli {
namespace {

using zrk::testing::everyPacking;
using zrk::testing::packed;
using zrk::testing::Packing;

const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"spring.pgn",
     "[Event \"Spring\"]\r\n[White \"R\xE9ti\"]\r\n\r\n"
     "1. e4 e5 2. Nf3 {good} Nc6 1-0\r\n\r\n[Event \"Summer\"]\r\n\r\n1. d4 Ke7 *\r\n"},
    {"autumn.pgn", "[Event \"Autumn\"]\n\n1. c4 (1. b3 b6) c5 *\n"},
};

// Standard input comes from a pipe fed by a thread of its own while the object lives. The text
// is small enough for the pipe to take it whole, so the thread ends whatever is read.
class PipedStandardInput {
public:
    explicit PipedStandardInput(std::string bytes) {
        int ends[2];
        if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
        saved_ = ::dup(STDIN_FILENO);
        ::dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
        writer_ = std::thread([fd = ends[1], bytes = std::move(bytes)] {
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::close(fd);
        });
    }
    ~PipedStandardInput() {
        writer_.join();
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }

private:
    int saved_ = -1;
    std::thread writer_;
};

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs in a directory of its own, since the import makes its folder in the current one.
struct PgnStreamCli : ::testing::Test {
    std::filesystem::path dir, before;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zrk_pgn_stream_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(before);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // The game files of an import's folder, by name.
    std::vector<std::pair<std::string, std::string>> gameFiles(const std::string& folder) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir / folder))
            files.emplace_back(entry.path().filename().string(), contents(entry.path()));
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(PgnStreamCli, EveryPackingAndAPipeListAndImportAsThePlainFile) {
    write("plain.pgn", packed(Packing::Plain, kFiles));
    const CliRun list = run({"list", "plain.pgn"});
    ASSERT_EQ(list.status, 0) << list.err;
    const CliRun import = run({"import", "plain.pgn"});
    ASSERT_EQ(import.status, 1) << import.err; // Ke7 stops game 2 early
    const auto games = gameFiles("plain");
    ASSERT_EQ(games.size(), 3u);

    for (const auto& packing : everyPacking()) {
        SCOPED_TRACE(packing.suffix);
        const std::string name = std::string("club") + packing.suffix;
        write(name, packed(packing.packing, kFiles));
        const CliRun listed = run({"list", name});
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.out, list.out);
        EXPECT_EQ(listed.err, "");
        // The folder is named after the file without its suffixes.
        const CliRun imported = run({"import", name});
        EXPECT_EQ(imported.status, 1);
        EXPECT_EQ(imported.err, import.err);
        EXPECT_EQ(gameFiles("club"), games);
        std::filesystem::remove_all(dir / "club");

        // The same bytes from a pipe, compressed or not.
        {
            PipedStandardInput input(packed(packing.packing, kFiles));
            const CliRun piped = run({"list", "-"});
            EXPECT_EQ(piped.status, 0) << piped.err;
            EXPECT_EQ(piped.out, list.out);
        }
        {
            PipedStandardInput input(packed(packing.packing, kFiles));
            const CliRun piped = run({"import", "-", "--into", "piped"});
            EXPECT_EQ(piped.status, 1) << piped.err;
            EXPECT_EQ(piped.err, import.err);
            EXPECT_EQ(gameFiles("piped"), games);
            std::filesystem::remove_all(dir / "piped");
        }
    }
}

TEST_F(PgnStreamCli, DamagedDataIsOneLineAndExitOne) {
    const std::string gzip = packed(Packing::Gzip, kFiles);
    write("cut.pgn.gz", gzip.substr(0, gzip.size() - 30));
    for (const char* verb : {"list", "import"}) {
        SCOPED_TRACE(verb);
        const CliRun damaged = run({verb, "cut.pgn.gz"});
        EXPECT_EQ(damaged.status, 1);
        EXPECT_EQ(damaged.err, "zrk: cannot read cut.pgn.gz: the compressed data is damaged\n");
        PipedStandardInput input(gzip.substr(0, gzip.size() - 30));
        const CliRun piped = run({verb, "-"});
        EXPECT_EQ(piped.status, 1);
        EXPECT_EQ(piped.err, "zrk: cannot read -: the compressed data is damaged\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "cut"));
    // An empty pipe holds no games.
    PipedStandardInput input("");
    const CliRun empty = run({"list", "-"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "No games in -\n");
}

} // namespace
} // namespace zrk::cli
