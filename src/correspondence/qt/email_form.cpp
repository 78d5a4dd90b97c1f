/*
 * Shows a stored letter in a text memo for editing and stores it again when the window closes.
 * composition_ holds the text and the remembered selection between showings, while the memo holds
 * the newer state as long as the window is open. Showing the window copies composition_ into the
 * memo, and the ways of closing it copy the memo back before anything else uses the text. The two
 * sides count positions differently, bytes in one and QString units in the other, so
 * showComposition() and keepMemoState() convert in opposite directions.
 */
#include "correspondence/qt/email_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace zrk {

// The clipboard is kept by reference and must outlive the window.
TEmailForm::TEmailForm(Clipboard& clipboard, QWidget* parent)
    : TDialog(kHelpTopic, parent), clipboard_(clipboard) {
    setWindowTitle("Email Composition");
    setModal(true);

    EMemo = new QPlainTextEdit(this);
    EMemo->setObjectName("EMemo");
    EMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    EMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab types a tab character into the letter instead of moving to the next control.
    EMemo->setTabChangesFocus(false);
    // Tab stops every eight characters, as the extracts' columns were laid out for.
    EMemo->setTabStopDistance(EMemo->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    // Lets eventFilter() see F8 and the help key before the memo handles them.
    EMemo->installEventFilter(this);

    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "&Close", this);
    OKBtn->setObjectName("OKBtn");
    HelpBtn = makeButton(Button::Help, "HelpBtn");
    CloseSet = new QPushButton("&Set Clipboard && Clear All ", this);
    CloseSet->setObjectName("CloseSet");
    CloseSet->setToolTip("to the current contents");
    // Keeps Enter from pressing one of these buttons as the dialog's automatic default.
    for (QPushButton* button : {OKBtn, HelpBtn, CloseSet}) button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CloseSet);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EMemo, 1);
    layout->addLayout(buttons);
    resize(560, 400);

    connect(OKBtn, &QPushButton::clicked, this, &TEmailForm::OKBtnClick);
    connect(CloseSet, &QPushButton::clicked, this, &TEmailForm::CloseSetClick);
}

void TEmailForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TEmailForm::FormActivate() {
    showComposition(composition_.openingSelection());
}

// Replaces the whole memo text, so newer typing must have been stored first. An offset is
// converted by decoding the text before it and counting the units: in "né4" byte offset 3 lies
// after the é, which takes two bytes but one unit, so the memo position is 2. Offsets past the end
// are cut to the text's length.
void TEmailForm::showComposition(TextSelection caret) {
    const std::string_view text = composition_.text();
    EMemo->setPlainText(toQString(text));
    // The composition counts bytes of its UTF-8 text, the memo the units of its own string.
    const auto position = [&](size_t offset) {
        return static_cast<int>(toQString(text.substr(0, std::min(offset, text.size()))).size());
    };
    QTextCursor cursor = EMemo->textCursor();
    // The first call drops any selection and sets the anchor; the second moves only the caret, so
    // the stretch between them becomes selected. A length of 0 leaves a plain caret.
    cursor.setPosition(position(caret.start));
    cursor.setPosition(position(caret.start + caret.length), QTextCursor::KeepAnchor);
    EMemo->setTextCursor(cursor);
    EMemo->setFocus();
}

void TEmailForm::keepMemoText() {
    composition_.keepText(fromQString(EMemo->toPlainText()));
}

bool TEmailForm::insertAtCaret(const std::string& text) {
    // While the window is open (F8 in the memo) the caret is where the user is typing.
    if (isVisible()) keepMemoState();
    // The insertion works on the stored text and selection, which is why an open window hands over
    // its state before this and is refilled from the result after it. While the window is hidden,
    // the stored state is already the current one.
    const bool pasted = composition_.insertAtCaret(text);
    if (isVisible()) showComposition(composition_.remembered());
    return pasted;
}

// Stores the text first, then the selection as byte offsets into it, found by encoding the memo's
// text up to the position.
void TEmailForm::keepMemoState() {
    keepMemoText();
    const QTextCursor cursor = EMemo->textCursor();
    const QString memo = EMemo->toPlainText();
    const auto offset = [&](int position) { return fromQString(memo.left(position)).size(); };
    // The caret lies before the anchor when the user selected backwards, so the smaller of the two
    // is the start. In plain ASCII, anchor 5 and caret 2 give start 2 and length 3.
    const size_t start = offset(std::min(cursor.position(), cursor.anchor()));
    const size_t end = offset(std::max(cursor.position(), cursor.anchor()));
    composition_.remember({start, end - start});
}

void TEmailForm::OKBtnClick() {
    keepMemoState();
    accept();
}

// The memo is stored first so that the latest typing goes to the clipboard too. takeAll() then
// supplies the text, and the memo is emptied to match.
void TEmailForm::CloseSetClick() {
    keepMemoText();
    clipboard_.setText(composition_.takeAll());
    EMemo->clear();
    accept();
}

// Esc and the window's own close box arrive here as well, through QDialog. The two buttons above
// end in accept() and do not pass this way.
void TEmailForm::reject() {
    // Closed without "&Close": the text stays, the caret is not remembered.
    keepMemoText();
    QDialog::reject();
}

bool TEmailForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EMemo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F8 && key->modifiers() == Qt::NoModifier) {
            // A bare F8 is consumed even when no handler is set; with a modifier it goes on to the
            // help filter and the base class.
            if (onSignature) onSignature();
            return true;
        }
        if (helpKeyFilter(watched, event)) return true;
    }
    return TDialog::eventFilter(watched, event);
}

} // namespace zrk
