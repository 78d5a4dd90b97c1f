#include "mainwindow/home_page.h"

namespace zrk {

std::string homepageMessage() {
    return "ZRK Homepage is (url in clipboard) " + std::string(kHomePageAddress);
}

void copyHomePageAddress(Clipboard& clipboard, EmailWindow* email) {
    const std::string address(kHomePageAddress);
    clipboard.setText(address);
    // The clipboard already holds the address, so a paste the e-mail window refuses loses nothing.
    if (email) email->insertAtCaret(address);
}

void showHomePage(Clipboard& clipboard, EmailWindow* email, Ui& ui) {
    copyHomePageAddress(clipboard, email);
    ui.message(homepageMessage());
}

} // namespace zrk
