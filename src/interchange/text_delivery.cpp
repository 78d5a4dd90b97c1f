/*
 * Joins export lines into one text, sends that same text to the clipboard and, on request, to an
 * e-mail window, and escapes text for HTML.
 */
#include "interchange/text_delivery.h"

namespace zrk {

std::string clipboardText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // The last line gets its line end too; an empty list gives an empty text.
        text += "\r\n";
    }
    return text;
}

void pasteIntoEmail(EmailWindow& email, const std::string& text) {
    (void)email.insertAtCaret(text);
}

std::string deliverLines(const std::vector<std::string>& lines, Clipboard& clipboard,
                         EmailWindow* email) {
    const std::string text = clipboardText(lines);
    clipboard.setText(text);
    if (email) pasteIntoEmail(*email, text);
    return text;
}

std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace zrk
