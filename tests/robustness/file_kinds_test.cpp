// Readers and writers given something that is not a plain file: a directory, a device, a pipe.
// A reader refuses it as it refuses a missing file; a writer refuses to put a plain file in its
// place. /dev/zero never ends, so reading it whole would take all memory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"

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

} // namespace
} // namespace zrk
