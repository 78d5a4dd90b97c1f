#pragma once

#include <QDialog>

class QKeyEvent;
class QPushButton;

namespace zrk {

// The program's one rule for the help key: F1 with no modifier held. The main window, the dialogs
// and the controls that watch their own keys all ask it.
bool isHelpKey(const QKeyEvent& event);

// The base of the program's dialogs: the dialog's help topic, F1 by the one rule, and the
// standard buttons made alike. F1 (in the dialog or in a control that lets the key through)
// emits helpRequested with the topic for the control that has the focus; the main window shows
// that page. A dialog whose controls have topics of their own says so in helpTopicFor.
class TDialog : public QDialog {
    Q_OBJECT

public:
    explicit TDialog(int helpTopic, QWidget* parent = nullptr);

    int helpTopic() const { return helpTopic_; }

    // Asks for the help of the control that has the focus, as F1 does.
    void askHelp();

    enum class Button { OK, Cancel, Help };
    // A button of the dialogs' common row: the style's icon, the caption "OK", "Cancel" or
    // "Help", and the object name given (the name tests and help topics know it by). Cancel
    // rejects the dialog and Help asks for the dialog's help; what OK does is the dialog's.
    QPushButton* makeButton(Button kind, const char* objectName);

signals:
    void helpRequested(int topic);

protected:
    // The topic F1 asks for while focus has the keys; the dialog's own unless a dialog says
    // otherwise.
    virtual int helpTopicFor(const QWidget* focus) const;
    // Handles the help key; a dialog that takes other keys calls this first.
    void keyPressEvent(QKeyEvent* event) override;
    // For event filters of controls that keep their keys: true (and help asked for, with the
    // topic for the control the key was meant for) when the event is the help key.
    bool helpKeyFilter(const QObject* watched, const QEvent* event);

private:
    int helpTopic_;
};

} // namespace zrk
