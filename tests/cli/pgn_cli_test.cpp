#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "cli/commands.h"

namespace zrk::cli {
namespace {

struct PgnCli : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zrk_pgn_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    int run(const Arguments& args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int status = runCommandLine(args, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
};

TEST_F(PgnCli, ListShowsTheRowsSeparatedByTabs) {
    const std::string path = write("club.pgn", "[Source \"Club\"]\r\n[Event \"Spring\"]\r\n"
                                               "[White \"R\xE9ti\tR.\"]\r\n\r\n1. Nf3 *\r\n"
                                               "[Event \"Autumn\"]\r\n1. e4 *\r\n");
    std::string out, err;
    EXPECT_EQ(run({"list", path}, out, err), 0) << err;
    // Windows-1252 in the file, UTF-8 on the terminal; a TAB inside a cell becomes a blank.
    EXPECT_EQ(out, "#\tLine\t  Details : Club\n"
                   "1\t2\tSpring : R\xC3\xA9ti R.\n"
                   "2\t6\tAutumn\n");
    EXPECT_TRUE(err.empty());
}

TEST_F(PgnCli, ListRefusesWhatItCannotRead) {
    std::string out, err;
    EXPECT_EQ(run({"list", (dir / "missing.pgn").string()}, out, err), 1);
    EXPECT_EQ(err, "Cannot read it\n");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(run({"list"}, out, err), 1);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

} // namespace
} // namespace zrk::cli
