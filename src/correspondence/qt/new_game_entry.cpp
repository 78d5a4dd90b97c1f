/*
 * Builds the Game details window and carries values between its controls and the fields of a
 * GameDetailsEntry, which does the work behind the buttons. FormActivate opens the entry and fills
 * the controls. The name and date buttons read the controls into the fields, let the entry change
 * them and fill the controls again. OkClick reads the controls a last time before it tells the
 * entry and closes, while reject tells the entry to cancel. What the user types reaches the fields
 * only through readControls, so a handler that uses the fields has to call it first.
 */
#include "correspondence/qt/new_game_entry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "platform/unicode_text.h"

namespace zrk {

// Only builds and wires the controls; they get a game's values when FormActivate runs.
TNewGameEntry::TNewGameEntry(Session& session, bool& offerReversal, const Clock& clock,
                             QWidget* parent)
    : TDialog(kHelpTopic, parent), entry_(session, offerReversal, clock) {
    setWindowTitle("Game details");
    setModal(true);

    // The width is estimated from the font: shownChars average characters plus 12 pixels. The hint
    // states the limit in words, so it has to be changed together with the constant passed as
    // limit.
    auto makeEdit = [this](const char* name, size_t limit, const char* hint, int shownChars) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        limitCharacters(*edit, limit);
        edit->setToolTip(hint);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * shownChars + 12);
        return edit;
    };
    auto makeButton = [this](const char* name, const char* caption, const char* hint) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        if (hint) button->setToolTip(hint);
        return button;
    };
    Tournament = makeEdit("Tournament", kMaxTournament, "Up to 64 chars", 48);
    White = makeEdit("White", kMaxPlayerName, "24 chars max", 26);
    Black = makeEdit("Black", kMaxPlayerName, "24 chars max", 26);
    StartDate = makeEdit("StartDate", kMaxHeaderDate, "Free text, 15 chars max", 17);
    AdjDate = makeEdit("AdjDate", kMaxHeaderDate, "Free text, 15 chars max", 17);
    MyRef = makeEdit("MyRef", kMaxReference, "Up to 64 chars", 48);
    comment = new QPlainTextEdit(this);
    comment->setObjectName("comment");
    comment->setToolTip("Up to 4000 chars");
    comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    comment->setFixedHeight(comment->fontMetrics().lineSpacing() * 4 + 12);
    // QPlainTextEdit has no length limit of its own, so two places keep it: eventFilter refuses
    // keys before they arrive, and the textChanged handler below trims whatever else gets in.
    comment->installEventFilter(this);
    OtherTags = new QPlainTextEdit(this);
    OtherTags->setObjectName("OtherTags");
    OtherTags->setToolTip("The game's other PGN tags, as they came");
    OtherTags->setReadOnly(true);
    OtherTags->setFixedHeight(OtherTags->fontMetrics().lineSpacing() * 4 + 12);
    OtherTags->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    OtherTagsLabel = new QLabel("Other tags", this);
    RegWhite = makeButton("RegWhite", "Use My Name", nullptr);
    RegBlack = makeButton("RegBlack", "Use My Name", nullptr);
    UsePGN = makeButton("UsePGN", "PGN", "Today in PGN");
    dmy = makeButton("dmy", "ddmmmyy", "Today's date");

    auto makeGroup = [this](const char* name, const char* title, const char* hint,
                            std::initializer_list<const char*> items, QButtonGroup*& group) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(name);
        box->setToolTip(hint);
        group = new QButtonGroup(box);
        auto* column = new QVBoxLayout(box);
        int id = 0;
        for (const char* item : items) {
            auto* button = new QRadioButton(item, box);
            // Ids count from 0 in the order of the captions, and fillControls and readControls
            // cast them to and from GameResult and SidePlayed. The captions therefore have to
            // stand in the order of the enumerators: "Draw" gets 2 and "Unknown" 3.
            group->addButton(button, id++);
            column->addWidget(button);
        }
        column->addStretch();
        return box;
    };
    RadioResult = makeGroup("RadioResult", "Result", "Edit this later!",
                            {"White win", "Black win", "Draw", "Unknown"}, resultButtons);
    Me = makeGroup("Me", "I played", "Included in personal record statistics",
                   {"White", "Black", "Neither"}, meButtons);
    Excluded = new QCheckBox("Exclude from library", this);
    Excluded->setObjectName("Excluded");
    Ok = TDialog::makeButton(Button::OK, "Ok");
    // Return in a one-line field presses the default button, so it closes the window as Ok does.
    Ok->setDefault(true);
    Cancel = TDialog::makeButton(Button::Cancel, "Cancel");

    auto* form = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr,
                      QWidget* extra2 = nullptr) {
        form->addWidget(new QLabel(caption, this), row, 0);
        // A field without a companion spans columns 1 to 3; with one it keeps to column 1, and the
        // companions take 2 and 3. Passing extra2 without extra would put it on top of the
        // spanning field.
        const int span = extra ? 1 : 3;
        form->addWidget(field, row, 1, 1, span);
        if (extra) form->addWidget(extra, row, 2);
        if (extra2) form->addWidget(extra2, row, 3);
        ++row;
    };
    addRow("Tournament", Tournament);
    addRow("White", White, RegWhite);
    addRow("Black", Black, RegBlack);
    addRow("Start date", StartDate, UsePGN, dmy);
    // The empty widget occupies column 2 so that the date field stays in column 1, as wide as the
    // start date above it.
    addRow("Adjudication date", AdjDate, new QWidget(this));
    addRow("My Reference \n(e.g. Filename)", MyRef);
    form->addWidget(new QLabel("Comment", this), row, 0, Qt::AlignTop);
    form->addWidget(comment, row, 1, 1, 3);
    ++row;
    // The caption is a member, unlike those addRow makes, because fillControls hides it together
    // with the field.
    form->addWidget(OtherTagsLabel, row, 0, Qt::AlignTop);
    form->addWidget(OtherTags, row, 1, 1, 3);
    form->setColumnStretch(1, 1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(RadioResult);
    choices->addWidget(Me);
    auto* side = new QVBoxLayout;
    side->addWidget(Excluded);
    side->addStretch();
    choices->addLayout(side);
    choices->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    // The 16 controls are joined by 15 links, each button right after the field it serves. A
    // control added to the form needs its place here too.
    QWidget* order[] = {Tournament, White,    RegWhite, Black, RegBlack, StartDate,
                        UsePGN,     dmy,      AdjDate,  MyRef, comment,  RadioResult,
                        Me,         Excluded, Ok,       Cancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setMinimumWidth(sizeHint().width());

    connect(RegWhite, &QPushButton::clicked, this, &TNewGameEntry::RegWhiteClick);
    connect(RegBlack, &QPushButton::clicked, this, &TNewGameEntry::RegBlackClick);
    connect(UsePGN, &QPushButton::clicked, this, &TNewGameEntry::UsePGNClick);
    connect(dmy, &QPushButton::clicked, this, &TNewGameEntry::dmyClick);
    connect(Ok, &QPushButton::clicked, this, &TNewGameEntry::OkClick);
    connect(comment, &QPlainTextEdit::textChanged, this, [this] {
        // A paste may bring more than the field holds, or line ends; the field shows what is kept.
        const std::string text = fromQString(comment->toPlainText());
        // Leaving early matters on ordinary typing: setPlainText resets the undo history and the
        // caret, so the text is replaced only when it has to change.
        if (characterCount(text) <= kMaxGameComment && text.find('\n') == std::string::npos) return;
        std::string kept = cutToCharacters(text, kMaxGameComment);
        for (char& c : kept)
            if (c == '\n') c = ' ';
        // Without the blocker, setPlainText would call this handler again from within itself.
        const QSignalBlocker block(comment);
        comment->setPlainText(toQString(kept));
        // setPlainText leaves the caret at the start; the user goes on typing at the end.
        comment->moveCursor(QTextCursor::End);
    });
}

// The entry is opened first, since fillControls shows whatever its fields hold at that moment.
void TNewGameEntry::FormActivate() {
    entry_.open();
    fillControls();
    Tournament->setFocus();
}

// Sets every control from the fields, so anything typed since the last readControls is
// overwritten.
void TNewGameEntry::fillControls() {
    const GameDetailsFields& f = entry_.fields;
    Tournament->setText(toQString(f.tournament));
    White->setText(toQString(f.white));
    Black->setText(toQString(f.black));
    StartDate->setText(toQString(f.startDate));
    AdjDate->setText(toQString(f.adjudicationDate));
    MyRef->setText(toQString(f.myReference));
    {
        // Blocked so that filling does not run the trimming handler; the comment is shown just as
        // the field holds it.
        const QSignalBlocker block(comment);
        comment->setPlainText(toQString(f.comment));
    }
    OtherTags->setPlainText(toQString(f.otherTags));
    OtherTags->setVisible(!f.otherTags.empty());
    OtherTagsLabel->setVisible(!f.otherTags.empty());
    for (QButtonGroup* group : {resultButtons, meButtons}) {
        // An exclusive group cannot be cleared while one of its buttons is checked.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons()) button->setChecked(false);
        group->setExclusive(true);
    }
    // With no value all buttons stay off. A value has to match one of the ids given in makeGroup,
    // because button() returns null for an unknown id.
    if (f.result) resultButtons->button(static_cast<int>(*f.result))->setChecked(true);
    if (f.iPlayed) meButtons->button(static_cast<int>(*f.iPlayed))->setChecked(true);
    Excluded->setChecked(f.excludedFromLibrary);
}

// The counterpart of fillControls. The other tags are not read back, as the user cannot edit them.
void TNewGameEntry::readControls() {
    GameDetailsFields& f = entry_.fields;
    f.tournament = fromQString(Tournament->text());
    f.white = fromQString(White->text());
    f.black = fromQString(Black->text());
    f.startDate = fromQString(StartDate->text());
    f.adjudicationDate = fromQString(AdjDate->text());
    f.myReference = fromQString(MyRef->text());
    f.comment = fromQString(comment->toPlainText());
    // checkedId is -1 while no button is checked, and the result then stays empty instead of
    // becoming a cast of -1.
    f.result.reset();
    if (resultButtons->checkedId() >= 0)
        f.result = static_cast<GameResult>(resultButtons->checkedId());
    f.iPlayed.reset();
    if (meButtons->checkedId() >= 0) f.iPlayed = static_cast<SidePlayed>(meButtons->checkedId());
    f.excludedFromLibrary = Excluded->isChecked();
}

// The controls are read first because fillControls rewrites all of them; without that step, text
// just typed in other fields would be lost. The other three button handlers follow the same order
// for the same reason.
void TNewGameEntry::RegWhiteClick() {
    readControls();
    entry_.useMyName(SidePlayed::White);
    fillControls();
}

void TNewGameEntry::RegBlackClick() {
    readControls();
    entry_.useMyName(SidePlayed::Black);
    fillControls();
}

void TNewGameEntry::UsePGNClick() {
    readControls();
    entry_.todayPgn();
    fillControls();
}

void TNewGameEntry::dmyClick() {
    readControls();
    entry_.todayDayMonthYear();
    fillControls();
}

// The entry gets the final values before its ok runs. Closing through accept bypasses reject, so
// the entry is not cancelled afterwards.
void TNewGameEntry::OkClick() {
    readControls();
    entry_.ok();
    accept();
}

// QDialog sends Escape and the title bar's close here as well, so the entry hears of those too.
void TNewGameEntry::reject() {
    entry_.cancel();
    QDialog::reject();
}

bool TNewGameEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == comment && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Swallowed, so Return neither breaks the line in the comment nor reaches the dialog and
        // presses Ok.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
        // Backspace, arrows and Ctrl combinations carry no printable text and pass even when the
        // comment is full.
        const bool typing = !key->text().isEmpty() && key->text()[0].isPrint();
        // A key typed over a selection replaces it and makes its own room, so only a plain
        // insertion is tested.
        if (typing && !comment->textCursor().hasSelection() &&
            !entry_.roomForKey(fromQString(comment->toPlainText()), kMaxGameComment))
            return true;
    }
    return TDialog::eventFilter(watched, event);
}

} // namespace zrk
