#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/file_size_limit.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("zrk-atomic-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(path);
    }
};

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
    TempDir dir;
    const std::string file = (dir.path / "game.zrk").string();
    std::string error, bytes;
    ASSERT_TRUE(writeFileAtomically(file, "first\r\n", error)) << error;
    ASSERT_TRUE(writeFileAtomically(file, "second\r\n", error)) << error;
    ASSERT_TRUE(readWholeFile(file, bytes));
    EXPECT_EQ(bytes, "second\r\n");

    // In a directory that has become read-only, the save fails and the old file stays whole.
    // (Root ignores the permission bits, so the test says so instead of passing vacuously.)
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() == 0) {
        fs::permissions(dir.path, fs::perms::owner_all);
        const std::string missingDir = (dir.path / "no-such-dir" / "game.zrk").string();
        EXPECT_FALSE(writeFileAtomically(missingDir, "x", error));
    } else {
        EXPECT_FALSE(writeFileAtomically(file, "third\r\n", error));
    }
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(readWholeFile(file, bytes));
    EXPECT_EQ(bytes, "second\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// A new file is written in place; when the disk refuses part of it, no piece of it stays behind.
TEST(AtomicFile, NewFileIsWholeOrAbsent) {
    TempDir dir;
    const std::string file = (dir.path / "0001.ZRK").string();
    const std::string bytes(1000, 'x');
    std::string error, read;
    ASSERT_TRUE(writeFileAtomically(file, bytes, error)) << error;
    ASSERT_TRUE(readWholeFile(file, read));
    EXPECT_EQ(read, bytes);

    // Files may not grow past 200 bytes: the first write is cut short, the next one refused.
    const std::string second = (dir.path / "0002.ZRK").string();
    const bool written =
        testing::withFileSizeLimit(200, [&] { return writeFileAtomically(second, bytes, error); });
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "Cannot write file " + second);
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

} // namespace
} // namespace zrk
