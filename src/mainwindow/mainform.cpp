/*
 * Builds the main window by hand, starts a game in it and paints the board and its texts from the
 * Session. The board, the move list and the comment box are created disabled, and newGame opens
 * them up. For display, redraw asks for status texts and a board picture, and drawBoard turns the
 * picture into one image for BoardImage. Text typed in the comment box goes the other way, into
 * the current node, and fillingComment_ keeps the two directions apart.
 */
#include "mainwindow/mainform.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

#include "mainwindow/board_bitmaps.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

constexpr int kClientWidth = 632;
constexpr int kClientHeight = 433;
constexpr int kBoardLeft = 24;
constexpr int kBoardTop = 32;
constexpr int kBoardSize = 8 * kBitmapSize;
const QColor kBackground(128, 128, 128);

} // namespace

TChess::TChess() : TChess(static_cast<Ui*>(nullptr)) {}
TChess::TChess(Ui& ui) : TChess(&ui) {}

// The members are initialised in the order the class declares them: qtUi_ first, as ui_ may refer
// to it, then session_, which is given ui_. Declaring them in another order would hand on a
// reference that is not yet bound.
TChess::TChess(Ui* ui) : qtUi_(this), ui_(ui ? *ui : qtUi_), session_(ui_) {
    session_.display = this;
    setWindowTitle("ZRK Chess (16 bit)");
    createControls();
    // The bitmaps live in the directory the program was started in.
    startedWell_ = loadBitmaps(QDir::currentPath().toStdString());
}

// The Session is destroyed after this body has run, so its way back to the window is cut first.
TChess::~TChess() { session_.display = nullptr; }

QLabel* TChess::makeLabel(const char* name, int left, int top, int width, bool centred) {
    auto* label = new QLabel(client_);
    label->setObjectName(name);
    label->setGeometry(left, top, width, 16);
    if (centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

void TChess::createControls() {
    client_ = new QWidget(this);
    client_->setObjectName("ClientArea");
    client_->setFixedSize(kClientWidth, kClientHeight);
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kBackground);
    client_->setPalette(palette);
    setCentralWidget(client_);
    // The hint follows from the central widget, so this has to come after setCentralWidget.
    setFixedSize(sizeHint());

    BoardImage = new BoardImageWidget(client_);
    BoardImage->setObjectName("BoardImage");
    BoardImage->setGeometry(kBoardLeft, kBoardTop, kBoardSize, kBoardSize);
    BoardImage->setCursor(Qt::CrossCursor);
    BoardImage->setEnabled(false);
    BoardImage->onMouseDown = [this](QMouseEvent* e) { BoardImageMouseDown(e); };
    BoardImage->onMouseUp = [this](QMouseEvent* e) { BoardImageMouseUp(e); };

    QFont bold = font();
    bold.setBold(true);
    static const char* const fileNames[8] = {"la", "lb", "lc", "ld", "le", "lf", "lg", "lh"};
    static const char* const rankNames[8] = {"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8"};
    for (int k = 0; k < 8; ++k) {
        // k counts files from the left and ranks from the bottom: for k = 0 the labels stand at x
        // = 42 and y = 384, for k = 7 at x = 378 and y = 48. The labels stay where they are;
        // drawBoard changes their text.
        fileLabels_[k] = makeLabel(fileNames[k], 42 + 48 * k, 417, 14, false);
        rankLabels_[k] = makeLabel(rankNames[k], 8, 384 - 48 * k, 14, false);
        fileLabels_[k]->setFont(bold);
        rankLabels_[k]->setFont(bold);
    }

    NextMove = makeLabel("NextMove", 416, 36, 200, true);
    NextMove2 = makeLabel("NextMove2", 416, 52, 200, true);
    IDMover = makeLabel("IDMover", 416, 68, 200, true);
    MovesTitle = makeLabel("MovesTitle", 416, 84, 200, true);

    ValidBox = new QListWidget(client_);
    ValidBox->setObjectName("ValidBox");
    ValidBox->setGeometry(424, 104, 177, 226);
    ValidBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ValidBox->setUniformItemSizes(true);
    ValidBox->setToolTip("Click on required move");
    ValidBox->setEnabled(false);
    ValidBox->hide();
    // Mouse presses reach a list through its viewport and keys through the list itself, so
    // eventFilter has to watch both.
    ValidBox->viewport()->installEventFilter(this);
    ValidBox->installEventFilter(this);

    NextGame = new QToolButton(client_);
    NextGame->setObjectName("NextGame");
    NextGame->setGeometry(604, 100, 20, 20);
    NextGame->setArrowType(Qt::RightArrow);
    NextGame->setToolTip("Next Game move");
    NextGame->hide();
    connect(NextGame, &QToolButton::clicked, this, [this] { NextGameClick(); });

    CommentMemo = new QPlainTextEdit(client_);
    CommentMemo->setObjectName("CommentMemo");
    CommentMemo->setGeometry(414, 334, 217, 94);
    CommentMemo->setToolTip("Max 128 chars");
    CommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CommentMemo->setEnabled(false);
    CommentMemo->hide();
    CommentMemo->installEventFilter(this);
    connect(CommentMemo, &QPlainTextEdit::textChanged, this, [this] { CommentMemoChange(); });

}

bool TChess::loadBitmaps(const std::string& directory) {
    const std::optional<std::string> failed = bitmaps_.load(directory);
    if (!failed) return true;
    ui_.beep(BeepKind::Warning);
    ui_.message(bitmapErrorText(*failed));
    return false;
}

void TChess::newGame() {
    runGuarded(ui_, [&] {
        session_.newStartNode(false);
        session_.tree.gameOpen = true;
        selectedFrom_.reset();
        BoardImage->setEnabled(true);
        ValidBox->setEnabled(true);
        ValidBox->show();
        CommentMemo->setEnabled(true);
        CommentMemo->show();
        // The comment box is shown before this call because redraw gives it the focus only when it
        // is visible.
        redraw();
        showLegalMoves();
    });
}

void TChess::redraw() {
    if (session_.tree.quietMode) return;
    BoardImage->setToolTip("Click on piece to show just its moves");
    const StatusTexts texts = statusTexts(session_);
    IDMover->setText(toQString(texts.idMover));
    NextMove->setText(toQString(texts.nextMove));
    NextMove2->setText(toQString(texts.nextMove2));
    drawBoard();
    const GameNode* node = session_.tree.currentNode;
    // setPlainText emits textChanged just as typing does. With the flag set CommentMemoChange
    // returns at once, so filling the box cannot write back into the node.
    fillingComment_ = true;
    CommentMemo->setPlainText(node ? toQString(node->comment) : QString());
    fillingComment_ = false;
    if (CommentMemo->isVisible()) CommentMemo->setFocus();
}

void TChess::drawBoard() {
    const BoardPicture picture = boardPicture(session_.position.board, session_.orientation,
                                              session_.position.whiteToMove(), reversedKnights_);
    for (int k = 0; k < 8; ++k) {
        fileLabels_[k]->setText(QString::fromLatin1(picture.fileLabels[k].c_str()));
        rankLabels_[k]->setText(QString::fromLatin1(picture.rankLabels[k].c_str()));
    }
    // A new QImage has undefined pixels, so the squares of the picture must cover the whole area.
    QImage image(kBoardSize, kBoardSize, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const SquareDrawing& square : picture.squares) {
        // A negative mirrored means the square uses an ordinary bitmap; from 0 up it is the index
        // passed to mirroredKnight.
        const QImage& bitmap = square.mirrored >= 0 ? bitmaps_.mirroredKnight(square.mirrored)
                                                    : bitmaps_.bitmap(square.bitmap);
        painter.drawImage(QRect(square.left, square.top, kBitmapSize, kBitmapSize), bitmap);
    }
    painter.end();
    BoardImage->setPicture(image);
}

} // namespace zrk
