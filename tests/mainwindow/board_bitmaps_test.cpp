/*
 * Checks how pieces map to bitmap names, how a directory is searched for the 26 files and how a
 * file's bytes are judged whole, with no window involved. The piece tests go from a code and a
 * square colour to an index and read the name back from kBitmapNames. The directory tests put tiny
 * files in a directory of their own and look at the builtIn, missing and files results. The last
 * test builds bitmaps in memory and cuts them at chosen places.
 */
#include "mainwindow/board_bitmaps.h"

#include <gtest/gtest.h>

#include <cstdint>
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
        {WhitePawn, true, "wpl"},   {BlackPawn, true, "bpl"},    {WhitePawn, false, "wpd"},
        {BlackPawn, false, "bpd"},  {WhiteRook, false, "wrd"},   {BlackKnight, true, "bnl"},
        {WhiteBishop, true, "wbl"}, {BlackBishop, false, "bbd"}, {WhiteQueen, false, "wqd"},
        {BlackQueen, true, "bql"},  {WhiteKing, true, "wkl"},    {BlackKing, false, "bkd"},
        {Empty, true, "light"},     {Empty, false, "dark"},
    };
    // Comparing names instead of numbers ties the index to the table: "wrd" is the white rook on a
    // dark square. An empty square has a bitmap too, "light" or "dark".
    for (const Row& row : rows)
        EXPECT_EQ(kBitmapNames[bitmapIndex(row.code, row.light)], row.name) << row.name;
    // 13 is no piece code, and OffBoard marks a cell outside the board; neither may yield an index
    // into the table.
    EXPECT_THROW(bitmapIndex(13, true), FatalError);
    try {
        bitmapIndex(OffBoard, false);
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "Unrecognised piece");
    }
}

TEST(BoardBitmaps, MirroredKnightsFollowTheirSources) {
    // Two lookups: mirroredKnightIndex gives a slot among the turned knights, and
    // kMirroredKnightSources gives the index of the bitmap that slot is made from.
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(WhiteKnight, true)]], "wnl");
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(WhiteKnight, false)]], "wnd");
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(BlackKnight, true)]], "bnl");
    EXPECT_EQ(kBitmapNames[kMirroredKnightSources[mirroredKnightIndex(BlackKnight, false)]], "bnd");
}

// A fresh directory of its own for each test.
struct BitmapDirectory : ::testing::Test {
    fs::path dir;
    BitmapDirectory() {
        // The process id and the test name keep runs at the same time apart. Removing the
        // directory first clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() /
              ("zrk_bitmaps_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BitmapDirectory() override { fs::remove_all(dir); }
    // Two bytes are enough because the search goes by file name; the contents are judged
    // separately by wholeBitmapFile.
    void touch(const std::string& name) { std::ofstream(dir / name) << "BM"; }
};

TEST_F(BitmapDirectory, NoneOfTheFilesGivesTheBuiltInSet) {
    touch("readme.txt");
    const BitmapSource source = findBitmapFiles(dir.string());
    EXPECT_TRUE(source.builtIn);
    // Finding none of the names is no error, so no missing file is reported, unlike a set that is
    // there in part.
    EXPECT_FALSE(source.missing);
}

TEST_F(BitmapDirectory, NamesMatchWithoutRegardToCase) {
    for (int i = 0; i < kBitmapCount; ++i) {
        std::string name(kBitmapNames[i]);
        // Three spellings take turns: "wpl.BMP", then "BPL.BMP" with the name in capitals as well,
        // then a small name with ".Bmp". The middle loop runs over the name after the extension
        // has been added.
        if (i % 3 == 0)
            name += ".BMP";
        else if (i % 3 == 1)
            for (char& c : name += ".bmp") c = static_cast<char>(std::toupper(c));
        else
            name += ".Bmp";
        touch(name);
    }
    const BitmapSource source = findBitmapFiles(dir.string());
    EXPECT_FALSE(source.builtIn);
    EXPECT_FALSE(source.missing);
    // The results follow the order of kBitmapNames but keep the spelling on disk, without which
    // the files could not be opened on a case-sensitive file system.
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
    // Stops the test here if nothing is missing, as the next lines dereference the value. Both
    // "wnd" and "dark" are absent, and the earlier one in the table is named.
    ASSERT_TRUE(source.missing);
    EXPECT_EQ(*source.missing, (dir / "wnd.bmp").string());
    EXPECT_EQ(bitmapErrorText(*source.missing),
              "Unable to open all the 26 BMP files for boardimages : " +
                  (dir / "wnd.bmp").string());
}

TEST_F(BitmapDirectory, ADirectoryThatIsNotThereHoldsNoSet) {
    EXPECT_TRUE(findBitmapFiles((dir / "absent").string()).builtIn);
}

// A Windows bitmap file of width x height pixels, bottom-up unless the height is negative.
std::string bitmapFile(int width, int height, int bitsPerPixel, int compression = 0,
                       std::uint32_t imageSize = 0, std::string pixels = {}) {
    // Appends the low byte first, as the format wants: 40 in four bytes becomes 28 00 00 00 in
    // hex.
    auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // A palette has four bytes for each possible pixel value, so 8 bits give 4 << 8 = 1024 bytes
    // and the pixels start at 14 + 40 + 1024 = 1078. At 24 bits they start at 54.
    const std::uint32_t palette = bitsPerPixel <= 8 ? 4u << bitsPerPixel : 0;
    const std::uint32_t offset = 14 + 40 + palette;
    if (pixels.empty()) {
        // Rows are padded to a multiple of four bytes. For 48 pixels of 24 bits: (1152 + 31) / 32
        // = 36 words, or 144 bytes, so 48 rows take 6912.
        const std::uint32_t stride =
            (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
        pixels.assign(stride * static_cast<std::uint32_t>(height < 0 ? -height : height), '\x55');
    }
    std::string file = "BM";
    le(file, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    le(file, 0, 4);
    le(file, offset, 4);
    le(file, 40, 4);
    le(file, static_cast<std::uint32_t>(width), 4);
    // A height of -48 wraps to 0xFFFFFFD0, the two's complement that marks a top-down file.
    le(file, static_cast<std::uint32_t>(height), 4);
    le(file, 1, 2);
    le(file, static_cast<std::uint32_t>(bitsPerPixel), 2);
    le(file, static_cast<std::uint32_t>(compression), 4);
    le(file, imageSize, 4);
    le(file, 2835, 4);
    le(file, 2835, 4);
    le(file, 0, 4);
    le(file, 0, 4);
    file.append(palette, '\0');
    return file + pixels;
}

TEST(BoardBitmaps, AFileCutShortIsNoWholeBitmap) {
    const std::string rgb = bitmapFile(48, 48, 24);
    const std::string paletted = bitmapFile(48, 48, 8);
    const std::string topDown = bitmapFile(48, -48, 32);
    // Run-length pixels, stored as 48 runs of 48 and the end-of-line and end-of-bitmap marks.
    std::string runs;
    // The explicit length 4 keeps the zero bytes, at which the string would otherwise end. Hex 30
    // is the run of 48, 01 the palette index, and 00 00 ends the line.
    for (int row = 0; row < 48; ++row) runs += std::string("\x30\x01\x00\x00", 4);
    // Turns the last 00 00 into 00 01, the end of the bitmap.
    runs[runs.size() - 1] = '\x01';
    const std::string rle = bitmapFile(48, 48, 8, 1, static_cast<std::uint32_t>(runs.size()), runs);
    // The cuts match the layout: 54 + 512 stops halfway through the 1024-byte palette, and 192 is
    // one row of 48 four-byte pixels. The 7000 bytes of "x" are longer than the whole 24-bit file
    // of 6966, so length alone is not enough.
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
    } rows[] = {
        {"24-bit, whole", rgb, true},
        {"24-bit, one byte short", rgb.substr(0, rgb.size() - 1), false},
        {"24-bit, half the rows", rgb.substr(0, rgb.size() / 2), false},
        {"24-bit, the headers alone", rgb.substr(0, 54), false},
        {"24-bit, cut in the header", rgb.substr(0, 20), false},
        {"8-bit with its palette, whole", paletted, true},
        {"8-bit, cut in the palette", paletted.substr(0, 54 + 512), false},
        {"32-bit top-down, whole", topDown, true},
        {"32-bit top-down, one row short", topDown.substr(0, topDown.size() - 192), false},
        {"run-length, whole", rle, true},
        {"run-length, cut", rle.substr(0, rle.size() - 10), false},
        {"not a bitmap", std::string(7000, 'x'), false},
        {"empty", "", false},
    };
    for (const auto& row : rows) EXPECT_EQ(wholeBitmapFile(row.bytes), row.whole) << row.what;
}

} // namespace
} // namespace zrk
