/*
 * Holds the phrases in sorted order and moves them between ShortCut.TXT, the list and the
 * clipboard. readShortcutFile locates the file and read turns its bytes into sorted phrases;
 * insert and remove set the changed flag, and writeShortcutFile writes only when it is set.
 * Sorting, locate and insert share lessIgnoringCase, and the binary searches work only while the
 * list is sorted by that same comparison.
 */
#include "correspondence/shortcut_texts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/text_lines.h"
#include "platform/typed_text.h"
#include "platform/unicode_text.h"

namespace zrk {

namespace {

// Windows-1252 letters folded to lower case: A-Z and the accented capitals 192..222 (but 215,
// the multiplication sign).
unsigned char folded(char c) {
    // A plain char may be signed, and the accented letters would then be negative and miss the
    // ranges below.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 192 && u <= 222 && u != 215))
        return static_cast<unsigned char>(u + 32);
    return u;
}

// The place of a phrase's character in the sorted list: a character of Windows-1252 sorts by its
// byte, folded as above, so phrases that fit the code page keep the order they always had; any
// other after them all, by its lower-case form.
char32_t sortRank(char32_t c) {
    const int byte = cp1252ByteOf(c);
    if (byte >= 0) return folded(static_cast<char>(byte));
    // Starts above 255, the highest byte rank. U+0416 has the lower-case form U+0436 and so ranks
    // 0x536.
    return 0x100 + lowerCaseOf(c);
}

// The characters of a phrase, one at a time; a byte outside UTF-8 counts as itself.
class Characters {
public:
    // Keeps a view only, so the text has to outlive the object.
    explicit Characters(std::string_view text) : text_(text) {}
    bool next(char32_t& c) {
        if (at_ >= text_.size()) return false;
        const size_t length = decodeUtf8Sequence(text_, at_, c);
        // No valid sequence starts here; stepping on by one byte makes sure the walk reaches the
        // end.
        if (length == 0) {
            c = static_cast<unsigned char>(text_[at_]);
            ++at_;
        } else {
            at_ += length;
        }
        return true;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Compares rank by rank up to the first difference; a text that is the beginning of another sorts
// before it, as "ab" before "abc".
bool lessIgnoringCase(std::string_view a, std::string_view b) {
    Characters x(a), y(b);
    char32_t cx = 0, cy = 0;
    while (true) {
        const bool moreX = x.next(cx), moreY = y.next(cy);
        // Tested first, so two equal texts that end together give false both ways, as the sort and
        // the searches require.
        if (!moreY) return false;
        if (!moreX) return true;
        const char32_t rx = sortRank(cx), ry = sortRank(cy);
        if (rx != ry) return rx < ry;
    }
}

// Compares bytes, not characters. The sizes are checked first because std::equal reads b for as
// long as a lasts.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

} // namespace

void ShortcutList::read(std::string_view fileText) {
    phrases_.clear();
    changed_ = false;
    // Without a NUL, find gives npos and substr keeps the whole text.
    fileText = fileText.substr(0, fileText.find('\0'));
    const std::string text = textOfFile(fileText, utf8_);
    for (const std::string_view line : splitLines(text))
        phrases_.push_back(blankControlCharacters(cutToCharacters(line, kMaxTextFileLine)));
    // Stable, so phrases that differ only in case keep the order they had in the file.
    std::stable_sort(phrases_.begin(), phrases_.end(), lessIgnoringCase);
}

std::string ShortcutList::fileText() const {
    std::string text;
    for (const std::string& phrase : phrases_) {
        text += phrase;
        text += "\r\n";
    }
    // utf8_ is not changed here, so the encoding is decided afresh at each call from the phrases
    // then in the list.
    if (utf8_ || !fitsCp1252(text)) return text;
    // Windows-1252 bytes that would read as UTF-8 next time are written as the UTF-8 they would
    // be taken for, so the phrases read back as they are.
    std::string bytes = utf8ToCp1252(text);
    return looksLikeUtf8(bytes) ? text : bytes;
}

// With "Bad move", "Good luck" and "Thanks", typing "g" gives 1. Typing "z" finds the end, 3,
// which is lowered to 2, the last phrase.
int ShortcutList::locate(std::string_view typed) const {
    if (phrases_.empty()) return -1;
    const auto found = std::lower_bound(phrases_.begin(), phrases_.end(), typed,
                                        [](const std::string& phrase, std::string_view text) {
                                            return lessIgnoringCase(phrase, text);
                                        });
    const auto index = static_cast<int>(found - phrases_.begin());
    return std::min(index, static_cast<int>(phrases_.size()) - 1);
}

int ShortcutList::insert(std::string_view typed) {
    // Cut and blanked before the search, so the place found fits the text that is stored.
    std::string phrase = blankControlCharacters(cutToCharacters(typed, kMaxTextFileLine));
    const auto place = std::upper_bound(
        phrases_.begin(), phrases_.end(), phrase,
        [](const std::string& text, const std::string& p) { return lessIgnoringCase(text, p); });
    // Taken before the insertion, which may move the storage and make the iterator invalid.
    const auto index = static_cast<int>(place - phrases_.begin());
    phrases_.insert(place, std::move(phrase));
    changed_ = true;
    return index;
}

bool ShortcutList::remove(int index) {
    if (index < 0 || index >= static_cast<int>(phrases_.size())) return false;
    phrases_.erase(phrases_.begin() + index);
    changed_ = true;
    return true;
}

std::string startDirFile(const std::string& startDir, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path exact = fs::path(startDir) / name;
    std::error_code error;
    // The exact spelling wins; the directory is searched only when it is not there.
    if (fs::is_regular_file(exact, error)) return exact.string();
    // The error code keeps the search from throwing: a directory that cannot be read just ends the
    // loop, and the exact path is returned.
    for (fs::directory_iterator it(startDir, error), end; !error && it != end;
         it.increment(error)) {
        if (equalIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(error))
            return it->path().string();
    }
    return exact.string();
}

ShortcutList readShortcutFile(const std::string& startDir) {
    ShortcutList list;
    std::string bytes;
    // After a failed read the changed flag is still false, so writeShortcutFile leaves the file
    // alone unless the list is changed later.
    if (readWholeFile(startDirFile(startDir, kShortcutFileName), bytes)) list.read(bytes);
    return list;
}

bool writeShortcutFile(const ShortcutList& list, const std::string& startDir, Ui& ui) {
    if (!list.changed()) return true;
    std::string error;
    // Goes to the path startDirFile finds, so a file named "SHORTCUT.TXT" is replaced under that
    // name and no second one appears.
    if (writeFileAtomically(startDirFile(startDir, kShortcutFileName), list.fileText(), error))
        return true;
    ui.message("ShortCut.TXT not updated");
    return false;
}

bool offerShortcuts(const ShortcutList& list, Ui& ui, Clipboard& clipboard) {
    if (list.empty()) {
        ui.message("File Shortcut.txt is absent or empty");
        return false;
    }
    clipboard.setText(" ");
    return true;
}

std::optional<std::string> chooseShortcut(const ShortcutList& list, std::optional<int> selected,
                                          Clipboard& clipboard) {
    // An index outside the list counts as no choice, and the clipboard is not touched.
    if (!selected || *selected < 0 || *selected >= static_cast<int>(list.phrases().size()))
        return std::nullopt;
    const std::string phrase = blankControlCharacters(list.phrases()[*selected]);
    clipboard.setText(phrase);
    return phrase;
}

} // namespace zrk
