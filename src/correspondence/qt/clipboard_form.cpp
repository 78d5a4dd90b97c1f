/*
 * Builds a modal dialog of export buttons and passes the chosen layout on to a callback. The
 * constructor creates the widgets, arranges them in a Game and a Position group and connects the
 * buttons. A click on an export button ends in press(), which gathers the check boxes through
 * choices(), calls onExport and closes the dialog if the outcome asks for it. The board button
 * first turns the checked radio button into a layout through boardLayout(). The choices live only
 * in the widgets, so they last from one showing of the same object to the next.
 */
#include "correspondence/qt/clipboard_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zrk {

namespace {

// Auto-default is switched off because a push button in a QDialog has it on by default, and Enter
// could then start an export through whichever button Qt had picked. The caption is decoded as
// UTF-8, and an ampersand in it marks the shortcut letter.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The checked argument is only the state at construction; nothing here resets the box when the
// dialog is shown again.
QCheckBox* box(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setChecked(checked);
    return b;
}

} // namespace

TMyClipboard::TMyClipboard(QWidget* parent) : TDialog(kHelpTopic, parent) {
    setWindowTitle("Copy to Clipboard");
    setModal(true);

    PGN = button(this, "PGN", "&PGN format");
    PGNCheck = box(this, "PGNCheck", "Comments", true);
    PGNTree = button(this, "PGNTree", "PGN with &variations");
    PGNTree->setToolTip("The game with all its variations and comments, as PGN");
    UseNewlines = button(this, "UseNewlines", "Moves with &Newlines");
    NLCheck = box(this, "NLCheck", "Comments", false);
    UseSemicolons = button(this, "UseSemicolons", "Moves with &Semicolons");
    SemiCheck = box(this, "SemiCheck", "Comments", false);
    WithVars = button(this, "WithVars", "&Moves with &Variations");
    VarCheck = box(this, "VarCheck", "& (Game) Comment?", false);
    VarMove = box(this, "VarMove", "Variation #s", false);
    correspondence = button(this, "correspondence", "&Correspondence");
    GameDet = button(this, "GameDet", "&Game details");
    HTMLbutton = button(this, "HTMLbutton", "&HTML");
    HTMLapp = box(this, "HTMLapp", "Applet calls", false);
    HTMLBoard = button(this, "HTMLBoard", "HTML with boa&rd");
    HTMLBoard->setToolTip("One web page that steps through the game on a board");
    FEN = button(this, "FEN", "&Forsyth-Edwards (FEN)");
    FEN->setToolTip("Current position & status as coded text");
    BoardClip = button(this, "BoardClip", "&Board image");
    BoardClip->setToolTip("Bitmap or characters for the current position");
    CancelBtn = button(this, "CancelBtn", "Cancel");
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    Radio = new QGroupBox("Format", this);
    Radio->setObjectName("Radio");
    formats_ = new QButtonGroup(this);
    auto* formatLayout = new QVBoxLayout(Radio);
    // The ids run from 0 in caption order: Bitmap 0, Text 1, Figurine 2, Figurine no border 3.
    // boardLayout() switches on these numbers, so reordering or inserting a caption means changing
    // its cases too.
    int index = 0;
    for (const char* caption : {"Bitmap", "Text", "Figurine", "Figurine no border"}) {
        auto* choice = new QRadioButton(caption, Radio);
        formats_->addButton(choice, index++);
        formatLayout->addWidget(choice);
    }
    // Starts with Bitmap chosen, so the group has a checked button from the beginning.
    formats_->button(0)->setChecked(true);

    auto* game = new QGroupBox("Game", this);
    auto* grid = new QGridLayout(game);
    grid->addWidget(PGN, 0, 0);
    grid->addWidget(PGNCheck, 0, 1);
    grid->addWidget(PGNTree, 0, 2);
    grid->addWidget(UseNewlines, 1, 0);
    grid->addWidget(NLCheck, 1, 1);
    grid->addWidget(UseSemicolons, 2, 0);
    grid->addWidget(SemiCheck, 2, 1);
    grid->addWidget(WithVars, 3, 0);
    grid->addWidget(VarCheck, 3, 1);
    grid->addWidget(VarMove, 4, 1);
    grid->addWidget(correspondence, 5, 0);
    grid->addWidget(GameDet, 6, 0);
    grid->addWidget(HTMLbutton, 7, 0);
    grid->addWidget(HTMLapp, 7, 1);
    grid->addWidget(HTMLBoard, 8, 0);

    auto* position = new QGroupBox("Position", this);
    auto* side = new QVBoxLayout(position);
    side->addWidget(FEN);
    side->addWidget(BoardClip);
    side->addWidget(Radio);
    side->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addWidget(game);
    columns->addWidget(position);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Pairs the buttons whose layout is fixed with that layout. BoardClip is absent because its
    // layout depends on the radio buttons and has to be worked out at the click.
    const std::pair<QPushButton*, ClipboardLayout> layouts[] = {
        {PGN, ClipboardLayout::Pgn},
        {PGNTree, ClipboardLayout::PgnTree},
        {UseNewlines, ClipboardLayout::Newlines},
        {UseSemicolons, ClipboardLayout::Semicolons},
        {WithVars, ClipboardLayout::Variations},
        {correspondence, ClipboardLayout::Correspondence},
        {GameDet, ClipboardLayout::Details},
        {HTMLbutton, ClipboardLayout::Html},
        {HTMLBoard, ClipboardLayout::HtmlBoard},
        {FEN, ClipboardLayout::Fen},
    };
    // The layout is copied into the lambda as l, since the array and the loop variables are gone
    // by the time a button is clicked.
    for (const auto& [b, layoutOfButton] : layouts)
        connect(b, &QPushButton::clicked, this, [this, l = layoutOfButton] { press(l); });
    // boardLayout() is called inside the lambda, so the format checked at the moment of the click
    // counts, not the one checked at construction.
    connect(BoardClip, &QPushButton::clicked, this, [this] { press(boardLayout()); });
    connect(CancelBtn, &QPushButton::clicked, this, &TMyClipboard::reject);
}

ClipboardChoices TMyClipboard::choices() const {
    ClipboardChoices c;
    c.pgnComments = PGNCheck->isChecked();
    c.newlineComments = NLCheck->isChecked();
    c.semicolonComments = SemiCheck->isChecked();
    c.gameComments = VarCheck->isChecked();
    c.moveNumbers = VarMove->isChecked();
    c.applets = HTMLapp->isChecked();
    return c;
}

// Bitmap, id 0, has no case of its own and is served by the default, which also covers the -1 that
// checkedId() gives when nothing is checked. With Figurine checked the id is 2 and the result is
// ClipboardLayout::Figurine.
ClipboardLayout TMyClipboard::boardLayout() const {
    switch (formats_->checkedId()) {
    case 1:
        return ClipboardLayout::BoardText;
    case 2:
        return ClipboardLayout::Figurine;
    case 3:
        return ClipboardLayout::FigurineNoBorder;
    default:
        return ClipboardLayout::BoardBitmap;
    }
}

// The base class goes first; then the focus is set again, so a reopened dialog does not keep it on
// the button used last time.
void TMyClipboard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TMyClipboard::FormActivate() {
    BoardClip->setFocus();
}

// Without a callback a click does nothing and the dialog stays open. The boxes are read afresh for
// this call, and the dialog is accepted only after the export has returned, so an outcome without
// closeDialog leaves it open for another choice.
void TMyClipboard::press(ClipboardLayout layout) {
    if (!onExport) return;
    if (onExport(layout, choices()).closeDialog) accept();
}

} // namespace zrk
