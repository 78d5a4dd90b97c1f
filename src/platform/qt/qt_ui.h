#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include "platform/ui.h"

namespace zrk {

// The Ui port on Qt message boxes. The fatal error box ends the program once it is closed.
// Progress is a window-modal progress dialog over the parent; every box closes it first, so the
// box is the one window that takes the keys (see Ui::progressBegin).
class QtUi : public Ui {
public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text) override;
    Answer question(const std::string& text, Buttons buttons, QuestionKind kind) override;
    void fatalError(const std::string& text) override;
    void beep(BeepKind kind) override;
    void processEvents() override;
    void progressBegin(const std::string& caption, int total) override;
    void progressStep(int done) override;
    void progressEnd() override;

private:
    void closeProgress();

    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> progress_;
};

} // namespace zrk
