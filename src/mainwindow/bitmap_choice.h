#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace zrk {

// Choosing another set of board bitmaps: the user walks a directory list, picks a directory whose
// name ends in .bmp, the set there replaces the one in use, and on request becomes the default
// set in the start directory. Here is everything of it but the pixels, which the window loads.

constexpr int kBitmapsHelpTopic = 8;

// The entries of a directory list box standing at this directory: ".." (unless it is the root),
// then the subdirectories by name, without regard to letter case.
std::vector<std::string> directoryListEntries(const std::string& directory);

// The directory an entry of that list leads to; ".." leads to the parent.
std::string directoryListTarget(const std::string& directory, const std::string& entryName);

// Bitmap sets live in directories whose names end in .bmp, in any letter case. Returns the
// message for an entry that does not; nothing otherwise.
std::optional<std::string> bitmapDirectoryCheck(const std::string& entryName);

// Copies the 26 bitmaps of fromDir into startDir as the default set. Each replaces the file of its
// bitmap under that file's own spelling; a bitmap startDir lacks is written as "name.BMP". All 26
// are written before any old file is replaced, so a failure leaves the old set whole. Reports
// "Cannot open file " + source or "Cannot create file " + target and returns false on a failure.
bool installDefaultBitmaps(const std::string& fromDir, const std::string& startDir, Ui& ui);

// What the window does for a choice: load a directory's set in place of the one in use (returning
// the message when the new set is not whole; the set in use then stays), and redraw the board.
struct BitmapSetDisplay {
    std::function<std::optional<std::string>(const std::string& directory)> loadReplacing;
    std::function<void()> redraw;
};

enum class BitmapChoice {
    Refused,     // the entry is not a .bmp directory; nothing changed
    Kept,        // the new set was not whole; the old one stays in use
    Loaded,      // the new set is in use, not as the default
    MadeDefault, // the new set is in use and was copied into the start directory
};

// A click on entryName, which leads to directoryPath: checks the name, loads the set, redraws,
// and asks "Make these bitmaps the default?".
BitmapChoice chooseBitmapDirectory(const std::string& directoryPath, const std::string& entryName,
                                   const std::string& startDir, Ui& ui,
                                   const BitmapSetDisplay& display);

} // namespace zrk
