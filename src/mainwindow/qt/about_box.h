#pragma once

#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "platform/qt/qt_dialog.h"
#include "platform/ui.h"

class QLabel;
class QPushButton;

namespace zrk {

// The About box: the program's name, its version and its home page, with a button that hands the
// home-page address on to the clipboard and the e-mail window. It is created once and shown
// modally by Help > About. The e-mail window may come later than the box; until it is handed in,
// the address goes to the clipboard alone.
class TAboutBox : public TDialog {
    Q_OBJECT

public:
    TAboutBox(Clipboard& clipboard, Ui& ui, EmailWindow* email = nullptr,
              QWidget* parent = nullptr);

    void setEmailWindow(EmailWindow* email) { email_ = email; }

    static constexpr const char* kVersionText = "1.9b (16bit) [=2.0b]";
    // The About box is told of on the main window's page, with the rest of the Help menu.
    static constexpr int kHelpTopic = 1;

    QLabel* ProductName;
    QLabel* VersionLabel;
    QLabel* HomePage;
    QPushButton* CopyAddress; // "Copy address to clipboard"
    QPushButton* OKButton;

public slots:
    void CopyAddressClick();

private:
    Clipboard& clipboard_;
    Ui& ui_;
    EmailWindow* email_;
};

} // namespace zrk
