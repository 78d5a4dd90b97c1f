// The phrase list of ShortCut.TXT: reading damaged and binary files, the sorted order, the search
// as the user types, and the rewrite at the end, whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "correspondence/shortcut_texts.h"
#include "interchange/export_fixture.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "platform/file_size_limit.h"

namespace zrk {
namespace {

using Phrases = std::vector<std::string>;

ShortcutList listOf(std::string_view text) {
    ShortcutList list;
    list.read(text);
    return list;
}

TEST(ShortcutFile, ReadsWhatIsSoundOfAnyFile) {
    const std::string longLine(300, 'x');
    const struct {
        const char* what;
        std::string text;
        Phrases phrases;
    } rows[] = {
        {"sorted without regard to case", "zebra\r\nApple\nmango\r\n", {"Apple", "mango", "zebra"}},
        {"a last line without its end", "b\r\na", {"a", "b"}},
        {"an empty file", "", {}},
        {"a binary file ends at its first NUL",
         std::string("one\r\ntw\0o\r\nthree", 17),
         {"one", "tw"}},
        {"control characters become blanks",
         "a\tb\x1c"
         "c\r\n",
         {"a b c"}},
        {"a long line is cut to 255", longLine + "\n", {std::string(255, 'x')}},
        {"equal phrases stay side by side", "Hi\nhi\nHi\n", {"Hi", "hi", "Hi"}},
    };
    for (const auto& row : rows) {
        const ShortcutList list = listOf(row.text);
        EXPECT_EQ(list.phrases(), row.phrases) << row.what;
        EXPECT_FALSE(list.changed()) << row.what;
    }
}

TEST(ShortcutFile, LocateSelectsTheFirstPhraseNotSmallerAndElseTheLast) {
    const ShortcutList list = listOf("Good move\nbad luck\nInteresting\nwell played\n");
    ASSERT_EQ(list.phrases(), (Phrases{"bad luck", "Good move", "Interesting", "well played"}));
    const struct {
        const char* typed;
        int selected;
    } rows[] = {
        {"", 0},  {" ", 0},   {"B", 0}, {"go", 1},  {"GOOD MOVE", 1},
        {"h", 2}, {"int", 2}, {"w", 3}, {"zzz", 3}, // beyond the last phrase: the last one
    };
    for (const auto& row : rows) EXPECT_EQ(list.locate(row.typed), row.selected) << row.typed;
    EXPECT_EQ(ShortcutList().locate("a"), -1);
}

TEST(ShortcutFile, InsertKeepsTheOrderAndDuplicatesAndRemoveMarksTheChange) {
    ShortcutList list = listOf("alpha\ngamma\n");
    EXPECT_EQ(list.insert("Beta\ttwo"), 1);
    EXPECT_EQ(list.insert("alpha"), 1);
    EXPECT_EQ(list.phrases(), (Phrases{"alpha", "alpha", "Beta two", "gamma"}));
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(list.fileText(), "alpha\r\nalpha\r\nBeta two\r\ngamma\r\n");
    EXPECT_FALSE(list.remove(4));
    EXPECT_TRUE(list.remove(0));
    EXPECT_EQ(list.phrases(), (Phrases{"alpha", "Beta two", "gamma"}));
}

struct ShortcutFileOnDisk : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zrk-shortcut-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    testing::FakeUi ui;
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) {
        std::string bytes;
        readWholeFile((dir / name).string(), bytes);
        return bytes;
    }
};

TEST_F(ShortcutFileOnDisk, IsFoundWhateverTheCaseOfItsNameAndWrittenBackOnlyWhenChanged) {
    write("SHORTCUT.txt", "b\r\na\r\n");
    ShortcutList list = readShortcutFile(dir.string());
    EXPECT_EQ(list.phrases(), (Phrases{"a", "b"}));
    EXPECT_TRUE(writeShortcutFile(list, dir.string(), ui));
    EXPECT_EQ(read("SHORTCUT.txt"), "b\r\na\r\n"); // unchanged: not rewritten in list order
    list.insert("c");
    EXPECT_TRUE(writeShortcutFile(list, dir.string(), ui));
    EXPECT_EQ(read("SHORTCUT.txt"), "a\r\nb\r\nc\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / kShortcutFileName));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ShortcutFileOnDisk, AFailedRewriteSaysSoAndLeavesTheOldFile) {
    write(kShortcutFileName, "old\r\n");
    ShortcutList list = readShortcutFile(dir.string());
    list.insert(std::string(200, 'n'));
    // The disk is full after a few bytes.
    const bool written =
        testing::withFileSizeLimit(16, [&] { return writeShortcutFile(list, dir.string(), ui); });
    EXPECT_FALSE(written);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"ShortCut.TXT not updated"});
    EXPECT_EQ(read(kShortcutFileName), "old\r\n");
}

TEST_F(ShortcutFileOnDisk, AMissingFileGivesAnEmptyListWithoutAWord) {
    EXPECT_TRUE(readShortcutFile(dir.string()).empty());
    EXPECT_TRUE(readShortcutFile((dir / "nowhere").string()).empty());
    EXPECT_TRUE(ui.events.empty());
}

TEST(ShortcutChoice, OnlyAnOfferedListAndAChosenPhraseReachTheComment) {
    testing::FakeUi ui;
    testing::FakeClipboard clipboard;
    clipboard.setText("a whole PGN game");
    EXPECT_FALSE(offerShortcuts(ShortcutList(), ui, clipboard));
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"File Shortcut.txt is absent or empty"});
    EXPECT_EQ(clipboard.text(), "a whole PGN game");

    const ShortcutList list = listOf("Good move\nWell played\n");
    EXPECT_TRUE(offerShortcuts(list, ui, clipboard));
    EXPECT_EQ(clipboard.text(), " ");
    EXPECT_EQ(chooseShortcut(list, std::nullopt, clipboard), std::nullopt);
    EXPECT_EQ(chooseShortcut(list, 5, clipboard), std::nullopt);
    EXPECT_EQ(chooseShortcut(list, 1, clipboard), "Well played");
    EXPECT_EQ(clipboard.text(), "Well played");
}

} // namespace
} // namespace zrk
