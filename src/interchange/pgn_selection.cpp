/*
 * Copies a listed game's text to the clipboard and an optional e-mail window, and can then import
 * that same game into the session.
 */
#include "interchange/pgn_selection.h"

#include "interchange/text_delivery.h"

namespace zrk {

std::string fetchListedGame(const PgnFile& file, int n, Clipboard& clipboard, EmailWindow* email) {
    const std::string text = file.gameText(n);
    if (text.empty()) return text;
    clipboard.setText(text);
    if (email) pasteIntoEmail(*email, text);
    return text;
}

ImportResult importListedGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                              Clipboard& clipboard, EmailWindow* email,
                              const ImportOptions& options) {
    // The returned text is dropped: importGame works from the file and number, and runs even when
    // this text is empty.
    fetchListedGame(file, n, clipboard, email);
    return importGame(session, file, n, excludeFromLibrary, options);
}

} // namespace zrk
