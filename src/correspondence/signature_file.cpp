/*
 * Reads the signature file from the start directory, turns it into lines and hands them to
 * deliverLines with the clipboard and the e-mail window.
 */
#include "correspondence/signature_file.h"

#include "correspondence/shortcut_texts.h"
#include "interchange/text_delivery.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/text_lines.h"
#include "platform/unicode_text.h"

namespace zrk {

// Treats the file as ShortcutList::read does, up to a NUL and with the same line limit, but keeps
// the lines in file order and their control characters.
std::vector<std::string> signatureLines(std::string_view fileText) {
    fileText = fileText.substr(0, fileText.find('\0'));
    bool utf8 = false;
    const std::string text = textOfFile(fileText, utf8);
    std::vector<std::string> lines;
    for (const std::string_view line : splitLines(text))
        lines.push_back(cutToCharacters(line, kMaxTextFileLine));
    return lines;
}

bool insertSignature(const std::string& startDir, Clipboard& clipboard, EmailWindow& email,
                     Ui& ui) {
    std::string bytes;
    // A failed read ends here, before anything is delivered.
    if (!readWholeFile(startDirFile(startDir, kSignatureFileName), bytes)) {
        ui.message("No SIG.TXT file in " + startDir);
        return false;
    }
    deliverLines(signatureLines(bytes), clipboard, &email);
    ui.beep(BeepKind::Default);
    return true;
}

} // namespace zrk
