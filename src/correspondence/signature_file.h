#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "platform/ui.h"

namespace zrk {

constexpr const char* kSignatureFileName = "SIG.TXT";

// The lines of a SIG.TXT text, read as far as it is text: a NUL byte (a binary file) ends it
// there. A file that reads as UTF-8 is taken as UTF-8, any other as Windows-1252. Each line is
// cut to 255 characters; its characters otherwise stay, tabs included, since the signature goes
// to the clipboard and the e-mail text, never into a game file.
std::vector<std::string> signatureLines(std::string_view fileText);

// F8: SIG.TXT of the start directory goes to the clipboard and into the e-mail window at its
// caret, and the program beeps. Without the file: "No SIG.TXT file in " + the start directory,
// and nothing changes (false).
bool insertSignature(const std::string& startDir, Clipboard& clipboard, EmailWindow& email, Ui& ui);

} // namespace zrk
