#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_size_limit.h"

// Every fsync of this test program is noted under the path its file had at that moment, so a
// file synced under its temporary name was synced before its rename. The call then goes on to
// the system's fsync.
namespace {
std::vector<std::string> syncedPaths;
// Set, the opens of files without a name fail as on a file system that has none.
bool refuseUnnamedFiles = false;
} // namespace

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (refuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    using Open = int (*)(const char*, int, ...);
    static const auto systemOpen = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open"));
    return systemOpen(path, flags, mode);
}

extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    if (n > 0) syncedPaths.emplace_back(target, static_cast<size_t>(n));
    using Fsync = int (*)(int);
    static const auto systemFsync = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return systemFsync(fd);
}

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

// Every writer writes through a symbolic link: the file the link leads to (along a chain of
// links, relative ones taken from the link's own directory) gets the new bytes, the links stay,
// and a link that leads nowhere yet makes that file. A loop of links is still refused.
TEST(AtomicFile, WritesThroughASymbolicLink) {
    TempDir dir;
    fs::create_directories(dir.path / "real");
    std::string error, bytes;
    ASSERT_TRUE(writeFileAtomically((dir.path / "real" / "ZAVERORU.INI").string(), "old", error));
    fs::create_symlink("real/ZAVERORU.INI", dir.path / "middle");
    fs::create_symlink("middle", dir.path / "ZAVERORU.INI");
    ASSERT_TRUE(writeFileAtomically((dir.path / "ZAVERORU.INI").string(), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.path / "ZAVERORU.INI"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "middle"));
    ASSERT_TRUE(readWholeFile((dir.path / "real" / "ZAVERORU.INI").string(), bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "real"), fs::directory_iterator()),
              1);

    fs::create_symlink("real/later.zrk", dir.path / "later.zrk");
    ASSERT_TRUE(writeFileAtomically((dir.path / "later.zrk").string(), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.path / "later.zrk"));
    ASSERT_TRUE(readWholeFile((dir.path / "real" / "later.zrk").string(), bytes));
    EXPECT_EQ(bytes, "made");

    fs::create_symlink("loop", dir.path / "loop");
    EXPECT_FALSE(writeFileAtomically((dir.path / "loop").string(), "x", error));
    EXPECT_TRUE(fs::is_symlink(dir.path / "loop"));
}

// A new file is whole or absent: when the disk refuses part of it, no piece of it stays behind.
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

// A save survives a power cut: the bytes are synced before the file takes its name, and the
// directory after, so the new name itself is on the disk.
TEST(AtomicFile, SyncsTheFileBeforeItsRenameAndTheDirectoryAfter) {
    TempDir dir;
    const std::string directory = fs::canonical(dir.path).string();
    const std::string file = directory + "/game.zrk";
    std::string error;

    syncedPaths.clear();
    // A new file, synced before it has its name (written without one, or under a temporary
    // name), so that a write cut short leaves nothing under the real one.
    ASSERT_TRUE(writeFileAtomically(file, "first\r\n", error)) << error;
    ASSERT_EQ(syncedPaths.size(), 2u);
    EXPECT_EQ(syncedPaths[0].rfind(directory + "/", 0), 0u) << syncedPaths[0];
    EXPECT_NE(syncedPaths[0], file);
    EXPECT_EQ(syncedPaths[1], directory);

    syncedPaths.clear();
    ASSERT_TRUE(writeFileAtomically(file, "second\r\n", error)) << error; // a replacement
    ASSERT_EQ(syncedPaths.size(), 2u);
    EXPECT_EQ(syncedPaths[0].rfind(file + ".tmp", 0), 0u) << syncedPaths[0];
    EXPECT_EQ(syncedPaths[1], directory);

    // A batch of new files leaves their syncs to its end; a replacement is synced all the same.
    syncedPaths.clear();
    ASSERT_TRUE(writeFileAtomically(directory + "/0001.ZRK", "batch\r\n", error, true));
    EXPECT_TRUE(syncedPaths.empty());
    ASSERT_TRUE(writeFileAtomically(file, "third\r\n", error, true)) << error;
    ASSERT_EQ(syncedPaths.size(), 2u);
    EXPECT_EQ(syncedPaths[0].rfind(file + ".tmp", 0), 0u) << syncedPaths[0];
    syncFileSystemOf(directory);
    std::string bytes;
    ASSERT_TRUE(readWholeFile(directory + "/0001.ZRK", bytes));
    EXPECT_EQ(bytes, "batch\r\n");
}

// A new file never replaces one that takes its name while it is written, whether it is written
// without a name and linked to its own, or (on a file system without such files) under a
// temporary name; either way it is synced before it has its name.
TEST(AtomicFile, NewFileLeavesANameTakenMeanwhile) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "written without a name" : "written under a temporary name");
        TempDir dir;
        const std::string directory = fs::canonical(dir.path).string();
        const std::string file = directory + "/0001.ZRK";
        refuseUnnamedFiles = !unnamed;
        syncedPaths.clear();
        {
            PendingFile pending(file, "new game\r\n");
            ASSERT_TRUE(pending.written()) << pending.error();
            ASSERT_EQ(syncedPaths.size(), 1u);
            EXPECT_EQ(syncedPaths[0].rfind(unnamed ? directory + "/#" : file + ".tmp", 0), 0u)
                << syncedPaths[0];
            std::string error;
            ASSERT_TRUE(writeFileAtomically(file, "another's game\r\n", error)) << error;
            EXPECT_FALSE(pending.commit());
            EXPECT_EQ(pending.error(), "Cannot replace file " + file + ": File exists");
        }
        refuseUnnamedFiles = false;
        std::string bytes;
        ASSERT_TRUE(readWholeFile(file, bytes));
        EXPECT_EQ(bytes, "another's game\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

        // Nothing in the way, the new file is in place, whole.
        std::string error;
        refuseUnnamedFiles = !unnamed;
        ASSERT_TRUE(writeFileAtomically(directory + "/0002.ZRK", "second\r\n", error)) << error;
        refuseUnnamedFiles = false;
        ASSERT_TRUE(readWholeFile(directory + "/0002.ZRK", bytes));
        EXPECT_EQ(bytes, "second\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
    }
}

// A new folder is made under a hidden name and takes its own only when committed, never over a
// folder or file that has taken the name meanwhile; a folder left by a run cut short is passed
// over, not used.
TEST(AtomicFile, NewFolderTakesItsNameOnceWhole) {
    TempDir dir;
    const fs::path real = dir.path / "games";
    fs::create_directory(dir.path / ".games.part"); // left by a run that was killed
    {
        PendingFolder folder(real.string());
        ASSERT_TRUE(folder.made());
        EXPECT_EQ(folder.hiddenPath(), (dir.path / ".games.part2").string());
        std::string error;
        ASSERT_TRUE(writeNewFile(folder.hiddenPath() + "/0001.ZRK", "game\r\n", error)) << error;
        EXPECT_FALSE(writeNewFile(folder.hiddenPath() + "/0001.ZRK", "again\r\n", error));
        EXPECT_EQ(error, "Cannot create file " + folder.hiddenPath() + "/0001.ZRK");
        // Syncs started while the folder is written, one perhaps still running when the next
        // file comes and when the folder takes its name.
        folder.syncSoFar();
        folder.syncSoFar();
        ASSERT_TRUE(writeNewFile(folder.hiddenPath() + "/0002.ZRK", "next\r\n", error)) << error;
        folder.syncSoFar();
        EXPECT_FALSE(fs::exists(real));
        ASSERT_TRUE(folder.commit());
        EXPECT_TRUE(fs::exists(real / "0002.ZRK"));
        EXPECT_FALSE(fs::exists(dir.path / ".games.part2"));
        std::string bytes;
        ASSERT_TRUE(readWholeFile((real / "0001.ZRK").string(), bytes));
        EXPECT_EQ(bytes, "game\r\n");
    }
    // The name is taken: no folder is made.
    EXPECT_FALSE(PendingFolder(real.string()).made());
    // The name taken while the folder is made: the folder keeps its hidden name.
    PendingFolder late((dir.path / "late").string());
    ASSERT_TRUE(late.made());
    late.syncSoFar(); // still running, perhaps, when the folder is given up
    fs::create_directory(dir.path / "late");
    EXPECT_FALSE(late.commit());
    EXPECT_TRUE(fs::is_directory(late.hiddenPath()));
    EXPECT_TRUE(fs::is_empty(dir.path / "late"));
}

} // namespace
} // namespace zrk
