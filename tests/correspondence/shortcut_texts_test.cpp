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

// Each file is read in its own encoding, UTF-8 when it reads as UTF-8 and else Windows-1252,
// and written back in it: the same bytes when nothing was changed in them.
TEST(ShortcutFile, KeepsTheEncodingItWasReadIn) {
    const std::string name =
        "J\xC3\xBCrgen M\xC3\xBCller \xE2\x80\x93 ICCF"; // Jürgen Müller – ICCF
    const std::string karpov = "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2";
    const struct {
        const char* what;
        std::string file;
        Phrases phrases;
        std::string inserted; // a phrase added before the rewrite
        std::string rewritten;
    } rows[] = {
        {"UTF-8",
         name + "\r\n" + karpov + "\r\n",
         {name, karpov},
         "abc",
         "abc\r\n" + name + "\r\n" + karpov + "\r\n"},
        {"Windows-1252",
         "\x80 5\r\nJ\xFCrgen M\xFCller \x96 ICCF\r\n",
         {name, "\xE2\x82\xAC 5"},
         "abc",
         "abc\r\nJ\xFCrgen M\xFCller \x96 ICCF\r\n\x80 5\r\n"},
        // A phrase Windows-1252 cannot hold makes the file UTF-8 rather than lose it.
        {"Windows-1252 given Cyrillic",
         "J\xFCrgen\r\n",
         {"J\xC3\xBCrgen"},
         karpov,
         "J\xC3\xBCrgen\r\n" + karpov + "\r\n"},
        {"plain ASCII stays Windows-1252",
         "abc\r\n",
         {"abc"},
         "\xC3\xA9t\xC3\xA9",
         "abc\r\n\xE9t\xE9\r\n"},
    };
    for (const auto& row : rows) {
        ShortcutList list = listOf(row.file);
        EXPECT_EQ(list.phrases(), row.phrases) << row.what;
        list.insert(row.inserted);
        EXPECT_EQ(list.fileText(), row.rewritten) << row.what;
    }
    // Windows-1252 bytes that would read as UTF-8 ("\xC3\xA9" is "é" in UTF-8) are written in UTF-8
    // once the line that kept the file from reading as UTF-8 is gone.
    ShortcutList mixed = listOf("\xC3\xA9\r\n\xFF\r\n");
    ASSERT_EQ(mixed.phrases().size(), 2u);
    mixed.remove(1);
    EXPECT_EQ(listOf(mixed.fileText()).phrases(), mixed.phrases());
    // Without a change the text is the file's own bytes.
    EXPECT_EQ(listOf("J\xFCrgen\r\n\x80\r\n").fileText(), "J\xFCrgen\r\n\x80\r\n");
}

// Phrases that fit Windows-1252 keep the order they always had (the euro sign, byte 128, before
// the accented letters); those with other characters come after, each script in its own order,
// and a long line is cut at 255 characters, not bytes.
TEST(ShortcutFile, SortsEveryScriptAndCutsAtCharacters) {
    const std::string zhe = "\xD0\x96"; // Ж
    std::string longLine;
    for (int i = 0; i < 300; ++i) longLine += zhe;
    const ShortcutList list = listOf(
        "\xD0\xB1\r\n\xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC\r\nzoo\r\n\xD0\x90\r\n" + longLine + "\r\n");
    ASSERT_EQ(list.phrases().size(), 6u);
    EXPECT_EQ(list.phrases()[0], "zoo");
    EXPECT_EQ(list.phrases()[1], "\xE2\x82\xAC");      // €
    EXPECT_EQ(list.phrases()[2], "\xC3\xA9t\xC3\xA9"); // été
    EXPECT_EQ(list.phrases()[3], "\xD0\x90");          // А
    EXPECT_EQ(list.phrases()[4], "\xD0\xB1");          // б
    EXPECT_EQ(list.phrases()[5], longLine.substr(0, 2 * 255));
    // The search as the user types folds the Cyrillic letters too.
    EXPECT_EQ(list.locate("\xD0\x91"), 4); // Б finds б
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
