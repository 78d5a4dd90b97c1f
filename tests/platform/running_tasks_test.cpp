/*
 * Checks the list of running programs and the free memory figure, both read from files laid out
 * like Linux's /proc. Most cases run against a small imitation tree in the temporary directory,
 * whose path is handed to the code under test, so the expected results are exact. Where the
 * default path is used, the real system answers, and the checks ask only for what must hold on a
 * running machine.
 */
#include "platform/running_tasks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/free_memory.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

struct ProcDir : ::testing::Test {
    // The process id keeps test programs running at the same time out of each other's trees.
    fs::path root = fs::temp_directory_path() / ("zrk-proc-" + std::to_string(::getpid()));
    ProcDir() { fs::create_directories(root); }
    ~ProcDir() override { fs::remove_all(root); }
    void process(const std::string& pid, const char* comm, const char* cmdline) {
        fs::create_directories(root / pid);
        // A null pointer leaves the file out altogether, while "" creates an empty one; the two
        // stand for different cases.
        if (comm) std::ofstream(root / pid / "comm") << comm << '\n';
        if (cmdline) std::ofstream(root / pid / "cmdline", std::ios::binary) << cmdline;
    }
    void file(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }
};

TEST_F(ProcDir, ProgramsAreTheNumberedDirectoriesWithACommandLine) {
    process("1", "init", "/sbin/init");
    process("42", "zrkchess", "zrkchess");
    process("77", "Xvfb", "Xvfb");
    process("78", "bash", "bash");
    process("79", "bash", "bash");
    process("2", "kthreadd", "");   // a kernel thread has an empty command line
    process("90", nullptr, "gone"); // ended while the list was read
    process("self", "zrk", "zrk");  // not a process directory
    file("meminfo", "MemTotal: 1 kB\n");
    std::vector<std::string> names = ProcRunningTasks(root.string()).moduleNames();
    // A directory is listed in no fixed order. This sort goes by byte value, so "Xvfb" comes
    // first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Xvfb", "bash", "bash", "init", "zrkchess"}));
    // The program's own name is dropped, duplicates stay, and the order ignores case: "Xvfb" now
    // follows "init".
    EXPECT_EQ(otherTaskNames(names, "zrkchess"),
              (std::vector<std::string>{"bash", "bash", "init", "Xvfb"}));
    EXPECT_TRUE(ProcRunningTasks((root / "absent").string()).moduleNames().empty());
}

TEST(RunningTasks, TheSystemListHoldsThisProcess) {
    std::ifstream self("/proc/self/comm");
    std::string own;
    // The name is read from the system because Linux cuts comm to 15 characters, so a longer
    // program name would not match.
    ASSERT_TRUE(std::getline(self, own));
    const std::vector<std::string> names = ProcRunningTasks().moduleNames();
    EXPECT_NE(std::find(names.begin(), names.end(), own), names.end()) << own;
    const std::vector<std::string> others = otherTaskNames(names, own);
    EXPECT_EQ(std::find(others.begin(), others.end(), own), others.end());
}

// A kB here is 1024 bytes: 5000000000 kB gives 5120000000000, which needs more than 32 bits.
TEST_F(ProcDir, FreeMemoryIsMemAvailableOrElseMemFree) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"MemTotal: 8 kB\nMemFree: 2 kB\nMemAvailable: 5000000000 kB\n", 5'120'000'000'000ull},
        {"MemTotal: 8 kB\nMemFree: 2 kB\n", 2048},
        {"nothing here\n", std::nullopt},
    };
    for (const Case& c : cases) {
        file("meminfo", c.text);
        EXPECT_EQ(availableMemory((root / "meminfo").string()), c.bytes) << c.text;
    }
    EXPECT_EQ(availableMemory((root / "absent").string()), std::nullopt);
    EXPECT_GT(availableMemory().value_or(0), 0u);
}

} // namespace
} // namespace zrk
