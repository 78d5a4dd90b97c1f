#pragma once

#include <functional>

#include "correspondence/move_details.h"
#include "platform/qt/qt_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zrk {

// The Move details window: the received and sent dates of the current move with their date
// buttons, the days taken with the totals, the comment, and the correspondence extract kept on
// the clipboard while the window is open. All of the work is MoveDetails'; the window fills its
// controls from it and forwards every edit. The controls keep the program's names for them.
class TMoveDetails : public TDialog {
    Q_OBJECT

public:
    TMoveDetails(Session& session, Clipboard& clipboard, const Clock& clock,
                 QWidget* parent = nullptr);

    // The extract's length setting (the "Correspondence moves to clipboard" choice) and the
    // e-mail window that OK pastes into when Add is checked.
    void setClipNum(std::function<int()> clipNum) { clipNum_ = std::move(clipNum); }
    void setEmailWindow(EmailWindow* email) { email_ = email; }

    // Fills the window from the current move, with this caption ("White 1:  e4").
    void FormActivate(const std::string& caption);
    MoveDetails& details() { return details_; }

    static constexpr int kHelpTopic = 17;
    static constexpr int kDatesHelpTopic = 7;
    static constexpr int kHelpButtonTopic = 40;

    QPlainTextEdit* Comment;
    QLineEdit* Received;
    QLineEdit* Sent;
    QPushButton* RecPGN;
    QPushButton* SentPGN;
    QPushButton* ddmmmRec;
    QPushButton* ddmmmSent;
    QPushButton* WhichDay;
    QLabel* DaysLabel; // "Days taken"
    QLineEdit* Days;
    QLabel* Totals;
    QLabel* PrevRec;
    QLabel* PrevSent;
    QLabel* PrevRecTxt;
    QLabel* PrevSentTxt;
    QLabel* ClipSet;
    QCheckBox* Add;
    QPushButton* BitBtn1; // OK
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

public slots:
    void CommentChange();
    void DateChange(DateField field);
    void DaysChange();
    void WhichDayClick();
    void DateButtonClick(DateField field, bool pgnForm);
    void BitBtn1Click();

protected:
    // The two date boxes have the dates' topic.
    int helpTopicFor(const QWidget* focus) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    QLineEdit* field(DateField f) const { return f == DateField::Received ? Received : Sent; }

    MoveDetails details_;
    std::function<int()> clipNum_;
    EmailWindow* email_ = nullptr;
    bool filling_ = false;
};

} // namespace zrk
