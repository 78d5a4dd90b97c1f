/*
 * Lists directories for browsing and loads a set of board bitmaps from the one chosen. The list
 * functions give a directory's entries and the path that an entry leads to. chooseBitmapDirectory
 * then checks the name, loads and redraws the set, and on a Yes has installDefaultBitmaps copy the
 * files into the start directory.
 */
#include "mainwindow/bitmap_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "mainwindow/board_bitmaps.h"
#include "platform/atomic_file.h"
#include "platform/file_set.h"

namespace zrk {

namespace fs = std::filesystem;

namespace {

std::string lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty name means the current directory. Normalising works on the text alone and does not
// follow symbolic links.
fs::path absoluteDirectory(const std::string& directory) {
    std::error_code error;
    fs::path path = fs::absolute(directory.empty() ? "." : directory, error).lexically_normal();
    // "/games/" and "/games" are one directory; the root keeps its separator.
    if (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
    return path;
}

} // namespace

std::vector<std::string> directoryListEntries(const std::string& directory) {
    const fs::path dir = absoluteDirectory(directory);
    std::vector<std::string> names;
    std::error_code error;
    // An error while reading ends the list with the names found so far; an entry whose kind cannot
    // be read is left out.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        if (it->is_directory(kindError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowered(a), lb = lowered(b);
        // Names that differ only in case fall back to the exact comparison, which keeps their
        // order fixed.
        return la != lb ? la < lb : a < b;
    });
    // Added after the sort so that it stays on top; a root directory does not get it.
    if (dir.has_relative_path()) names.insert(names.begin(), "..");
    return names;
}

std::string directoryListTarget(const std::string& directory, const std::string& entryName) {
    // Normalising resolves the parent entry: ".." in "/games/sets" gives "/games".
    return absoluteDirectory((absoluteDirectory(directory) / entryName).string()).string();
}

std::optional<std::string> bitmapDirectoryCheck(const std::string& entryName) {
    // The length test keeps the subtraction from wrapping around on short names. Only the name is
    // checked, in any case, so "Wood.BMP" passes.
    if (entryName.size() >= 4 && lowered(entryName.substr(entryName.size() - 4)) == ".bmp")
        return std::nullopt;
    return entryName + " : This is not a ????.bmp directory";
}

bool installDefaultBitmaps(const std::string& fromDir, const std::string& startDir, Ui& ui) {
    const BitmapSource source = findBitmapFiles(fromDir);
    const auto existing = existingBitmapFiles(startDir);
    const fs::path target = startDir.empty() ? "." : startDir;
    std::vector<FileReplacement> files(kBitmapCount);
    // The sources are read into memory before anything is written, so an unreadable one leaves the
    // start directory as it was.
    for (int i = 0; i < kBitmapCount; ++i) {
        if (!readWholeFile(source.files[i], files[i].bytes)) {
            ui.message("Cannot open file " + source.files[i]);
            return false;
        }
        // A file already there is replaced under its own path; a new name is built only where none
        // was found.
        files[i].path = existing[i] ? *existing[i]
                                    : (target / (std::string(kBitmapNames[i]) + ".BMP")).string();
    }
    std::string failed;
    if (!replaceFilesTogether(files, failed)) {
        ui.message("Cannot create file " + failed);
        return false;
    }
    return true;
}

BitmapChoice chooseBitmapDirectory(const std::string& directoryPath, const std::string& entryName,
                                   const std::string& startDir, Ui& ui,
                                   const BitmapSetDisplay& display) {
    if (const auto refusal = bitmapDirectoryCheck(entryName)) {
        ui.message(*refusal);
        return BitmapChoice::Refused;
    }
    if (const auto failure = display.loadReplacing(directoryPath)) {
        ui.beep(BeepKind::Warning);
        ui.message(*failure);
        return BitmapChoice::Kept;
    }
    display.redraw();
    if (ui.question("Make these bitmaps the default?", Buttons::YesNo) != Answer::Yes)
        return BitmapChoice::Loaded;
    // A failed copy still counts as Loaded, because the new set is already on display.
    return installDefaultBitmaps(directoryPath, startDir, ui) ? BitmapChoice::MadeDefault
                                                              : BitmapChoice::Loaded;
}

} // namespace zrk
