#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zrk {

// The 26 board bitmaps, in their fixed index order: each piece on a light and a dark square, then
// the two empty squares. Pieces come in the order of their codes (pawn, rook, knight, bishop,
// queen, king), each as white light, black light, white dark, black dark.
constexpr int kBitmapCount = 26;
constexpr int kLightSquareBitmap = 24;
constexpr int kDarkSquareBitmap = 25;
constexpr int kBitmapSize = 48;

constexpr std::array<std::string_view, kBitmapCount> kBitmapNames = {
    "wpl", "bpl", "wpd", "bpd", "wrl", "brl", "wrd", "brd", "wnl", "bnl", "wnd", "bnd",   "wbl",
    "bbl", "wbd", "bbd", "wql", "bql", "wqd", "bqd", "wkl", "bkl", "wkd", "bkd", "light", "dark"};

// The bitmap of a square: the empty square or the piece of this code on the square's colour.
// Throws FatalError "Unrecognised piece" for a code above 12.
int bitmapIndex(int pieceCode, bool lightSquare);

// The four mirrored knights, rebuilt from wnl, wnd, bnl and bnd in that order.
constexpr std::array<int, 4> kMirroredKnightSources = {8, 10, 9, 11};
// Which mirrored knight stands for a knight of this code on this square colour.
int mirroredKnightIndex(int pieceCode, bool lightSquare);

// Where the bitmaps of a set come from. The directory is searched with names compared without
// regard to letter case, as on the system the sets were made for: "WPL.BMP" is the bitmap wpl.
struct BitmapSource {
    bool builtIn = false;                        // none of the 26 files is there
    std::array<std::string, kBitmapCount> files; // full file names, when not builtIn
    std::optional<std::string> missing;          // the first file that is not there
};
BitmapSource findBitmapFiles(const std::string& directory);

// The bitmap files a directory holds, by index, under their own spelling ("WPL.bmp"); an empty
// slot for a bitmap that is not there.
std::array<std::optional<std::string>, kBitmapCount>
existingBitmapFiles(const std::string& directory);

// True when the bytes are a Windows bitmap file that holds all the pixel data its headers promise.
// The image readers accept a file cut short and draw the missing rows as whatever they find, so
// a set is checked with this before its files are read.
bool wholeBitmapFile(std::string_view bytes);

// The message for a set that cannot be loaded, given the file that failed.
std::string bitmapErrorText(const std::string& fileName);

} // namespace zrk
