#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/email_window.h"

namespace zrk {

// The lines of an export as the clipboard receives them: every line ended by CR LF.
std::string clipboardText(const std::vector<std::string>& lines);

// Pastes the text into the e-mail window at its caret. A paste that fails is ignored: the
// clipboard holds the same text, so the user can still paste it by hand.
void pasteIntoEmail(EmailWindow& email, const std::string& text);

// Puts the lines on the clipboard and, when an e-mail window is given, pastes them there too.
// Returns the text delivered.
std::string deliverLines(const std::vector<std::string>& lines, Clipboard& clipboard,
                         EmailWindow* email);

// The text with &, <, > and " written as HTML entities, for every text of the game that goes
// into the HTML page.
std::string htmlEscaped(std::string_view text);

} // namespace zrk
