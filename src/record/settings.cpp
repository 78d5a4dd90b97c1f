#include "record/settings.h"

#include "platform/text_lines.h"

#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/unicode_text.h"

namespace zrk {

namespace {

constexpr const char* kSettingsFileName = "ZAVERORU.INI";
constexpr size_t kMaxSettingsText = 255;
// The user's own name follows the eight captions on a line of its own that says what it is, so a
// file without it reads as before and a reader that stops after the captions never sees it.
// A name that Windows-1252 cannot hold is written in UTF-8 on a line of another name, which a
// reader that knows only the first passes over.
constexpr std::string_view kOwnNamePrefix = "OwnName=";
constexpr std::string_view kOwnNameUtf8Prefix = "OwnNameUTF8=";

std::string settingsPath(const std::string& directory) {
    if (directory.empty()) return kSettingsFileName;
    return (std::filesystem::path(directory) / kSettingsFileName).string();
}

} // namespace

std::string recentPrefix(int k) {
    std::string prefix(1, '&');
    if (k >= 0 && k <= 9)
        prefix += static_cast<char>('0' + k);
    else
        prefix += std::to_string(k);
    prefix += ' ';
    return prefix;
}

Settings::Settings() {
    for (int k = 1; k <= kRecentFiles; ++k)
        recentFiles[static_cast<size_t>(k - 1)].caption =
            recentPrefix(k) + "File " + std::to_string(k);
}

std::string Settings::recentPath(int k) const {
    const std::string& caption = recentFiles[static_cast<size_t>(k - 1)].caption;
    return caption.size() > 3 ? caption.substr(3) : std::string();
}

namespace {

// An absolute path without "." or ".." segments or doubled separators is its own normal form; a
// multiple import passes every file it writes here, so the common case asks nothing of the
// system.
bool alreadyNormal(std::string_view path) {
    if (!std::filesystem::path(path).is_absolute()) return false;
    constexpr char s = static_cast<char>(std::filesystem::path::preferred_separator);
    const std::string doubled{s, s}, dot{s, '.', s}, dots{s, '.', '.', s};
    if (path.find(doubled) != std::string_view::npos || path.find(dot) != std::string_view::npos ||
        path.find(dots) != std::string_view::npos)
        return false;
    return !path.ends_with(std::string{s, '.'}) && !path.ends_with(std::string{s, '.', '.'});
}

} // namespace

std::string recentFilePath(const std::string& path) {
    if (path.empty() || alreadyNormal(path)) return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

void updateRecentFiles(Settings& settings, const std::string& path, bool quietMode,
                       bool importing) {
    if (quietMode || importing) return;
    // Written in place: a multiple import passes here once for every game file it writes.
    auto& entries = settings.recentFiles;
    auto pathOf = [&](int k) {
        const std::string& caption = entries[static_cast<size_t>(k - 1)].caption;
        return caption.size() > 3 ? std::string_view(caption).substr(3) : std::string_view();
    };
    // One file, one entry: "game.zrk", "./game.zrk" and the absolute path are the same file.
    // An entry a settings file brought in another spelling is compared in this form too.
    const std::string canonical = recentFilePath(path);
    auto names = [&](int k) {
        const std::string_view entry = pathOf(k);
        return entry == canonical ||
               (!alreadyNormal(entry) && recentFilePath(std::string(entry)) == canonical);
    };
    if (pathOf(1) == canonical) return;
    int k = Settings::kRecentFiles;
    for (int j = 1; j <= 7; ++j)
        if (names(j)) {
            k = j;
            break;
        }
    for (int j = k; j >= 2; --j) {
        std::string& caption = entries[static_cast<size_t>(j - 1)].caption;
        const std::string_view previous = pathOf(j - 1);
        caption.assign(recentPrefix(j));
        caption.append(previous);
        entries[static_cast<size_t>(j - 1)].shown = entries[static_cast<size_t>(j - 2)].shown;
    }
    entries[0].caption.assign(recentPrefix(1));
    entries[0].caption.append(canonical);
    entries[0].shown = true;
}

std::string settingsFileText(const Settings& s) {
    std::string flags(1, s.shortAlgebraic ? 'S' : 'L');
    const std::pair<bool, char> letters[] = {
        {s.win95Ordering, '5'},         {s.existingMovesOnly, '*'}, {s.hintsSuppressed, 'H'},
        {!s.lastGamesDir.empty(), 'I'}, {s.makeBakBackups, 'B'},    {s.showLastFew, 'F'},
        {s.loadLibraryOnStartup, 'O'},  {s.reversedKnights, 'R'},   {s.printDiagram, 'T'},
    };
    for (const auto& [on, letter] : letters)
        if (on) flags += letter;
    std::string text = flags + "\r\n";
    if (!s.lastGamesDir.empty()) text += s.lastGamesDir + "\r\n";
    for (const RecentFile& entry : s.recentFiles) text += entry.shown ? 'T' : 'F';
    text += "\r\n";
    for (const RecentFile& entry : s.recentFiles) text += entry.caption + "\r\n";
    if (!s.ownName.empty()) {
        if (fitsCp1252(s.ownName))
            text.append(kOwnNamePrefix).append(utf8ToCp1252(s.ownName)).append("\r\n");
        else
            text.append(kOwnNameUtf8Prefix).append(s.ownName).append("\r\n");
    }
    return text;
}

void applySettingsText(Settings& s, std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text);
    size_t next = 0;
    auto nextLine = [&]() -> const std::string_view* {
        return next < lines.size() ? &lines[next++] : nullptr;
    };
    const std::string_view* flags = nextLine();
    if (!flags) return;
    auto has = [&](char c) { return flags->find(c) != std::string_view::npos; };
    s.shortAlgebraic = has('S');
    s.win95Ordering = has('5');
    s.existingMovesOnly = has('*');
    s.hintsSuppressed = has('H');
    s.makeBakBackups = has('B');
    s.showLastFew = has('F');
    s.loadLibraryOnStartup = has('O');
    s.reversedKnights = has('R');
    s.printDiagram = has('T');
    if (has('I')) {
        const std::string_view* directory = nextLine();
        if (!directory) return;
        s.lastGamesDir = std::string(directory->substr(0, kMaxSettingsText));
    }
    const std::string_view* visibility = nextLine();
    if (!visibility) return;
    for (size_t k = 0; k < s.recentFiles.size(); ++k)
        s.recentFiles[k].shown = k < visibility->size() && (*visibility)[k] == 'T';
    for (RecentFile& entry : s.recentFiles) {
        const std::string_view* caption = nextLine();
        // A caption is a menu text of at most 255 characters, as the directory is.
        entry.caption = caption ? std::string(caption->substr(0, kMaxSettingsText)) : std::string();
    }
    const std::string_view* name = nextLine();
    if (name && name->starts_with(kOwnNamePrefix))
        s.ownName = cp1252ToUtf8(name->substr(kOwnNamePrefix.size(), kMaxSettingsText));
    if (name && name->starts_with(kOwnNameUtf8Prefix))
        s.ownName =
            cutToCharacters(asUtf8(name->substr(kOwnNameUtf8Prefix.size())), kMaxSettingsText);
}

bool readSettingsFile(Settings& settings, const std::string& directory) {
    std::string bytes;
    if (!readWholeFile(settingsPath(directory), bytes)) return false;
    applySettingsText(settings, bytes);
    return true;
}

bool writeSettingsFile(const Settings& settings, const std::string& directory, Ui& ui) {
    std::string error;
    if (writeFileAtomically(settingsPath(directory), settingsFileText(settings), error))
        return true;
    ui.message("INI file not updated");
    return false;
}

} // namespace zrk
