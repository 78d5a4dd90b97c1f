#include "mainwindow/qt/mainform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "mainwindow/board_bitmaps.h"
#include "mainwindow/qt/bitmap_directory_list.h"
#include "mainwindow/qt/calendar_panel.h"
#include "mainwindow/qt/main_dialogs.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "record/game_file.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

constexpr int kClientWidth = 632;
constexpr int kClientHeight = 433;
constexpr int kBoardLeft = 24;
constexpr int kBoardTop = 32;
constexpr int kBoardSize = 8 * kBitmapSize;
constexpr int kIdleInterval = 60000;
constexpr const char* kStartCaption = "ZRK Chess (16 bit)";
const QColor kBackground(128, 128, 128);

MainWindowPorts withUi(Ui& ui) {
    MainWindowPorts ports;
    ports.ui = &ui;
    return ports;
}

std::string startDirOf(const MainWindowPorts& ports) {
    return ports.startDir.empty() ? pathFromQString(QDir::toNativeSeparators(QDir::currentPath()))
                                  : ports.startDir;
}

} // namespace

TChess::TChess() : TChess(MainWindowPorts{}) {}
TChess::TChess(Ui& ui) : TChess(withUi(ui)) {}

TChess::TChess(const MainWindowPorts& ports)
    : ports_(ports), qtUi_(this), qtFileDialog_(this), ui_(ports.ui ? *ports.ui : qtUi_),
      session_(ui_), files_(session_, ports.fileDialog ? *ports.fileDialog : qtFileDialog_,
                            ports.clock ? *ports.clock : qtClock_) {
    session_.setDisplay(this);
    // The caption is the program's own; the application name is not appended to it.
    setWindowTitle(kStartCaption);
    session_.settings.startDir = startDirOf(ports);
    createControls();
    createMenus();
    createToolBar();
    createRightMouseMenu();
    libraryControls_.createControls();
    // The fixed layout is the default and the smallest size; a larger window grows the board.
    resize(sizeHint());
    setMinimumSize(sizeHint());
    startedWell_ = loadBitmaps(session_.settings.startDir);
    files_.forgetSelectedSquare = [this] { selectedFrom_.reset(); };

    // Whatever of the settings file can be read is applied; the rest keeps its default.
    readSettingsFile(session_.settings, session_.settings.startDir);
    applySettings();

    Timer = new QTimer(this);
    Timer->setInterval(kIdleInterval);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTick(); });
    Timer->start();

    dialogs_ = std::make_unique<MainDialogs>(
        this, ports.clipboard ? *ports.clipboard : qtClipboard_, ui_, session_,
        files_.offerReversal, ports.clock ? *ports.clock : static_cast<const Clock&>(qtClock_));
    dialogs_->compressForm.setStartDir(session_.settings.startDir);
    const auto help = [this](int topic) { showHelp(topic); };
    connect(&dialogs_->compressForm, &TCompressForm::helpRequested, this, help);
    connect(&dialogs_->backTrakForm, &TBackTrakForm::helpRequested, this, help);
    connect(&dialogs_->killVarForm, &TKillVarForm::helpRequested, this, help);
    connect(&dialogs_->lingoSelect, &TLingoSelect::helpRequested, this, help);
    connect(&dialogs_->loadingForm, &TLoadingForm::helpRequested, this, help);
    connect(&dialogs_->hitForm, &THitForm::helpRequested, this, help);
    connect(&dialogs_->depthForm, &TDepthForm::helpRequested, this, help);
    connect(&dialogs_->newGameEntry, &TNewGameEntry::helpRequested, this, help);
    connect(&dialogs_->moveDetails, &TMoveDetails::helpRequested, this, help);
    files_.showGameDetails = [this] { showGameDetails(); };
    dialogs_->moveDetails.setClipNum([this] { return dialogs_->setClipForm.clipNum(); });
    dialogs_->moveDetails.setEmailWindow(&emailWindow());
    connect(&dialogs_->doc, &Tdoc::helpRequested, this, help);
    connect(&dialogs_->autoplay, &TAutoplay::helpRequested, this, help);
    autoPlay_.connectDialog();
    connect(&dialogs_->selectPGNForm, &TSelectPGNForm::helpRequested, this, help);
    connectEmailDialogs();
    connect(&dialogs_->agesForm, &TAgesForm::helpRequested, this, help);
    connect(&dialogs_->searchForm, &TSearchForm::helpRequested, this, help);
    connect(&dialogs_->resultsForm, &TResultsForm::helpRequested, this, help);
    connect(&dialogs_->statsForm, &TStatsForm::helpRequested, this, help);
    connect(&dialogs_->gameSummForm, &TGameSummForm::helpRequested, this, help);
    connect(&dialogs_->runningForm, &TRunningForm::helpRequested, this, help);
    connect(&dialogs_->aboutBox, &TAboutBox::helpRequested, this, help);
    // The position of a new window: the empty board, not yet to be played on.
    redraw();
}

TChess::~TChess() {
    session_.setDisplay(nullptr);
}

QLabel* TChess::makeLabel(const char* name, int left, int top, int width, bool centred) {
    auto* label = new QLabel(client_);
    label->setObjectName(name);
    label->setGeometry(left, top, width, 16);
    if (centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 200, 200));
    label->setPalette(palette);
    return label;
}

void TChess::createControls() {
    client_ = new QWidget(this);
    client_->setObjectName("ClientArea");
    client_->setMinimumSize(kClientWidth, kClientHeight);
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kBackground);
    client_->setPalette(palette);
    client_->installEventFilter(this);
    setCentralWidget(client_);

    BoardImage = new BoardImageWidget(client_);
    BoardImage->setObjectName("BoardImage");
    BoardImage->setGeometry(kBoardLeft, kBoardTop, kBoardSize, kBoardSize);
    BoardImage->setCursor(Qt::CrossCursor);
    // A press on the board gives it the keys, so that Home, End and the page keys move through
    // the game after a move made there.
    BoardImage->setFocusPolicy(Qt::ClickFocus);
    BoardImage->setEnabled(false);
    BoardImage->onMouseDown = [this](QMouseEvent* e) { BoardImageMouseDown(e); };
    BoardImage->onMouseUp = [this](QMouseEvent* e) { BoardImageMouseUp(e); };

    QFont bold = font();
    bold.setBold(true);
    static const char* const fileNames[8] = {"la", "lb", "lc", "ld", "le", "lf", "lg", "lh"};
    static const char* const rankNames[8] = {"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8"};
    for (int k = 0; k < 8; ++k) {
        fileLabels_[k] = makeLabel(fileNames[k], 42 + 48 * k, 417, 14, false);
        rankLabels_[k] = makeLabel(rankNames[k], 8, 384 - 48 * k, 14, false);
        for (QLabel* label : {fileLabels_[k], rankLabels_[k]}) {
            label->setFont(bold);
            label->setText(label == fileLabels_[k] ? QString(QChar('a' + k))
                                                   : QString(QChar('1' + k)));
            label->installEventFilter(this);
        }
    }

    NextMove = makeLabel("NextMove", 416, 36, 200, true);
    NextMove2 = makeLabel("NextMove2", 416, 52, 200, true);
    IDMover = makeLabel("IDMover", 416, 68, 200, true);
    MovesTitle = makeLabel("MovesTitle", 416, 84, 200, true);
    for (QLabel* label : {NextMove, NextMove2, IDMover, MovesTitle}) {
        label->setEnabled(false);
        label->installEventFilter(this);
    }

    SavingLabel = makeLabel("SavingLabel", 560, 8, 64, true);
    SavingLabel->setText("Saving");
    QPalette red = SavingLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    SavingLabel->setPalette(red);
    SavingLabel->setFont(bold);
    SavingLabel->hide();

    ValidBox = new QListWidget(client_);
    ValidBox->setObjectName("ValidBox");
    ValidBox->setGeometry(424, 104, 177, 226);
    ValidBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ValidBox->setUniformItemSizes(true);
    ValidBox->setToolTip("Click on required move");
    ValidBox->setEnabled(false);
    ValidBox->hide();
    ValidBox->viewport()->installEventFilter(this);
    ValidBox->installEventFilter(this);

    NextGame = new QToolButton(client_);
    NextGame->setObjectName("NextGame");
    NextGame->setGeometry(604, 100, 20, 20);
    NextGame->setArrowType(Qt::RightArrow);
    NextGame->setToolTip("Next Game move");
    NextGame->setFocusPolicy(Qt::NoFocus);
    NextGame->hide();
    connect(NextGame, &QToolButton::clicked, this, [this] { NextGameClick(); });

    CommentMemo = new QPlainTextEdit(client_);
    CommentMemo->setObjectName("CommentMemo");
    CommentMemo->setGeometry(414, 334, 217, 94);
    CommentMemo->setToolTip("Up to 4000 chars");
    CommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CommentMemo->setEnabled(false);
    CommentMemo->hide();
    CommentMemo->installEventFilter(this);
    connect(CommentMemo, &QPlainTextEdit::textChanged, this, [this] { CommentMemoChange(); });

    // The "Latest moves" box, over the right-hand part of the list.
    LastFewBox = new QFrame(client_);
    LastFewBox->setObjectName("LastFewBox");
    LastFewBox->setGeometry(514, 154, 113, 177);
    LastFewBox->setFrameShape(QFrame::Panel);
    LastFewBox->setFrameShadow(QFrame::Raised);
    LastFewBox->setAutoFillBackground(true);
    LastFewBox->installEventFilter(this);
    auto* lastTitle = new QLabel("Latest moves", LastFewBox);
    lastTitle->setGeometry(4, 2, 105, 16);
    lastTitle->setAlignment(Qt::AlignCenter);
    LastFew = new QListWidget(LastFewBox);
    LastFew->setObjectName("LastFew");
    LastFew->setGeometry(4, 20, 105, 128);
    LastFew->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LastFew->setFocusPolicy(Qt::NoFocus);
    LastFew->viewport()->installEventFilter(this);
    auto* lastCancel = new QPushButton("Cancel", LastFewBox);
    lastCancel->setObjectName("LastCancel");
    lastCancel->setGeometry(20, 151, 73, 22);
    lastCancel->setFocusPolicy(Qt::NoFocus);
    connect(lastCancel, &QPushButton::clicked, this, [this] { LastCancelClick(); });
    LastFewBox->hide();

    // The material difference panel, over the lower half of the board.
    DifferPanel = new QFrame(client_);
    DifferPanel->setObjectName("DifferPanel");
    DifferPanel->setGeometry(56, 208, 537, 129);
    DifferPanel->setFrameShape(QFrame::Panel);
    DifferPanel->setFrameShadow(QFrame::Raised);
    DifferPanel->setAutoFillBackground(true);
    auto* differTitle = new QLabel(QString::fromUtf8("Matériel Difference"), DifferPanel);
    differTitle->setGeometry(8, 4, 384, 18);
    differTitle->setFont(bold);
    DifferTable = new QLabel(DifferPanel);
    DifferTable->setObjectName("DifferTable");
    DifferTable->setGeometry(8, 26, 384, 96);
    auto* differCancel = new QPushButton("Cancel", DifferPanel);
    differCancel->setObjectName("DifferCancel");
    differCancel->setGeometry(408, 30, 113, 28);
    connect(differCancel, &QPushButton::clicked, this, [this] { DifferCancelClick(); });
    auto* differHelp = new QPushButton("Help", DifferPanel);
    differHelp->setObjectName("DifferHelp");
    differHelp->setGeometry(408, 70, 113, 28);
    connect(differHelp, &QPushButton::clicked, this, [this] { showHelp(25); });
    DifferPanel->hide();
    DifferPanel->setEnabled(false);

    // The bitmap directories, shown over the board by Edit | Load bitmaps.
    DirectoryListBox = new TBitmapDirectoryList(client_);
    DirectoryListBox->setGeometry(kBoardLeft + 48, kBoardTop + 48, 288, 288);
    DirectoryListBox->hide();
    connect(DirectoryListBox, &TBitmapDirectoryList::chosen, this,
            [this](const std::string& path, const std::string& entry) {
                DirectoryListBoxClick(path, entry);
            });
}

namespace {

// How a client area larger than the default shares out its growth. The board takes what it can
// use in both directions, in whole pixels per square, keeping a quarter of the added width for the
// list and the comment box, which take the rest: the list three quarters of the added height.
struct ClientLayout {
    int wider = 0; // the client area's growth
    int taller = 0;
    int square = kBitmapSize;
    int boardGrowth = 0; // how far the controls right of the board move right
    int extraWidth = 0;  // the width the list and the comment box gain
    int listGrowth = 0;  // the height the list gains
    int commentGrowth = 0;
};

ClientLayout clientLayout(QSize client) {
    ClientLayout layout;
    layout.wider = std::max(0, client.width() - kClientWidth);
    layout.taller = std::max(0, client.height() - kClientHeight);
    layout.square = kBitmapSize + std::min(layout.taller, layout.wider * 3 / 4) / 8;
    layout.boardGrowth = 8 * (layout.square - kBitmapSize);
    layout.extraWidth = layout.wider - layout.boardGrowth;
    layout.commentGrowth = layout.taller / 4;
    layout.listGrowth = layout.taller - layout.commentGrowth;
    return layout;
}

} // namespace

void TChess::layoutClient() {
    if (!libraryControls_.created()) return; // a resize while the controls are still being made
    // At the default size every control gets the place it was created with.
    const ClientLayout layout = clientLayout(client_->size());
    const int square = layout.square;
    const int board = 8 * square;
    const int right = layout.boardGrowth;
    const int wide = layout.extraWidth;
    BoardImage->setGeometry(kBoardLeft, kBoardTop, board, board);
    for (int k = 0; k < 8; ++k) {
        fileLabels_[k]->move(kBoardLeft + square * k + square / 2 - 6, kBoardTop + board + 1);
        rankLabels_[k]->move(8, kBoardTop + square * (7 - k) + square / 2 - 8);
    }
    int top = 36;
    for (QLabel* label : {NextMove, NextMove2, IDMover, MovesTitle}) {
        label->setGeometry(416 + right, top, 200 + wide, 16);
        top += 16;
    }
    ToolBar->resize(client_->width(), ToolBar->height());
    SavingLabel->move(560 + right + wide, 8);
    ValidBox->setGeometry(424 + right, 104, 177 + wide, 226 + layout.listGrowth);
    NextGame->move(604 + right + wide, 100);
    CommentMemo->setGeometry(414 + right, 334 + layout.listGrowth, 217 + wide,
                             94 + layout.commentGrowth);
    libraryControls_.place(QRect(424 + right, 84, 177 + wide, 16),
                           QRect(414 + right, 104, 217 + wide, 226 + layout.listGrowth));

    // The panels keep their size and their place on what they cover: the latest moves at the
    // list's right, the import above the list, the material difference over the board's lower
    // half, the calendar in the middle. The set-up panel covers all right of the board.
    LastFewBox->move(514 + right + wide, 154);
    importProgress_.move(QPoint(416 + right + wide / 2, 50));
    setUpPanel_.frame()->setGeometry(412 + right, 36, 217 + wide, 393 + layout.taller);
    DifferPanel->move(56 + (board - kBoardSize) / 2, 208 + (board - kBoardSize) / 2);
    CalendarGroup->move(128 + layout.wider / 2, 112 + layout.taller / 2);
    // The bitmap directories cover the board but its outer squares.
    DirectoryListBox->setGeometry(kBoardLeft + square, kBoardTop + square, 6 * square, 6 * square);
}

bool TChess::loadBitmaps(const std::string& directory) {
    const std::optional<std::string> failed = bitmaps_.load(directory);
    if (!failed) return true;
    ui_.beep(BeepKind::Warning);
    ui_.message(bitmapErrorText(*failed));
    return false;
}

void TChess::runCommand(const std::function<void()>& work) {
    runGuarded(ui_, work);
    syncCaption();
    syncChecks();
    syncRecentFiles();
}

int TChess::runDialog(QDialog& dialog) {
    // Once the dialog is closed the keys go back to the control that had them, also where no
    // window manager hands the focus back to this window.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const int result = ports_.runDialog ? ports_.runDialog(dialog) : dialog.exec();
    if (focused && focused->isVisible()) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
    return result;
}

MoveListOptions TChess::listOptions() const {
    return {session_.settings.win95Ordering, session_.settings.existingMovesOnly};
}

void TChess::redraw() {
    if (session_.quiet()) return;
    BoardImage->setToolTip(session_.settings.hintsSuppressed ? QString()
                           : setUpMode() ? QString("Copy to an empty square or remove a piece")
                                         : QString("Click on piece to show just its moves"));
    libraryControls_.hideHitButton();
    const StatusTexts texts = statusTexts(session_);
    IDMover->setText(toQString(texts.idMover));
    NextMove->setText(toQString(texts.nextMove) +
                      QString::fromStdString(texts.nextMoveAnnotations));
    NextMove2->setText(toQString(texts.nextMove2));
    drawBoard();
    const GameNode* node = session_.tree.currentNode;
    fillingComment_ = true;
    CommentMemo->setPlainText(node ? toQString(node->comment) : QString());
    fillingComment_ = false;
    lookupHits();
    refreshTree();
    if (LastFewBox->isVisible()) refillLastFew();
    if (!autoPlaying()) keepFocusInGame();
    syncCaption();
}

void TChess::keepFocusInGame() {
    // A move or a step through the game leaves the keys where the user had them: in the list,
    // on the board or in the comment box. Only when none of the window's controls holds the focus
    // (a game just opened) does the list take it, where every key of the window works.
    const QWidget* focused = focusWidget();
    if (focused && focused->isVisible() && focused->isEnabled()) return;
    if (ValidBox->isVisible() && ValidBox->isEnabled()) ValidBox->setFocus();
}

void TChess::redisplayAll() {
    redraw();
    showLegalMoves();
    syncChecks();
}

void TChess::drawBoard() {
    const BoardPicture picture =
        boardPicture(session_.position().board, session_.orientation(),
                     session_.position().whiteToMove(), session_.settings.reversedKnights);
    for (int k = 0; k < 8; ++k) {
        fileLabels_[k]->setText(QString::fromLatin1(picture.fileLabels[k].c_str()));
        rankLabels_[k]->setText(QString::fromLatin1(picture.rankLabels[k].c_str()));
    }
    BoardImage->setPicture(boardBitmap());
}

void TChess::refillLastFew() {
    LastFew->clear();
    for (const std::string& line : fillLatestMoves(session_.tree.currentNode, session_.style()))
        LastFew->addItem(toQString(line));
}

void TChess::syncCaption() {
    // The caption names the file: its path is shown as the system spells it. While the game has
    // unsaved changes the caption carries Qt's placeholder, which the platform shows its own way
    // (a star after the text, a dot in the close button); an unchanged game's caption is the text
    // alone. A placeholder in the file's own name is doubled, so that it is shown as written.
    QString caption =
        session_.caption().empty() ? QString(kStartCaption) : pathToQString(session_.caption());
    caption.replace("[*]", "[*][*]");
    const bool modified = session_.tree.modified;
    if (modified) caption += "[*]";
    setWindowTitle(caption);
    setWindowModified(modified);
}

int TChess::timerInterval() const {
    return Timer->interval();
}

} // namespace zrk
