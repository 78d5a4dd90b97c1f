/*
 * Numbers the bitmap for a piece on a square, finds a set's files in a directory and checks the
 * bytes of a bitmap file. The order of kBitmapNames ties the parts together: bitmapIndex computes
 * positions in it, and both file searches fill their arrays by it. findBitmapFiles builds on
 * existingBitmapFiles and adds names for the gaps. wholeBitmapFile works on bytes already read, so
 * it opens nothing itself. No state is kept between calls.
 */
#include "mainwindow/board_bitmaps.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/fatal_error.h"

namespace zrk {

// Each kind of piece owns four neighbouring indices. Code 9 on a dark square: kind (9 - 1) % 6 =
// 2, so 2 * 4 + 2 + 1 = 11, which is "bnd". Negative codes are refused as well as those above 12.
int bitmapIndex(int pieceCode, bool lightSquare) {
    if (pieceCode < 0 || pieceCode > 12) throw FatalError("Unrecognised piece");
    if (pieceCode == 0) return lightSquare ? kLightSquareBitmap : kDarkSquareBitmap;
    const bool black = pieceCode > 6;
    const int kind = (pieceCode - 1) % 6;
    return kind * 4 + (lightSquare ? 0 : 2) + (black ? 1 : 0);
}

// Here the piece's colour weighs more than the square's, unlike in bitmapIndex, to agree with
// kMirroredKnightSources: a black knight on dark gives 2 + 1 = 3, whose source is 11. The code is
// not checked to be a knight; the caller does that.
int mirroredKnightIndex(int pieceCode, bool lightSquare) {
    const bool black = pieceCode > 6;
    return (black ? 2 : 0) + (lightSquare ? 0 : 1);
}

namespace {

std::string lowered(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::array<std::optional<std::string>, kBitmapCount>
existingBitmapFiles(const std::string& directory) {
    // The directory's files by their lower-case names; the first of several spellings wins.
    std::map<std::string, std::string> present;
    std::error_code error;
    const std::filesystem::path dir = directory.empty() ? "." : directory;
    // The error_code forms do not throw: a directory that cannot be opened yields no files, and a
    // failed step ends the walk with what was found so far.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        present.emplace(lowered(name), it->path().string());
    }

    std::array<std::optional<std::string>, kBitmapCount> files;
    for (int i = 0; i < kBitmapCount; ++i) {
        // The names in kBitmapNames are lower case already, so they match the lowered keys
        // directly.
        const auto hit = present.find(std::string(kBitmapNames[i]) + ".bmp");
        if (hit != present.end()) files[i] = hit->second;
    }
    return files;
}

// Gives every index a file name, present or not, so that a message can name the first gap. A
// directory with none of the files counts as the built-in set, not as a broken one, and therefore
// reports nothing missing.
BitmapSource findBitmapFiles(const std::string& directory) {
    const std::filesystem::path dir = directory.empty() ? "." : directory;
    const auto existing = existingBitmapFiles(directory);
    BitmapSource source;
    int found = 0;
    for (int i = 0; i < kBitmapCount; ++i) {
        if (existing[i]) {
            source.files[i] = *existing[i];
            ++found;
        } else {
            source.files[i] = (dir / (std::string(kBitmapNames[i]) + ".bmp")).string();
            if (!source.missing) source.missing = source.files[i];
        }
    }
    source.builtIn = found == 0;
    if (source.builtIn) source.missing.reset();
    return source;
}

namespace {

// Starts at the highest byte and shifts down to the lowest: the bytes 2C 01 give 0x012C = 300.
// There is no bounds check, so the caller must know that at + size lies within bytes.
std::uint32_t littleEndian(std::string_view bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

} // namespace

bool wholeBitmapFile(std::string_view bytes) {
    // The file header (14 bytes) and at least the old 12-byte information header.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    // Held in 64 bits so that the sums with these 32-bit values below cannot wrap round.
    const std::uint64_t pixelsAt = littleEndian(bytes, 10, 4);
    const std::uint64_t headerSize = littleEndian(bytes, 14, 4);
    if (headerSize != 12 && headerSize < 40) return false;
    // Must come before the fields are read: the longer header is read up to byte 37, beyond the 26
    // bytes tested so far.
    if (bytes.size() < 14 + headerSize) return false;
    std::int64_t width = 0, height = 0;
    std::uint32_t bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) {
        width = littleEndian(bytes, 18, 2);
        height = littleEndian(bytes, 20, 2);
        bitsPerPixel = littleEndian(bytes, 24, 2);
    } else {
        width = static_cast<std::int32_t>(littleEndian(bytes, 18, 4));
        height = static_cast<std::int32_t>(littleEndian(bytes, 22, 4));
        bitsPerPixel = littleEndian(bytes, 28, 2);
        compression = littleEndian(bytes, 30, 4);
        imageSize = littleEndian(bytes, 34, 4);
    }
    // A negative height marks rows stored from the top down; only their number matters here.
    if (height < 0) height = -height;
    if (width <= 0 || height == 0 || bitsPerPixel == 0 || bitsPerPixel > 32) return false;
    // Plain rows (and rows with bit-field masks) are padded to four bytes; compressed pixels take
    // the size the header gives them.
    const bool plainRows = compression == 0 || compression == 3 || compression == 6;
    // At 5 pixels of 24 bits a row has 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes for 15
    // bytes of pixels.
    const std::uint64_t pixelBytes =
        plainRows ? static_cast<std::uint64_t>((width * bitsPerPixel + 31) / 32 * 4) *
                        static_cast<std::uint64_t>(height)
                  : imageSize;
    // Without a stated size there is nothing to measure compressed pixels against, so the file is
    // refused.
    if (!plainRows && pixelBytes == 0) return false;
    return pixelsAt >= 14 + headerSize && bytes.size() >= pixelsAt + pixelBytes;
}

std::string bitmapErrorText(const std::string& fileName) {
    return "Unable to open all the 26 BMP files for boardimages : " + fileName;
}

} // namespace zrk
