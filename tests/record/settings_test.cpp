#include "record/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "platform/file_size_limit.h"

namespace zrk {
namespace {

std::string defaultCaptions() {
    std::string text;
    for (int k = 1; k <= 8; ++k)
        text += "&" + std::to_string(k) + " File " + std::to_string(k) + "\r\n";
    return text;
}

TEST(SettingsFile, DefaultsAreWrittenInTheFixedLayout) {
    const Settings s;
    EXPECT_EQ(settingsFileText(s), "S\r\nFFFFFFFF\r\n" + defaultCaptions());
    EXPECT_FALSE(s.recentSeparatorShown());
    EXPECT_EQ(s.analysisDepth, 23);
}

TEST(SettingsFile, FlagsAreReadAnywhereAndWrittenInOrder) {
    Settings s;
    applySettingsText(s, "LRHI\nC:\\GAMES\\\nTFTxT\n&1 C:\\A.ZRK\r\n&2 B.ZRK\n");
    EXPECT_FALSE(s.shortAlgebraic);
    EXPECT_TRUE(s.reversedKnights);
    EXPECT_TRUE(s.hintsSuppressed);
    EXPECT_FALSE(s.makeBakBackups);
    EXPECT_EQ(s.lastGamesDir, "C:\\GAMES\\");
    EXPECT_TRUE(s.recentFiles[0].shown);
    EXPECT_FALSE(s.recentFiles[1].shown);
    EXPECT_TRUE(s.recentFiles[2].shown);
    EXPECT_FALSE(s.recentFiles[3].shown); // any letter but T hides
    EXPECT_TRUE(s.recentFiles[4].shown);
    EXPECT_FALSE(s.recentFiles[5].shown); // a missing letter hides
    EXPECT_EQ(s.recentPath(1), "C:\\A.ZRK");
    EXPECT_EQ(s.recentFiles[2].caption, ""); // caption lines missing at the end are empty
    EXPECT_EQ(settingsFileText(s), "LHIR\r\nC:\\GAMES\\\r\nTFTFTFFF\r\n&1 C:\\A.ZRK\r\n&2 B.ZRK\r\n"
                                   "\r\n\r\n\r\n\r\n\r\n\r\n");

    Settings all;
    applySettingsText(all, "TROFBIH*5xS\r\nD\r\n");
    EXPECT_EQ(settingsFileText(all).substr(0, 11), "S5*HIBFORT\r");

    Settings first;
    applySettingsText(first, "XS"); // short notation wherever the S stands
    EXPECT_TRUE(first.shortAlgebraic);
    applySettingsText(first, "SB\r\nFFFFFFFF\r\n"); // ends after the visibility line
    for (const RecentFile& entry : first.recentFiles) EXPECT_EQ(entry.caption, "");
}

TEST(SettingsFile, OwnNameFollowsTheCaptionsOnALineOfItsOwn) {
    Settings named;
    named.makeBakBackups = true;
    named.ownName = "J. Smith";
    Settings unnamed = named;
    unnamed.ownName.clear();
    // Without a name the file is exactly the old layout; with one, the old layout and one line
    // more, which a reader stopping after the eighth caption never reaches.
    EXPECT_EQ(settingsFileText(unnamed), "SB\r\nFFFFFFFF\r\n" + defaultCaptions());
    EXPECT_EQ(settingsFileText(named), settingsFileText(unnamed) + "OwnName=J. Smith\r\n");

    Settings read;
    applySettingsText(read, settingsFileText(named));
    EXPECT_EQ(read.ownName, "J. Smith");
    EXPECT_TRUE(read.makeBakBackups);
    EXPECT_EQ(settingsFileText(read), settingsFileText(named));

    struct Row {
        const char* text;
        const char* ownName;
        const char* caption1;
    };
    const Row rows[] = {
        // An old file: the name keeps its value.
        {"S\r\nFFFFFFFF\r\n&1 A\r\n&2\r\n&3\r\n&4\r\n&5\r\n&6\r\n&7\r\n&8\r\n", "", "&1 A"},
        // A line that does not say what it is is no name.
        {"S\r\nFFFFFFFF\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nJ. Smith\r\n", "", "1"},
        // Short of its captions, the line is a caption, as the old rules read it.
        {"S\r\nFFFFFFFF\r\nOwnName=X\r\n", "", "OwnName=X"},
        // The name is Windows-1252 in the file, UTF-8 in the program.
        {"S\r\nFFFFFFFF\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nOwnName=\xC9mile\n",
         "\xC3\x89mile", "1"},
        // A name Windows-1252 cannot hold has a line of its own name, in UTF-8.
        {"S\r\nFFFFFFFF\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nOwnNameUTF8="
         "Dvo\xC5\x99\xC3\xA1k\r\n",
         "Dvo\xC5\x99\xC3\xA1k", "1"},
    };
    for (const Row& row : rows) {
        Settings s;
        applySettingsText(s, row.text);
        EXPECT_EQ(s.ownName, row.ownName) << row.text;
        EXPECT_EQ(s.recentFiles[0].caption, row.caption1) << row.text;
    }
}

// The user's name is written in Windows-1252 when it fits, as always; any other on a line of
// its own name in UTF-8, which a reader that knows only the first passes over. Either reads back.
TEST(SettingsFile, OwnNameOfAnyScriptIsWrittenAndReadBack) {
    const struct {
        const char* name;
        const char* line;
    } rows[] = {
        {"\xC3\x89mile", "OwnName=\xC9mile\r\n"},
        {"Dvo\xC5\x99\xC3\xA1k", "OwnNameUTF8=Dvo\xC5\x99\xC3\xA1k\r\n"},
        {"\xE6\x9D\x8E", "OwnNameUTF8=\xE6\x9D\x8E\r\n"},
    };
    for (const auto& row : rows) {
        Settings s;
        s.ownName = row.name;
        const std::string text = settingsFileText(s);
        EXPECT_TRUE(text.ends_with(row.line)) << text;
        Settings back;
        applySettingsText(back, text);
        EXPECT_EQ(back.ownName, row.name);
    }
}

TEST(SettingsFile, ReadAndWriteOnDisk) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zrk_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    testing::FakeUi ui;
    Settings s;
    EXPECT_FALSE(readSettingsFile(s, dir.string())); // no file: defaults, nothing shown
    EXPECT_EQ(settingsFileText(s), settingsFileText(Settings{}));

    s.makeBakBackups = true;
    ASSERT_TRUE(writeSettingsFile(s, dir.string(), ui));
    Settings back;
    ASSERT_TRUE(readSettingsFile(back, dir.string()));
    EXPECT_TRUE(back.makeBakBackups);
    EXPECT_TRUE(ui.messages().empty());

    EXPECT_FALSE(writeSettingsFile(s, (dir / "missing").string(), ui));
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"INI file not updated"});
    std::string bytes;
    ASSERT_TRUE(readWholeFile((dir / "ZAVERORU.INI").string(), bytes));
    EXPECT_EQ(bytes, settingsFileText(s));
    std::filesystem::remove_all(dir);
}

// A damaged settings file never stops the start: what can be read is applied, the rest keeps
// its default, no text is longer than the 255 characters a menu caption or a directory holds,
// and what is written back reads back the same.
TEST(SettingsFile, DamagedFilesGiveDefaultsForWhatCannotBeRead) {
    using namespace std::string_literals;
    std::string junk;
    std::uint32_t state = 7;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        junk += static_cast<char>(state >> 24);
    }
    const std::string longLine(100 * 1024, 'd');
    struct Row {
        const char* name;
        std::string bytes;
        bool shortAlgebraic;
        bool makeBakBackups;
        std::string lastGamesDir;
        std::string caption1; // entry 1's caption as read
        bool shown1;
    } rows[] = {
        {"empty file", "", true, false, "", "&1 File 1", false},
        {"binary junk", junk, false, false, "", "", false},
        {"truncated flags line", "LB", false, true, "", "&1 File 1", false},
        {"truncated before the directory", "SBI\r\n", true, true, "", "&1 File 1", false},
        {"truncated in a caption", "S\r\nTT\r\n&1 /games/a.zrk\r\n&2 /ga", true, false, "",
         "&1 /games/a.zrk", true},
        {"100 KB flags line", longLine + "\r\nTFFFFFFF\r\n&1 a.zrk\r\n", false, false, "",
         "&1 a.zrk", true},
        {"100 KB directory line", "SI\r\n" + longLine + "\r\nT\r\n&1 a.zrk\r\n", true, false,
         std::string(255, 'd'), "&1 a.zrk", true},
        {"100 KB caption", "S\r\nT\r\n&1 " + longLine + "\r\n", true, false, "",
         "&1 " + std::string(252, 'd'), true},
        {"NUL bytes", "S\0B\r\nT\0T\r\n&1 a\0.zrk\r\n"s, true, true, "", "&1 a\0.zrk"s, true},
    };
    const auto dir =
        std::filesystem::temp_directory_path() / ("zrk_damaged_ini_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(dir / "ZAVERORU.INI", std::ios::binary) << row.bytes;
        Settings s;
        EXPECT_TRUE(readSettingsFile(s, dir.string()));
        if (row.name != std::string("binary junk")) {
            EXPECT_EQ(s.shortAlgebraic, row.shortAlgebraic);
            EXPECT_EQ(s.makeBakBackups, row.makeBakBackups);
            EXPECT_EQ(s.lastGamesDir, row.lastGamesDir);
            EXPECT_EQ(s.recentFiles[0].caption, row.caption1);
            EXPECT_EQ(s.recentFiles[0].shown, row.shown1);
        }
        EXPECT_LE(s.lastGamesDir.size(), 255u);
        for (const RecentFile& entry : s.recentFiles) EXPECT_LE(entry.caption.size(), 255u);
        Settings back;
        applySettingsText(back, settingsFileText(s));
        EXPECT_EQ(settingsFileText(back), settingsFileText(s));
    }

    // Rewriting it on a full disk leaves the file as it was.
    testing::FakeUi ui;
    Settings s;
    s.lastGamesDir = std::string(200, 'g');
    const std::string before = "S\r\nFFFFFFFF\r\n";
    std::ofstream(dir / "ZAVERORU.INI", std::ios::binary) << before;
    EXPECT_FALSE(
        testing::withFileSizeLimit(100, [&] { return writeSettingsFile(s, dir.string(), ui); }));
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"INI file not updated"});
    std::string bytes;
    ASSERT_TRUE(readWholeFile((dir / "ZAVERORU.INI").string(), bytes));
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir);
}

// The paths of entries 1 to 8.
std::vector<std::string> paths(const Settings& s) {
    std::vector<std::string> all;
    for (int k = 1; k <= 8; ++k) all.push_back(s.recentPath(k));
    return all;
}

Settings withRecent(std::vector<std::string> files) {
    Settings s;
    for (int k = 1; k <= 8; ++k) {
        s.recentFiles[static_cast<size_t>(k - 1)].caption =
            recentPrefix(k) + files[static_cast<size_t>(k - 1)];
        s.recentFiles[static_cast<size_t>(k - 1)].shown = true;
    }
    return s;
}

TEST(RecentFiles, MoveToFront) {
    const std::vector<std::string> start{"/g/A", "/g/B", "/g/C", "/g/D",
                                         "/g/E", "/g/F", "/g/G", "/g/H"};
    struct Row {
        const char* name;
        std::string path;
        std::vector<std::string> expected;
    } rows[] = {
        {"AlreadyFirst", "/g/A", start},
        {"FromEntryFour", "/g/D", {"/g/D", "/g/A", "/g/B", "/g/C", "/g/E", "/g/F", "/g/G", "/g/H"}},
        {"FromEntryEightOnly",
         "/g/H",
         {"/g/H", "/g/A", "/g/B", "/g/C", "/g/D", "/g/E", "/g/F", "/g/G"}},
        {"NewFile", "/g/Z", {"/g/Z", "/g/A", "/g/B", "/g/C", "/g/D", "/g/E", "/g/F", "/g/G"}},
        {"CaseCounts", "/g/a", {"/g/a", "/g/A", "/g/B", "/g/C", "/g/D", "/g/E", "/g/F", "/g/G"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = withRecent(start);
        updateRecentFiles(s, row.path, false);
        EXPECT_EQ(paths(s), row.expected);
        EXPECT_EQ(s.recentFiles[1].caption, "&2 " + row.expected[1]);
    }
    Settings quiet = withRecent(start);
    updateRecentFiles(quiet, "/g/Z", true);
    updateRecentFiles(quiet, "/g/Z", false, true);
    EXPECT_EQ(paths(quiet), start);

    // Shown flags travel with their entries; the new first entry is shown.
    Settings fresh;
    updateRecentFiles(fresh, "/g/X.zrk", false);
    EXPECT_TRUE(fresh.recentSeparatorShown());
    EXPECT_FALSE(fresh.recentFiles[1].shown);
    EXPECT_EQ(fresh.recentFiles[1].caption, "&2 File 1");
    EXPECT_EQ(fresh.recentFiles[7].caption, "&8 File 7");
}

// One file is one entry, however its path was spelt: relative to the current directory, with
// "." and ".." in it, or absolute. Entries are kept absolute and normalised, including those a
// settings file brought in another spelling.
TEST(RecentFiles, OneFileIsOneEntryHoweverItsPathIsSpelt) {
    const std::string here = std::filesystem::current_path().string();
    struct Row {
        const char* name;
        std::string listed; // entry 3 before
        std::string opened;
    } rows[] = {
        {"RelativeThenAbsolute", "game.zrk", here + "/game.zrk"},
        {"AbsoluteThenRelative", here + "/game.zrk", "game.zrk"},
        {"DotSegments", here + "/game.zrk", here + "/./corr/../game.zrk"},
        {"DoubledSeparator", "./game.zrk", here + "//game.zrk"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s =
            withRecent({"/g/A", "/g/B", row.listed, "/g/D", "/g/E", "/g/F", "/g/G", "/g/H"});
        updateRecentFiles(s, row.opened, false);
        EXPECT_EQ(paths(s), (std::vector<std::string>{here + "/game.zrk", "/g/A", "/g/B", "/g/D",
                                                      "/g/E", "/g/F", "/g/G", "/g/H"}));
        // Opened once more, in yet another spelling, it stays the one first entry.
        updateRecentFiles(s, "./game.zrk", false);
        EXPECT_EQ(s.recentPath(1), here + "/game.zrk");
        EXPECT_EQ(s.recentPath(2), "/g/A");
    }
}

} // namespace
} // namespace zrk
