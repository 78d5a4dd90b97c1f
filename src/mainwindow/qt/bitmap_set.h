#pragma once

#include <QImage>
#include <array>
#include <optional>
#include <string>

#include "mainwindow/board_bitmaps.h"

namespace zrk {

// The pixels of the 26 board bitmaps and the four mirrored knights. Which files make up a set is
// decided by findBitmapFiles; this class only reads them, or the built-in set when the directory
// holds none.
class BitmapSet {
public:
    // Loads every bitmap of the directory's set. Returns the name of the first file that is
    // missing or not a readable bitmap; the set in use is then unchanged.
    std::optional<std::string> load(const std::string& directory);

    // Loads the set of a chosen directory in place of the one in use. The new pixels are read
    // beside the old ones and take their place only when all 26 were read, so a set that is not
    // whole leaves the old set in use. Returns the message naming the first file that failed; a
    // directory holding none of the files is refused too, naming the first of them (the
    // built-in set stands in only at start-up).
    std::optional<std::string> loadReplacing(const std::string& directory);

    const QImage& bitmap(int index) const { return bitmaps_[index]; }
    const QImage& mirroredKnight(int index) const { return mirrored_[index]; }
    bool builtIn() const { return builtIn_; }

private:
    std::optional<std::string> loadSource(const BitmapSource& source);

    std::array<QImage, kBitmapCount> bitmaps_;
    std::array<QImage, 4> mirrored_;
    bool builtIn_ = false;
};

} // namespace zrk
