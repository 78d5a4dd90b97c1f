#include "mainwindow/board_bitmaps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/fatal_error.h"
#include "rules/board.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

TEST(BoardBitmaps, IndexOfEveryPieceOnBothColours) {
    struct Row {
        int code;
        bool light;
        const char* name;
    } rows[] = {
        {WhitePawn, true, "wpl"},    {BlackPawn, true, "bpl"},   {WhitePawn, false, "wpd"},
        {BlackPawn, false, "bpd"},   {WhiteRook, false, "wrd"},  {BlackKnight, true, "bnl"},
        {WhiteBishop, true, "wbl"},  {BlackBishop, false, "bbd"}, {WhiteQueen, false, "wqd"},
        {BlackQueen, true, "bql"},   {WhiteKing, true, "wkl"},   {BlackKing, false, "bkd"},
        {Empty, true, "light"},      {Empty, false, "dark"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(kBitmapNames[bitmapIndex(row.code, row.light)], row.name) << row.name;
    EXPECT_THROW(bitmapIndex(13, true), FatalError);
    try {
        bitmapIndex(OffBoard, false);
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "Unrecognised piece");
    }
}

TEST(BoardBitmaps, MirroredKnightsFollowTheirSources) {
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(WhiteKnight, true)]], "wnl");
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(WhiteKnight, false)]], "wnd");
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(BlackKnight, true)]], "bnl");
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(BlackKnight, false)]], "bnd");
}

// A fresh directory of its own for each test.
struct BitmapDirectory : ::testing::Test {
    fs::path dir;
    BitmapDirectory() {
        dir = fs::temp_directory_path() /
              ("zrk_bitmaps_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()
                                                ->current_test_info()
                                                ->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BitmapDirectory() override { fs::remove_all(dir); }
    void touch(const std::string& name) { std::ofstream(dir / name) << "BM"; }
};

TEST_F(BitmapDirectory, NoneOfTheFilesGivesTheBuiltInSet) {
    touch("readme.txt");
    const BitmapSource source = findBitmapFiles(dir.string());
    EXPECT_TRUE(source.builtIn);
    EXPECT_FALSE(source.missing);
}

TEST_F(BitmapDirectory, NamesMatchWithoutRegardToCase) {
    for (int i = 0; i < kBitmapCount; ++i) {
        std::string name(kBitmapNames[i]);
        if (i % 3 == 0) name += ".BMP";
        else if (i % 3 == 1) for (char& c : name += ".bmp") c = static_cast<char>(std::toupper(c));
        else name += ".Bmp";
        touch(name);
    }
    const BitmapSource source = findBitmapFiles(dir.string());
    EXPECT_FALSE(source.builtIn);
    EXPECT_FALSE(source.missing);
    EXPECT_EQ(fs::path(source.files[0]).filename(), "wpl.BMP");
    EXPECT_EQ(fs::path(source.files[1]).filename(), "BPL.BMP");
    for (const std::string& file : source.files) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(BitmapDirectory, APartSetNamesTheFirstMissingFile) {
    for (int i = 0; i < kBitmapCount; ++i)
        if (kBitmapNames[i] != "wnd" && kBitmapNames[i] != "dark")
            touch(std::string(kBitmapNames[i]) + ".bmp");
    const BitmapSource source = findBitmapFiles(dir.string());
    EXPECT_FALSE(source.builtIn);
    ASSERT_TRUE(source.missing);
    EXPECT_EQ(*source.missing, (dir / "wnd.bmp").string());
    EXPECT_EQ(bitmapErrorText(*source.missing),
              "Unable to open all the 26 BMP files for boardimages : " + (dir / "wnd.bmp").string());
}

TEST_F(BitmapDirectory, ADirectoryThatIsNotThereHoldsNoSet) {
    EXPECT_TRUE(findBitmapFiles((dir / "absent").string()).builtIn);
}

} // namespace
} // namespace zrk
