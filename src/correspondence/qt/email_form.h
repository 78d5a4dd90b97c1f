#pragma once

#include <functional>

#include "correspondence/email_composition.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace zrk {

// The e-mail composition window: a memo that collects what the user copies out of the program
// until the whole letter goes to the clipboard in one piece. The text and the remembered caret
// live in an EmailComposition for the whole run; the window shows them while it is open and
// hands them back when it closes. It is the e-mail window every export pastes into.
class TEmailForm : public TDialog, public EmailWindow {
    Q_OBJECT

public:
    explicit TEmailForm(Clipboard& clipboard, QWidget* parent = nullptr);

    // Pastes at the remembered caret; while the window is open (F8 in the memo), at its caret.
    bool insertAtCaret(const std::string& text) override;
    const EmailComposition& composition() const { return composition_; }

    // What F8 in the memo runs: the signature, inserted as the main window's F8 inserts it.
    std::function<void()> onSignature;

    static constexpr int kHelpTopic = 40;

    QPlainTextEdit* EMemo;
    QPushButton* OKBtn; // "&Close"
    QPushButton* HelpBtn;
    QPushButton* CloseSet; // "&Set Clipboard && Clear All "

public slots:
    void FormActivate();
    void OKBtnClick();
    void CloseSetClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepMemoText();
    // The text and the selection, as "&Close" keeps them.
    void keepMemoState();
    void showComposition(TextSelection caret);

    Clipboard& clipboard_;
    EmailComposition composition_;
};

} // namespace zrk
