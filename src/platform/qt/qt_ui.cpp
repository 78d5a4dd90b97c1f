#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

// While a message box is up it has the keys; once it is answered they go back to the control
// that had them, also where no window manager hands the focus back to the window below.
class FocusComesBack {
public:
    FocusComesBack() : widget_(QApplication::focusWidget()) {}
    ~FocusComesBack() {
        if (!widget_ || !widget_->isVisible()) return;
        widget_->activateWindow();
        widget_->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QWidget> widget_;
};

} // namespace

void QtUi::closeProgress() {
    // Deleted at once, not later: the box about to open must not find it still on the modal
    // stack, and its show timer must not bring it back over the box.
    delete progress_.data();
}

void QtUi::message(const std::string& text) {
    closeProgress();
    const FocusComesBack focus;
    QMessageBox::information(parent_, QApplication::applicationDisplayName(), toQString(text));
}

Answer QtUi::question(const std::string& text, Buttons buttons, QuestionKind kind) {
    closeProgress();
    const FocusComesBack focus;
    QMessageBox::StandardButtons choice;
    switch (buttons) {
    case Buttons::YesNo:
        choice = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        choice = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::OkCancel:
        choice = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    }
    const QString caption = QApplication::applicationDisplayName();
    const auto answer = kind == QuestionKind::Warning
                            ? QMessageBox::warning(parent_, caption, toQString(text), choice)
                            : QMessageBox::question(parent_, caption, toQString(text), choice);
    switch (answer) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

void QtUi::fatalError(const std::string& text) {
    closeProgress();
    QMessageBox::critical(parent_, QApplication::applicationDisplayName(),
                          toQString(fatalErrorBoxText(text)), QMessageBox::Yes);
    std::exit(1);
}

void QtUi::beep(BeepKind) {
    QApplication::beep();
}

void QtUi::processEvents() {
    QApplication::processEvents();
}

void QtUi::progressBegin(const std::string& caption, int total) {
    closeProgress();
    progress_ = new QProgressDialog(toQString(caption), QString(), 0, total, parent_);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(300);
}

void QtUi::progressStep(int done) {
    if (progress_) progress_->setValue(done);
}

void QtUi::progressEnd() {
    closeProgress();
}

} // namespace zrk
