/*
 * Lays the lines of a path out in a column-wrapped list and turns a click into a row number. Items
 * are added in the order of the lines and are not sorted, so the row stored by GameBoxClick is
 * also the index into the vector given to setLines. The choice outlives the closing of the window,
 * which is why setLines has to run before each showing: without it a cancelled second run would
 * still report the row chosen in the first.
 */
#include "mainwindow/qt/backtrak_form.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

// Four columns of this width fit the list; a longer path scrolls sideways.
constexpr int kColumnWidth = 120;
constexpr int kLineHeight = 16;
constexpr int kRowsShown = 20;

} // namespace

TBackTrakForm::TBackTrakForm(QWidget* parent) : TDialog(kHelpTopic, parent) {
    setWindowTitle("ZAVEroru - Backtracking");
    setModal(true);

    Label1 = new QLabel("Backtrack to before ...", this);
    Label1->setObjectName("Label1");

    GameBox = new QListWidget(this);
    GameBox->setObjectName("GameBox");
    GameBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    GameBox->setToolTip(
        "Click on a move  to select the position  before it - first variation move hghlighted");
    // The moves run down the first column, then the next, like a printed score.
    GameBox->setFlow(QListView::TopToBottom);
    GameBox->setWrapping(true);
    GameBox->setResizeMode(QListView::Adjust);
    GameBox->setUniformItemSizes(true);
    GameBox->setGridSize(QSize(kColumnWidth, kLineHeight));
    GameBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    GameBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Four columns make 4 * 120 = 480 pixels and twenty rows 20 * 16 = 320. The frame is added on
    // both sides, and the scroll bar's height below, so that the bar does not cover the last rows
    // when a long path brings it up.
    GameBox->setFixedSize(4 * kColumnWidth + 2 * GameBox->frameWidth(),
                          kRowsShown * kLineHeight + 2 * GameBox->frameWidth() +
                              GameBox->horizontalScrollBar()->sizeHint().height());

    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(GameBox);
    layout->addLayout(buttons);

    // One gesture can raise more than one of these signals, and a repeat just stores the same row
    // again. itemActivated lets the keyboard choose as well.
    connect(GameBox, &QListWidget::itemClicked, this, &TBackTrakForm::GameBoxClick);
    connect(GameBox, &QListWidget::itemDoubleClicked, this, &TBackTrakForm::GameBoxClick);
    connect(GameBox, &QListWidget::itemActivated, this, &TBackTrakForm::GameBoxClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TBackTrakForm::reject);
}

void TBackTrakForm::setLines(const std::vector<std::string>& lines, int preselected,
                             const std::vector<std::string>& annotations) {
    chosen_.reset();
    GameBox->clear();
    // The annotations may be fewer than the lines: with 5 lines and 3 annotations, rows 3 and 4
    // show the bare move.
    for (size_t i = 0; i < lines.size(); ++i)
        GameBox->addItem(toQString(lines[i]) + (i < annotations.size()
                                                    ? QString::fromStdString(annotations[i])
                                                    : QString()));
    // An index past the end counts as no selection, just like -1, and so does any index when the
    // path is empty.
    if (preselected >= 0 && preselected < GameBox->count()) {
        GameBox->setCurrentRow(preselected);
        GameBox->scrollToItem(GameBox->item(preselected));
    } else {
        GameBox->setCurrentRow(-1);
        GameBox->clearSelection();
    }
}

void TBackTrakForm::GameBoxClick(QListWidgetItem* item) {
    if (!item) return;
    // Stored before accept, so the choice is already there when the dialog reports its result.
    chosen_ = GameBox->row(item);
    accept();
}

} // namespace zrk
