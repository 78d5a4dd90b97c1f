#include "mainwindow/board_bitmaps.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/fatal_error.h"

namespace zrk {

int bitmapIndex(int pieceCode, bool lightSquare) {
    if (pieceCode < 0 || pieceCode > 12) throw FatalError("Unrecognised piece");
    if (pieceCode == 0) return lightSquare ? kLightSquareBitmap : kDarkSquareBitmap;
    const bool black = pieceCode > 6;
    const int kind = (pieceCode - 1) % 6;
    return kind * 4 + (lightSquare ? 0 : 2) + (black ? 1 : 0);
}

int mirroredKnightIndex(int pieceCode, bool lightSquare) {
    const bool black = pieceCode > 6;
    return (black ? 2 : 0) + (lightSquare ? 0 : 1);
}

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::array<std::optional<std::string>, kBitmapCount> existingBitmapFiles(
    const std::string& directory) {
    // The directory's files by their lower-case names; the first of several spellings wins.
    std::map<std::string, std::string> present;
    std::error_code error;
    const std::filesystem::path dir = directory.empty() ? "." : directory;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        present.emplace(lowered(name), it->path().string());
    }

    std::array<std::optional<std::string>, kBitmapCount> files;
    for (int i = 0; i < kBitmapCount; ++i) {
        const auto hit = present.find(std::string(kBitmapNames[i]) + ".bmp");
        if (hit != present.end()) files[i] = hit->second;
    }
    return files;
}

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

std::string bitmapErrorText(const std::string& fileName) {
    return "Unable to open all the 26 BMP files for boardimages : " + fileName;
}

} // namespace zrk
