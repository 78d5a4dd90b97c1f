#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace zrk {

// One entry of the File menu's list of recently used game files: its caption ("&3 " and the full
// path) and whether it is shown.
struct RecentFile {
    std::string caption;
    bool shown = false;
};

// The user settings of one run, read from ZAVERORU.INI at start-up and written back at the end.
// startDir and analysisDepth are never stored. ownName, when there is one, has a line
// "OwnName=" + the name after the eight captions.
struct Settings {
    static constexpr int kRecentFiles = 8;

    Settings();

    bool shortAlgebraic = true;
    bool win95Ordering = false;
    bool existingMovesOnly = false;
    bool hintsSuppressed = false;
    std::string lastGamesDir;
    bool makeBakBackups = false;
    bool showLastFew = false;
    bool loadLibraryOnStartup = false;
    bool reversedKnights = false;
    bool printDiagram = false;
    // Entry k of the menu (1 to 8) is recentFiles[k - 1].
    std::array<RecentFile, kRecentFiles> recentFiles;
    std::string ownName;
    std::string startDir;
    std::int16_t analysisDepth = 23;

    // The separator above the recent files is shown exactly when entry 1 is.
    bool recentSeparatorShown() const { return recentFiles[0].shown; }
    // The path of entry k (1 to 8): its caption without the three-character prefix.
    std::string recentPath(int k) const;
};

// "&1 " for entry 1 up to "&8 " for entry 8.
std::string recentPrefix(int k);

// The path as the recent-file list keeps it: absolute (against the current directory) and
// normalised, without "." and ".." and doubled separators. Symbolic links are left as they are.
std::string recentFilePath(const std::string& path);

// Moves the file to the front of the recent-file list: nothing when quietMode or importing is set
// or the file is already entry 1; a file found as entry 1 to 7 in another spelling (relative,
// with "." or "..") is taken out of its place, and any other file pushes entry 8 off the end.
// Entries are kept in the form recentFilePath gives; paths are compared in that form, exactly,
// letter case included.
void updateRecentFiles(Settings& settings, const std::string& path, bool quietMode,
                       bool importing = false);

// The text of ZAVERORU.INI for these settings: the flags line, the directory line when there is
// one, the visibility line, the eight captions and, when the user's own name is known, the
// "OwnName=" line, each line ending in CR LF.
std::string settingsFileText(const Settings& settings);

// Applies a settings file's text to the settings, line by line; what the text lacks keeps its
// value, except that missing caption lines give empty captions. Any bytes are taken: the
// directory and the captions are cut to 255 characters, and nothing in the text can make the
// reading fail.
void applySettingsText(Settings& settings, std::string_view text);

// Reads ZAVERORU.INI of the directory into the settings. A missing or unreadable file is no error:
// the settings keep their values. Returns true when the file was read.
bool readSettingsFile(Settings& settings, const std::string& directory);

// Rewrites ZAVERORU.INI in the directory; on failure shows "INI file not updated" and returns
// false, leaving the previous file whole.
bool writeSettingsFile(const Settings& settings, const std::string& directory, Ui& ui);

} // namespace zrk
