#include "platform/path_text.h"

#include <gtest/gtest.h>

namespace zrk {
namespace {

// Each row is a path as a caller meets it: a game file's own name, a name a library entry
// recorded on Windows, a directory given with its trailing separator, a dot in a folder's name.
TEST(PathText, NameAndDirectoryEitherSeparator) {
    struct Row {
        const char* path;
        const char* directory;
        const char* name;
    };
    const Row rows[] = {
        {"a.zrk", "", "a.zrk"},
        {"games/a.zrk", "games/", "a.zrk"},
        {"/home/me/games/a.zrk", "/home/me/games/", "a.zrk"},
        {"C:\\games\\a.zrk", "C:\\games\\", "a.zrk"},
        {"games\\old/a.zrk", "games\\old/", "a.zrk"},
        {"games/old\\a.zrk", "games/old\\", "a.zrk"},
        {"games/", "games/", ""},
        {"/a.zrk", "/", "a.zrk"},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(directoryOf(row.path), row.directory);
        EXPECT_EQ(fileNameOf(row.path), row.name);
        EXPECT_EQ(fileNameStart(row.path), std::string_view(row.directory).size());
    }
}

// Where only '/' separates, a backslash is part of the name.
TEST(PathText, NameAndDirectorySlashOnly) {
    EXPECT_EQ(directoryOf("games/old\\a.zrk", Separators::SlashOnly), "games/");
    EXPECT_EQ(fileNameOf("games/old\\a.zrk", Separators::SlashOnly), "old\\a.zrk");
    EXPECT_EQ(directoryOf("C:\\games\\a.zrk", Separators::SlashOnly), "");
    EXPECT_EQ(fileNameOf("C:\\games\\a.zrk", Separators::SlashOnly), "C:\\games\\a.zrk");
    EXPECT_EQ(fileNameStart("/a.zrk", Separators::SlashOnly), 1u);
}

TEST(PathText, ExtensionOfTheFileNameOnly) {
    struct Row {
        const char* path;
        const char* extension;
        const char* asBackup; // withExtension(path, ".bak")
    };
    const Row rows[] = {
        {"a.zrk", ".zrk", "a.bak"},
        {"games/a.b.zrk", ".zrk", "games/a.b.bak"},
        {"a", "", "a.bak"},
        {"games.d/a", "", "games.d/a.bak"},   // a dot in a folder's name is no extension
        {"games.d\\a", "", "games.d\\a.bak"}, // nor with a backslash
        {"a.", ".", "a.bak"},
        {"games/.zrk", ".zrk", "games/.bak"},
        {"", "", ".bak"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(extensionOf(row.path), row.extension);
        EXPECT_EQ(withExtension(row.path, ".bak"), row.asBackup);
    }
}

TEST(PathText, JoinAddsOneSeparator) {
    EXPECT_EQ(joinPath("games", "a.zrk", '/'), "games/a.zrk");
    EXPECT_EQ(joinPath("games/", "a.zrk", '/'), "games/a.zrk");
    EXPECT_EQ(joinPath("C:\\games\\", "a.zrk", '\\'), "C:\\games\\a.zrk");
    EXPECT_EQ(joinPath("C:\\games", "a.zrk", '\\'), "C:\\games\\a.zrk");
    EXPECT_EQ(joinPath("", "a.zrk", '/'), "a.zrk");
}

} // namespace
} // namespace zrk
