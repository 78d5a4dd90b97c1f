#include "mainwindow/bitmap_choice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "mainwindow/board_bitmaps.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "platform/file_size_limit.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using testing::FakeUi;

TEST(BitmapChoice, OnlyDirectoriesEndingInBmpHoldSets) {
    for (const char* name : {"WOOD.BMP", "wood.bmp", "Marble.Bmp", ".bmp"})
        EXPECT_EQ(bitmapDirectoryCheck(name), std::nullopt) << name;
    for (const char* name : {"WOOD", "..", "bmp", "WOOD.BMP.old", "WOODBMP"})
        EXPECT_EQ(bitmapDirectoryCheck(name),
                  std::string(name) + " : This is not a ????.bmp directory")
            << name;
}

// A start directory and a chosen set beside it, fresh for each test.
struct BitmapDirs : ::testing::Test {
    fs::path root = fs::temp_directory_path() /
                    ("zrk_choice_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path startDir = root / "games";
    fs::path setDir = startDir / "WOOD.BMP";
    FakeUi ui;

    BitmapDirs() {
        fs::remove_all(root);
        fs::create_directories(setDir);
    }
    ~BitmapDirs() override { fs::remove_all(root); }

    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& file) {
        std::string bytes;
        EXPECT_TRUE(readWholeFile(file.string(), bytes)) << file;
        return bytes;
    }
    // Every file of a directory by name, with its content.
    static std::map<std::string, std::string> contents(const fs::path& dir) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = read(entry.path());
        return files;
    }
    // The chosen set, every name spelt "name.BMP" but wpl, spelt "wpl.bmp".
    void writeSet(const std::string& tag) {
        for (std::string_view name : kBitmapNames)
            write(setDir / (std::string(name) + (name == "wpl" ? ".bmp" : ".BMP")),
                  tag + " " + std::string(name));
    }
    // The old default set in the start directory, spelt in upper case.
    void writeOldDefaults() {
        for (std::string_view name : kBitmapNames) {
            std::string upper(name);
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            write(startDir / (upper + ".bmp"), "old " + std::string(name));
        }
    }
};

TEST_F(BitmapDirs, TheListShowsTheParentAndTheSubdirectories) {
    fs::create_directories(startDir / "b");
    fs::create_directories(startDir / "C");
    write(startDir / "a.bmp", "a file, not a directory");
    EXPECT_EQ(directoryListEntries(startDir.string()),
              (std::vector<std::string>{"..", "b", "C", "WOOD.BMP"}));
    EXPECT_EQ(directoryListEntries((startDir / "b").string() + "/"),
              std::vector<std::string>{".."});
    const auto atRoot = directoryListEntries("/");
    EXPECT_TRUE(std::find(atRoot.begin(), atRoot.end(), "..") == atRoot.end());

    EXPECT_EQ(directoryListTarget(startDir.string(), "WOOD.BMP"), setDir.string());
    EXPECT_EQ(directoryListTarget(setDir.string() + "/", ".."), startDir.string());
    EXPECT_EQ(directoryListTarget("/", ".."), "/");
}

// Each copy replaces the old file under its own spelling; a bitmap the start directory lacks
// comes as "name.BMP". Other files of the start directory stay as they were.
TEST_F(BitmapDirs, MakingTheSetTheDefaultKeepsEachOldFilesName) {
    writeOldDefaults();
    fs::remove(startDir / "DARK.bmp");
    write(startDir / "ZAVERORU.INI", "L\r\n");
    writeSet("new");

    ASSERT_TRUE(installDefaultBitmaps(setDir.string(), startDir.string(), ui));
    EXPECT_TRUE(ui.messages().empty());
    const auto files = contents(startDir);
    EXPECT_EQ(files.size(), kBitmapCount + 1u);
    EXPECT_EQ(files.at("WPL.bmp"), "new wpl");
    EXPECT_EQ(files.at("LIGHT.bmp"), "new light");
    EXPECT_EQ(files.at("dark.BMP"), "new dark");
    EXPECT_EQ(files.at("ZAVERORU.INI"), "L\r\n");
    for (int i = 0; i < kBitmapCount; ++i)
        EXPECT_EQ(read(*existingBitmapFiles(startDir.string())[i]),
                  "new " + std::string(kBitmapNames[i]));
}

// A copy that fails part-way leaves the old set byte for byte and no temporary file behind.
TEST_F(BitmapDirs, AFailedCopyLeavesTheOldSetWhole) {
    struct Case {
        const char* what;
        std::function<void(BitmapDirs&)> spoil;
        std::string message;
        fs::path file; // in the start directory
    } cases[] = {
        {"a source that is gone", [](BitmapDirs& t) { fs::remove(t.setDir / "wnd.BMP"); },
         "Cannot open file ", "WOOD.BMP/wnd.bmp"},
        {"a disk that fills at the eleventh file",
         [](BitmapDirs& t) { write(t.setDir / "wnd.BMP", std::string(4000, 'x')); },
         "Cannot create file ", "WND.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(startDir);
        fs::create_directories(setDir);
        writeOldDefaults();
        writeSet("new");
        c.spoil(*this);
        const auto before = contents(startDir);
        FakeUi failing;
        const bool installed = testing::withFileSizeLimit(1000, [&] {
            return installDefaultBitmaps(setDir.string(), startDir.string(), failing);
        });
        EXPECT_FALSE(installed);
        EXPECT_EQ(failing.messages(),
                  std::vector<std::string>{c.message + (startDir / c.file).string()});
        EXPECT_EQ(contents(startDir), before);
    }
}

// The whole choice as the window runs it, with the loading of pixels stood in for.
TEST_F(BitmapDirs, AChoiceLoadsRedrawsAndAsks) {
    writeOldDefaults();
    writeSet("new");
    std::vector<std::string> loads;
    int redraws = 0;
    std::optional<std::string> loadFailure;
    const BitmapSetDisplay display{[&](const std::string& dir) {
                                       loads.push_back(dir);
                                       return loadFailure;
                                   },
                                   [&] { ++redraws; }};
    const auto oldSet = contents(startDir);

    // A directory that is not a set changes nothing.
    EXPECT_EQ(chooseBitmapDirectory(startDir.string(), "games", startDir.string(), ui, display),
              BitmapChoice::Refused);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"games : This is not a ????.bmp directory"});
    EXPECT_TRUE(loads.empty());

    // A set that is not whole: a warning beep and the message; the old set stays, nothing asked.
    loadFailure = bitmapErrorText((setDir / "wnd.bmp").string());
    ui = FakeUi();
    EXPECT_EQ(chooseBitmapDirectory(setDir.string(), "WOOD.BMP", startDir.string(), ui, display),
              BitmapChoice::Kept);
    EXPECT_EQ(ui.beeps, std::vector<BeepKind>{BeepKind::Warning});
    EXPECT_EQ(ui.messages(), std::vector<std::string>{*loadFailure});
    EXPECT_TRUE(ui.questions().empty());
    EXPECT_EQ(redraws, 0);

    // A whole set is loaded and shown; No leaves the default set alone.
    loadFailure.reset();
    ui = FakeUi();
    ui.script({Answer::No});
    EXPECT_EQ(chooseBitmapDirectory(setDir.string(), "WOOD.BMP", startDir.string(), ui, display),
              BitmapChoice::Loaded);
    EXPECT_EQ(loads.back(), setDir.string());
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(ui.questions(), std::vector<std::string>{"Make these bitmaps the default?"});
    EXPECT_EQ(ui.lastButtons, Buttons::YesNo);
    EXPECT_EQ(contents(startDir), oldSet);

    // Yes makes it the default.
    ui.script({Answer::Yes});
    EXPECT_EQ(chooseBitmapDirectory(setDir.string(), "WOOD.BMP", startDir.string(), ui, display),
              BitmapChoice::MadeDefault);
    EXPECT_EQ(read(startDir / "BKD.bmp"), "new bkd");
}

} // namespace
} // namespace zrk
