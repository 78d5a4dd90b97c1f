#pragma once

#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "platform/ui.h"

namespace zrk {

// The program's home page. This is the one place the address is written down: the About box and
// Help > Homepage both take it from here.
inline constexpr std::string_view kHomePageAddress = "https://zrkchess.example.org/";

// "ZRK Homepage is (url in clipboard) " followed by the address.
std::string homepageMessage();

// Puts the address on the clipboard and pastes it into the e-mail window's text at its caret, so
// it can go straight into a letter. The e-mail window may be absent (null); the clipboard then
// holds the address alone.
void copyHomePageAddress(Clipboard& clipboard, EmailWindow* email);

// Help > Homepage: the address goes to the clipboard and the e-mail window, and the user is told.
void showHomePage(Clipboard& clipboard, EmailWindow* email, Ui& ui);

} // namespace zrk
