#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/ui.h"

namespace zrk {

constexpr const char* kShortcutFileName = "ShortCut.TXT";
constexpr size_t kMaxTextFileLine = 255;

// The stock phrases of ShortCut.TXT, kept sorted without regard to letter case, with a flag that
// tells whether the list differs from the file. Equal phrases may stand side by side: inserting
// one that is there already gives two equal lines. No phrase holds a control character or more
// than 255 characters, so each is one line of the file and fit for a comment.
class ShortcutList {
public:
    const std::vector<std::string>& phrases() const { return phrases_; }
    bool empty() const { return phrases_.empty(); }
    bool changed() const { return changed_; }

    // Replaces the list by the lines of a ShortCut.TXT text, read as far as it is text: a NUL
    // byte (a binary file) ends it there. A text that reads as UTF-8 is taken as UTF-8, any
    // other as Windows-1252. Lines are cut to 255 characters and their control characters
    // blanked. The changed flag is cleared.
    void read(std::string_view fileText);
    // The file as it is written back: every phrase in list order, each ended by CR LF, in the
    // encoding the file was read in. A Windows-1252 file that has been given a phrase the code
    // page cannot hold becomes UTF-8, so nothing is lost, and so does one whose Windows-1252
    // bytes would read as UTF-8 the next time.
    std::string fileText() const;

    // The phrase the list selects for a typed text: the first, from the top, that is not
    // smaller than the text compared without regard to letter case; the last phrase when none
    // before it qualifies. -1 for an empty list.
    int locate(std::string_view typed) const;
    // Adds a phrase in its sorted place (after any equal ones) and returns its index.
    int insert(std::string_view typed);
    // Removes the phrase at the index; false when there is none there.
    bool remove(int index);

private:
    std::vector<std::string> phrases_;
    bool changed_ = false;
    bool utf8_ = false; // the file was read as UTF-8
};

// The path of a file of the start directory, found without regard to letter case as the old
// platform did (a "SHORTCUT.TXT" is the same file); the name as given when there is none.
std::string startDirFile(const std::string& startDir, const std::string& name);

// Reads ShortCut.TXT from the start directory; a missing or unreadable file leaves the list
// empty without a word.
ShortcutList readShortcutFile(const std::string& startDir);

// At the end of the program: when the list was changed, ShortCut.TXT is written anew, whole or
// not at all; a failure says "ShortCut.TXT not updated" and leaves the old file. True when the
// file is as the list.
bool writeShortcutFile(const ShortcutList& list, const std::string& startDir, Ui& ui);

// F5, as the list is offered: an empty list says "File Shortcut.txt is absent or empty" and the
// list is not offered (false). Otherwise a single blank goes to the clipboard, so a cancelled
// choice leaves nothing else there.
bool offerShortcuts(const ShortcutList& list, Ui& ui, Clipboard& clipboard);

// The phrase chosen when the list closes (nothing chosen: no index). The chosen phrase goes to
// the clipboard and is returned for the comment; the caller marks the game modified.
std::optional<std::string> chooseShortcut(const ShortcutList& list, std::optional<int> selected,
                                          Clipboard& clipboard);

} // namespace zrk
