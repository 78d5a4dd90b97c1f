// File | Create: building a start position on the main board with the set-up panel.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <string>

#include "mainwindow/board_bitmaps.h"
#include "mainwindow/qt/area_host.h"
#include "mainwindow/qt/bitmap_set.h"
#include "mainwindow/qt/setup_panel.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"
#include "record/file_commands.h"
#include "record/game_file.h"

namespace zrk {

namespace {

// The palette: a picture that hands presses back to the panel.
class PaletteLabel : public QLabel {
public:
    // The callback is called without a test, so it must not be empty.
    PaletteLabel(QWidget* parent, std::function<void(QPoint)> onPress)
        : QLabel(parent), onPress_(std::move(onPress)) {}

protected:
    // The point handed on is in the label's own coordinates, with 0, 0 at its top left corner,
    // which is how paletteItem measures it.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onPress_(event->position().toPoint());
    }

private:
    std::function<void(QPoint)> onPress_;
};

// The parent owns the label, so callers may drop the returned pointer.
QLabel* panelLabel(QWidget* parent, const char* text, QRect place, bool red) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(true);
    if (red) label->setStyleSheet("color: red; font-weight: bold; font-size: 11px;");
    return label;
}

// The File items the set-up switches off, and those of the View menu.
const char* const kSwitchedOffItems[] = {"New1",       "Open",
                                         "Create",     "Export1",
                                         "PGNfiles1",  "TextSearch1",
                                         "Merge1",     "Save1",
                                         "SaveAs1",    "NFile1",
                                         "NFile2",     "NFile3",
                                         "NFile4",     "NFile5",
                                         "NFile6",     "NFile7",
                                         "NFile8",     "Analysis1",
                                         "Language1",  "ShortAlgebraic",
                                         "MovesOnly1", "Internationalaswell",
                                         "LastFew1"};
// The menus the set-up hides, with their captions.
const char* const kHiddenMenus[][2] = {
    {"Edit1", "&Edit"}, {"Move1", "&Move"}, {"Library1", "&Library"}};

} // namespace

// Has to run before the other methods: until then the widget pointers they use are null.
void SetUpPanel::create() {
    QAction* create = window_.addItem(nullptr, "Create", "&Create", [this] { CreateClick(); });
    // insertAction puts Create directly before Save1; Qt would append it to the end of the menu if
    // Save1 were not found there.
    window_.topMenu("File1", "&File")->insertAction(window_.action("Save1"), create);

    // The set-up panel over the right-hand side of the window, hidden until File | Create.
    SetUp = new QFrame(window_.clientArea());
    SetUp->setObjectName("SetUp");
    SetUp->setGeometry(412, 36, 217, 393);
    SetUp->setFrameShape(QFrame::Panel);
    SetUp->setFrameShadow(QFrame::Raised);
    SetUp->setAutoFillBackground(true);
    panelLabel(SetUp, "Create Starting Position", QRect(8, 4, 204, 18), true)
        ->setObjectName("Label3");
    Choice = new PaletteLabel(
        SetUp, [this](QPoint point) { runGuarded(window_.ui(), [&] { ChoiceMouseDown(point); }); });
    Choice->setObjectName("Choice");
    // The label is exactly as large as the palette picture, so a press needs no offset.
    // paletteItem divides by a cell size of its own, 48 pixels, and kBitmapSize must stay equal to
    // it, or a press would pick another piece than the one drawn under it.
    Choice->setGeometry(8, 26, 2 * kBitmapSize, 6 * kBitmapSize);
    Choice->setToolTip("Choose active item from here");
    panelLabel(SetUp, "Active Item", QRect(112, 26, 100, 16), false)->setObjectName("Label6");
    SelectedImage = new QLabel(SetUp);
    SelectedImage->setObjectName("SelectedImage");
    SelectedImage->setGeometry(136, 44, kBitmapSize, kBitmapSize);
    panelLabel(SetUp, "Click on the main board to use this item", QRect(112, 96, 100, 48), false)
        ->setObjectName("Label9");
    panelLabel(SetUp, "(assumes no e.p. allowed)", QRect(112, 146, 100, 32), false)
        ->setObjectName("Label10");
    WhiteMove = new QCheckBox("White to move", SetUp);
    WhiteMove->setObjectName("WhiteMove");
    WhiteMove->setToolTip("Checked = White first");
    WhiteMove->setGeometry(106, 184, 110, 20);
    // The signal is clicked and not toggled, so the setChecked call in CreateClick does not run
    // WhiteMoveClick.
    QObject::connect(WhiteMove, &QCheckBox::clicked, WhiteMove, [this] { WhiteMoveClick(); });
    WhiteOO = new QCheckBox("White can O-O", SetUp);
    WhiteOOO = new QCheckBox("White can O-O-O", SetUp);
    BlackOO = new QCheckBox("Black can O-O", SetUp);
    BlackOOO = new QCheckBox("Black can O-O-O", SetUp);
    const char* const boxNames[] = {"WhiteOO", "WhiteOOO", "BlackOO", "BlackOOO"};
    int top = 206;
    int k = 0;
    // A smaller face, so "White can O-O-O" fits beside the palette.
    QFont small = SetUp->font();
    small.setPixelSize(10);
    for (QCheckBox* box : {WhiteMove, WhiteOO, WhiteOOO, BlackOO, BlackOOO}) box->setFont(small);
    // The names are matched to the boxes by position, so boxNames and this list must keep the same
    // order. The boxes stand 22 pixels apart, at 206, 228, 250 and 272.
    for (QCheckBox* box : {WhiteOO, WhiteOOO, BlackOO, BlackOOO}) {
        box->setObjectName(boxNames[k++]);
        box->setGeometry(104, top, 112, 20);
        top += 22;
    }
    // This rectangle is replaced below by a wider one that starts at the panel's left side, so
    // that the text fits on one line; it is aligned right and still ends beneath the boxes.
    QLabel* amend = panelLabel(SetUp, "Amend if incorrect", QRect(104, 316, 112, 18), true);
    amend->setObjectName("Label8");
    amend->setWordWrap(false);
    amend->setGeometry(8, 316, 200, 18);
    amend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* abort = new QPushButton("Abort", SetUp);
    abort->setObjectName("SetUpAbort");
    abort->setGeometry(8, 346, 96, 30);
    QObject::connect(abort, &QPushButton::clicked, abort,
                     [this] { window_.runCommand([this] { SetUpAbortClick(); }); });
    auto* ok = new QPushButton("OK", SetUp);
    ok->setObjectName("SetUpOK");
    ok->setGeometry(112, 346, 96, 30);
    QObject::connect(ok, &QPushButton::clicked, ok,
                     [this] { window_.runCommand([this] { SetUpOKClick(); }); });
    // Without a focus policy, a click on either button leaves the keyboard focus where it was.
    for (QPushButton* button : {abort, ok}) button->setFocusPolicy(Qt::NoFocus);
    SetUp->hide();
}

bool SetUpPanel::refusedInSetUp() {
    if (!setUpMode_) return false;
    window_.ui().beep(BeepKind::Warning);
    return true;
}

void SetUpPanel::showSelectedItem() {
    const int item = setUp_.activeItem;
    // The active item on a light square; the empty dark square when there is none.
    const int bitmap = item == Empty ? kDarkSquareBitmap : bitmapIndex(item, true);
    SelectedImage->setPixmap(QPixmap::fromImage(window_.bitmaps().bitmap(bitmap)));
}

// Starts the set-up in stages: the unsaved game is offered for saving, an empty tree is started,
// the menus are switched off with their states noted, and then the panel and an empty board are
// shown. A refusal at the first stage returns before anything has changed. Past it the old game is
// gone, and Abort does not bring it back.
void SetUpPanel::CreateClick() {
    if (setUpMode_) return;
    if (!window_.fileCommands().offerSave()) return; // the unsaved game stays
    GameTree& tree = session_.tree;
    // The mark stays off while the empty tree is started and goes on below, once the panel is up.
    tree.setUpStart = false;
    session_.startNewTree(false);
    session_.setUpPosition().castlingLost = 0;
    WhiteMove->setChecked(true);
    for (QCheckBox* box : {WhiteOO, WhiteOOO, BlackOO, BlackOOO}) box->setChecked(false);
    tree.fileName.clear();
    refreshCaption(session_);
    window_.forgetBoardSelection();

    // Called before the states are noted, so what endSetUp gives back is the state this call
    // leaves.
    window_.enableGameControls();
    setUpSwitchedOff_.clear();
    setUpHidden_.clear();
    for (const char* name : kSwitchedOffItems) {
        // Export, a submenu, is there under its menu's item.
        if (QAction* item = window_.action(name)) {
            // The state has to be noted before the item is switched off; the other way round,
            // false would be noted each time and endSetUp would leave the items greyed.
            setUpSwitchedOff_.emplace_back(item, item->isEnabled());
            item->setEnabled(false);
        }
    }
    for (const auto& [name, caption] : kHiddenMenus) {
        QAction* menu = window_.topMenu(name, caption)->menuAction();
        // Noted before hiding for the same reason, so that a menu that was hidden already stays
        // hidden afterwards.
        setUpHidden_.emplace_back(menu, menu->isVisible());
        menu->setVisible(false);
    }
    // The panel covers the list and the comment box; nothing is typed into them meanwhile.
    window_.hideListAndComment();
    SetUp->show();
    SetUp->raise();

    setUpMode_ = true;
    tree.setUpStart = true;
    // A fresh board also drops the active item and the two king flags of an earlier set-up; a king
    // flag left over would make press refuse the first king of that colour.
    setUp_ = SetUpBoard{};
    showSelectedItem();
    QImage palette(2 * kBitmapSize, 6 * kBitmapSize, QImage::Format_RGB32);
    QPainter painter(&palette);
    // The codes run down the left column from 1 to 6 and down the right from 7 to 12: row 2 of
    // column 1 gives 2 + 1 + 6 = 9. They must agree with what paletteItem returns for the same
    // cell.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 2; ++column)
            painter.drawImage(
                QRect(column * kBitmapSize, row * kBitmapSize, kBitmapSize, kBitmapSize),
                window_.bitmaps().bitmap(bitmapIndex(row + 1 + 6 * column, true)));
    painter.end();
    Choice->setPixmap(QPixmap::fromImage(palette));

    // The session gets a copy for the drawing, while setUp_ keeps the board that is edited and
    // checked. A plyCount of 0 agrees with the White to move box ticked above.
    session_.setUpPosition().board = setUp_.board;
    session_.setUpPosition().plyCount = 0;
    tree.gameOpen = true;
    window_.redraw();
}

void SetUpPanel::ChoiceMouseDown(QPoint point) {
    const int item = paletteItem(point.x(), point.y());
    // A point outside the cells gives Empty, and the active item stays as it was.
    if (item == Empty) return;
    setUp_.activeItem = item;
    showSelectedItem();
}

// The press is tried on setUp_ first and copied to the session's position afterwards, so a refused
// press leaves both boards alike.
void SetUpPanel::setUpBoardPress(Square square) {
    if (setUp_.press(square) == SetUpBoard::Press::Refused) {
        window_.ui().beep(BeepKind::Warning);
        return;
    }
    // A press that takes a piece off also makes it the active item, so the picture is refreshed
    // after a removal as well as a placing.
    showSelectedItem();
    session_.setUpPosition().board = setUp_.board;
    window_.redraw();
}

// Here plyCount serves as the side to move: 0 for White, 1 for Black. Just the shown position
// changes; SetUpOKClick reads the box again when it builds the game.
void SetUpPanel::WhiteMoveClick() {
    // The side-to-move texts follow the box.
    session_.setUpPosition().plyCount = WhiteMove->isChecked() ? 0 : 1;
    window_.redraw();
}

// The common end of OK and Abort. It gives the menus and controls back but leaves setUp_
// untouched, and SetUpOKClick depends on that, since it reads setUp_.board after this call.
void SetUpPanel::endSetUp() {
    SetUp->hide();
    for (const auto& [item, state] : setUpSwitchedOff_) item->setEnabled(state);
    // Qt reads a hidden action as disabled, so a recent-file entry not yet shown when the set-up
    // began was noted as off and would stay greyed once a file fills it. Outside the set-up the
    // entries are always enabled.
    for (int k = 1; k <= Settings::kRecentFiles; ++k)
        window_.action(("NFile" + std::to_string(k)).c_str())->setEnabled(true);
    for (const auto& [item, state] : setUpHidden_) item->setVisible(state);
    setUpSwitchedOff_.clear();
    setUpHidden_.clear();
    // The mode is off before the controls are refreshed, so code that asks setUpMode() from there
    // on finds the set-up over.
    setUpMode_ = false;
    window_.enableGameControls();
    window_.showMovesTitle(true);
}

// Nothing of the session or the panel changes until the verdict accepts the position, so after a
// refusal the user can go on from the same board.
void SetUpPanel::SetUpOKClick() {
    if (!setUpMode_) return;
    SetUpChoices choices;
    choices.whiteMove = WhiteMove->isChecked();
    choices.whiteOO = WhiteOO->isChecked();
    choices.whiteOOO = WhiteOOO->isChecked();
    choices.blackOO = BlackOO->isChecked();
    choices.blackOOO = BlackOOO->isChecked();
    const SetUpVerdict verdict = checkSetUp(setUp_.board, choices);
    if (!verdict.accepted) {
        window_.ui().message(verdict.message);
        return; // still in set-up, the position and the boxes as they were
    }
    // The boxes take the corrected values before the message appears, so the user sees behind it
    // which castling rights were left.
    WhiteOO->setChecked(verdict.choices.whiteOO);
    WhiteOOO->setChecked(verdict.choices.whiteOOO);
    BlackOO->setChecked(verdict.choices.blackOO);
    BlackOOO->setChecked(verdict.choices.blackOOO);
    if (verdict.amended) window_.ui().message("NB Castling checks amended");

    endSetUp();
    // checkSetUp never alters the side to move, so the box's value can be used directly. The
    // castling flags must come from the verdict, because the boxes as first read may claim rights
    // the pieces contradict.
    session_.startFromPosition(setUp_.board, choices.whiteMove, verdict.castlingLost, 0);
    window_.redisplayAll();
    // The record of a new game, as New leaves it.
    FileCommands& files = window_.fileCommands();
    files.setNameProposed(false);
    session_.tree.fileName.clear();
    session_.tree.shortFormsValid = true;
    refreshCaption(session_);
    session_.header = files.newGameHeader();
    session_.tree.gameOpen = true;
    // The callback is optional, so it is tested before the call. It runs after the new header is
    // in place, so that the details shown belong to this game.
    if (files.showGameDetails) files.showGameDetails();
    // Marked as modified though no move has been made, since the built position is not in a file
    // yet.
    session_.tree.modified = true;
    window_.redraw();
    window_.showLegalMoves();
}

// The position is dropped without a question. The file name needs no clearing here, as CreateClick
// has done that.
void SetUpPanel::SetUpAbortClick() {
    if (!setUpMode_) return;
    endSetUp();
    // Lowers the mark that CreateClick raised, since the new game does not start from a built
    // position.
    session_.tree.setUpStart = false;
    session_.startNewTree(false);
    window_.showLegalMoves();
    window_.redraw();
}

} // namespace zrk
