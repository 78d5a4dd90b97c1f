/*
 * Connects the controls of a dialog for a move's dates, days and comment to a MoveDetails object,
 * which does the work and holds the state. FormActivate() opens that object and copies its values
 * into the controls, so it has to run before the window is used. After that, edits go to details_
 * through the slots and the event filter, and showState() brings the dependent labels and captions
 * up to date. The event filter handles what the widgets' signals do not offer: leaving a date
 * field, and stopping a key before the comment takes it. filling_ marks changes the program itself
 * makes to the comment.
 */
#include "correspondence/qt/move_details_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "interchange/game_text.h"
#include "platform/qt/qt_text.h"

namespace zrk {

// clipNum_ starts as a function returning the default, because FormActivate() calls it without
// checking that one was set.
TMoveDetails::TMoveDetails(Session& session, Clipboard& clipboard, const Clock& clock,
                           QWidget* parent)
    : TDialog(kHelpTopic, parent), details_(session, clipboard, clock),
      clipNum_([] { return kClipNumDefault; }) {
    setWindowTitle("Move Details");
    setModal(true);

    auto makeDate = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        limitCharacters(*edit, kMaxDateText);
        // Wide enough for the longest date the buttons write, "2024.12.31", and a little more.
        edit->setMinimumWidth(fontMetrics().horizontalAdvance("2024.12.31 Wed") + 12);
        // The filter reports keys pressed in the date fields and the moment they lose the focus.
        edit->installEventFilter(this);
        return edit;
    };
    // This local lambda hides TDialog::makeButton for the rest of the constructor, so the standard
    // buttons further down need the qualified name.
    auto makeButton = [this](const char* name, const char* caption, const char* hint) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setToolTip(hint);
        return button;
    };
    auto makeLabel = [this](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        return label;
    };

    Received = makeDate("Received");
    Sent = makeDate("Sent");
    RecPGN = makeButton("RecPGN", "PGN", "Today in PGN");
    SentPGN = makeButton("SentPGN", "PGN", "Today in PGN");
    ddmmmRec = makeButton("ddmmmRec", "ddmmm", "day month");
    ddmmmSent = makeButton("ddmmmSent", "ddmmm", "day month");
    WhichDay = makeButton("WhichDay", "Today", "Yesterday/Today/Tomorrow");
    // Room for the longest of its three captions, so it does not change size as it steps.
    WhichDay->setMinimumWidth(WhichDay->fontMetrics().horizontalAdvance("Yesterday") + 24);
    DaysLabel = makeLabel("DaysLabel", "Days taken");
    Days = new QLineEdit(this);
    Days->setObjectName("Days");
    // Six characters are enough for "-32768", the same text the width is measured with.
    Days->setMaxLength(6);
    Days->setFixedWidth(Days->fontMetrics().horizontalAdvance("-32768") + 16);
    Totals = makeLabel("Totals", QString());
    PrevRec = makeLabel("PrevRec", "last time:");
    PrevSent = makeLabel("PrevSent", "last time:");
    PrevRecTxt = makeLabel("PrevRecTxt", QString());
    PrevSentTxt = makeLabel("PrevSentTxt", QString());
    for (QLabel* text : {PrevRecTxt, PrevSentTxt})
        text->setMinimumWidth(fontMetrics().horizontalAdvance("2024.12.31 Wed") + 8);
    Comment = new QPlainTextEdit(this);
    Comment->setObjectName("Comment");
    Comment->setToolTip("Up to 4000 chars");
    Comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Comment->setFixedHeight(Comment->fontMetrics().lineSpacing() * 4 + 12);
    // Needed so that Enter and characters beyond the limit can be stopped before they reach the
    // text.
    Comment->installEventFilter(this);
    ClipSet = makeLabel("ClipSet", QString());
    ClipSet->setStyleSheet("color: navy;");
    Add = new QCheckBox("Add Clipboard to Email Window on -->>>", this);
    Add->setObjectName("Add");
    BitBtn1 = TDialog::makeButton(Button::OK, "BitBtn1");
    // Makes OK the button that Enter presses from a one-line field.
    BitBtn1->setDefault(true);
    CancelBtn = TDialog::makeButton(Button::Cancel, "CancelBtn");
    HelpBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), "Help", this);
    HelpBtn->setObjectName("HelpBtn");

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel("Received", this), 0, 0);
    dates->addWidget(Received, 0, 1);
    dates->addWidget(RecPGN, 0, 2);
    dates->addWidget(ddmmmRec, 0, 3);
    dates->addWidget(PrevRec, 0, 4);
    dates->addWidget(PrevRecTxt, 0, 5);
    dates->addWidget(new QLabel("Sent", this), 1, 0);
    dates->addWidget(Sent, 1, 1);
    dates->addWidget(SentPGN, 1, 2);
    dates->addWidget(ddmmmSent, 1, 3);
    dates->addWidget(PrevSent, 1, 4);
    dates->addWidget(PrevSentTxt, 1, 5);
    dates->addWidget(WhichDay, 2, 2, 1, 2);
    dates->setColumnStretch(5, 1);

    auto* days = new QHBoxLayout;
    days->addWidget(DaysLabel);
    days->addWidget(Days);
    days->addSpacing(12);
    days->addWidget(Totals, 1);

    auto* clip = new QHBoxLayout;
    clip->addWidget(ClipSet, 1);
    clip->addWidget(Add);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(days);
    layout->addWidget(new QLabel("Comment", this));
    layout->addWidget(Comment);
    layout->addLayout(clip);
    layout->addLayout(buttons);

    // The order of work: the dates, the day, the days taken, the comment, then the buttons.
    QWidget* order[] = {Received, RecPGN,  ddmmmRec, Sent,    SentPGN,   ddmmmSent, WhichDay,
                        Days,     Comment, Add,      BitBtn1, CancelBtn, HelpBtn};
    // Links neighbours in pairs, so the loop stops one short of the end: 13 widgets take 12 calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    // Hidden texts keep their room, so the window does not change its size as they appear.
    for (QWidget* w : std::initializer_list<QWidget*>{PrevRec, PrevSent, PrevRecTxt, PrevSentTxt,
                                                      ClipSet, Add}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // This text is only for measuring: it has to be in place before sizeHint() is read on the next
    // line. showState() replaces it with the text of the opened move.
    ClipSet->setText(toQString(clipSetText(kClipNumLast)));
    setMinimumWidth(sizeHint().width());

    // textChanged also fires when the program sets the comment, which is why CommentChange()
    // checks filling_. The one-line fields use textEdited, which only the user's edits emit, so
    // setText() and clear() on them do not come back into the slots.
    connect(Comment, &QPlainTextEdit::textChanged, this, &TMoveDetails::CommentChange);
    connect(Received, &QLineEdit::textEdited, this, [this] { DateChange(DateField::Received); });
    connect(Sent, &QLineEdit::textEdited, this, [this] { DateChange(DateField::Sent); });
    connect(Days, &QLineEdit::textEdited, this, &TMoveDetails::DaysChange);
    connect(WhichDay, &QPushButton::clicked, this, &TMoveDetails::WhichDayClick);
    // The flag selects the form of the date: true for the PGN buttons, false for the day and month
    // ones.
    connect(RecPGN, &QPushButton::clicked, this,
            [this] { DateButtonClick(DateField::Received, true); });
    connect(ddmmmRec, &QPushButton::clicked, this,
            [this] { DateButtonClick(DateField::Received, false); });
    connect(SentPGN, &QPushButton::clicked, this,
            [this] { DateButtonClick(DateField::Sent, true); });
    connect(ddmmmSent, &QPushButton::clicked, this,
            [this] { DateButtonClick(DateField::Sent, false); });
    connect(BitBtn1, &QPushButton::clicked, this, &TMoveDetails::BitBtn1Click);
    // The button asks for its own topic, 40, and not for the 17 or 7 that helpTopicFor() returns.
    connect(HelpBtn, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpButtonTopic); });
}

// details_ must be opened before the controls are filled, since they copy its values. The extract
// length is fetched at each opening, so a changed setting takes effect the next time.
void TMoveDetails::FormActivate(const std::string& caption) {
    setWindowTitle(toQString(caption));
    details_.open(clipNum_());
    // Without the flag, setPlainText() would report the loaded comment to details_ as an edit by
    // the user.
    filling_ = true;
    Comment->setPlainText(toQString(details_.comment));
    Received->setText(toQString(details_.received));
    Sent->setText(toQString(details_.sent));
    Days->setText(toQString(details_.daysText));
    // The choice to paste into the e-mail window is not carried over from the move before.
    Add->setChecked(false);
    filling_ = false;
    showState();
    Received->setFocus();
}

// Refreshes only what follows from the state of details_. The date, days and comment fields are
// left alone, so it can run during typing without moving the caret or overwriting input.
void TMoveDetails::showState() {
    DaysLabel->setEnabled(details_.totalsEnabled);
    Totals->setEnabled(details_.totalsEnabled);
    Totals->setText(toQString(details_.totals));
    for (QLabel* label : {PrevRec, PrevSent, PrevRecTxt, PrevSentTxt})
        label->setVisible(details_.previousShown);
    PrevRecTxt->setText(toQString(details_.previousReceived));
    PrevSentTxt->setText(toQString(details_.previousSent));
    ClipSet->setText(toQString(details_.clipSet));
    ClipSet->setVisible(details_.clipboardSet);
    Add->setVisible(details_.clipboardSet);
    WhichDay->setText(toQString(details_.whichDayCaption()));
}

// Text that details_ refuses is replaced by the comment it still holds, with the caret put at the
// end. This also catches pasted text, which does not pass the key check in eventFilter(). The flag
// is set around the replacement because setPlainText() emits textChanged and would call this slot
// again.
void TMoveDetails::CommentChange() {
    if (filling_) return;
    if (!details_.commentEdited(fromQString(Comment->toPlainText()))) {
        filling_ = true;
        Comment->setPlainText(toQString(details_.comment));
        Comment->moveCursor(QTextCursor::End);
        filling_ = false;
    }
}

void TMoveDetails::DateChange(DateField f) {
    details_.dateEdited(f, fromQString(field(f)->text()));
    showState();
}

void TMoveDetails::DaysChange() {
    // Refused input empties the whole field, not just the last character. clear() does not emit
    // textEdited, so the slot is not entered a second time.
    if (!details_.daysEdited(fromQString(Days->text()))) Days->clear();
    showState();
}

void TMoveDetails::WhichDayClick() {
    details_.whichDayClick();
    showState();
}

// dateButton() both gives details_ the click and returns the text to show, so DateChange() is not
// needed and, with setText(), does not run. The focus then follows the order of work: from
// Received to Sent, and from Sent to Days.
void TMoveDetails::DateButtonClick(DateField f, bool pgnForm) {
    field(f)->setText(toQString(details_.dateButton(f, pgnForm)));
    (f == DateField::Received ? static_cast<QWidget*>(Sent) : Days)->setFocus();
    showState();
}

// email_ is passed on as it is and is null until setEmailWindow() has been called. The work is
// finished before the window closes.
void TMoveDetails::BitBtn1Click() {
    details_.ok(Add->isChecked(), email_);
    accept();
}

// With no focused widget the answer is the general topic, 17; only the two date fields give 7.
int TMoveDetails::helpTopicFor(const QWidget* focus) const {
    return focus && (focus == Received || focus == Sent) ? kDatesHelpTopic : kHelpTopic;
}

bool TMoveDetails::eventFilter(QObject* watched, QEvent* event) {
    // The loss of focus is only noted here. The event still goes on to the base class, so the
    // field finishes its own handling. It also arrives when the user switches to another window.
    if (event->type() == QEvent::FocusOut && (watched == Received || watched == Sent)) {
        details_.dateFieldLeft(watched == Received ? DateField::Received : DateField::Sent);
        showState();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (helpKeyFilter(watched, event)) return true;
        if (watched == Comment) {
            // Enter adds no line break to the comment and, being consumed here, does not reach the
            // OK button either. Modifiers are not looked at, so Shift+Enter is stopped too.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
            // Only a key that yields a printable character counts as typing, so Backspace, Delete
            // and the arrows still work when the comment is full. With a selection the character
            // replaces text and may fit, so it is let through and CommentChange() judges the
            // result.
            const bool typing = !key->text().isEmpty() && key->text()[0].isPrint();
            if (typing && !Comment->textCursor().hasSelection() &&
                !details_.commentKey(fromQString(Comment->toPlainText())))
                return true;
        } else if (watched == Received || watched == Sent) {
            // The extract is made from the game as stored, so it may go out before the key lands.
            details_.dateKeyPressed();
            // Queued so that the refresh runs after this key event has been dealt with instead of
            // in the middle of it.
            QMetaObject::invokeMethod(
                this, [this] { showState(); }, Qt::QueuedConnection);
        }
    }
    return TDialog::eventFilter(watched, event);
}

} // namespace zrk
