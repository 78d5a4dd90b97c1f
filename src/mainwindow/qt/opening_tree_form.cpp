/*
 * Turns the moves of a position tree into a table and reports the user's picks through the
 * callbacks onPlay and onGames. TTreeForm hands a tree to TreeMoveModel, which makes one row of
 * nine strings for each move and keeps the tree's order. A row number is therefore also the index
 * of the move in tree.moves, and the owner of the callbacks relies on that. Sorting or filtering
 * the rows here would make it play or list the wrong move.
 */
#include "mainwindow/qt/opening_tree_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

std::vector<TreeMoveModel::Column> treeColumns() {
    std::vector<TreeMoveModel::Column> columns;
    // Column c shows string c of the row. The index is captured by value because the functions are
    // used long after the loop has ended.
    for (size_t c = 0; c < TreeMoveModel::kColumns; ++c)
        columns.push_back(
            [c](const std::array<QString, TreeMoveModel::kColumns>& row) { return row[c]; });
    return columns;
}

} // namespace

TreeMoveModel::TreeMoveModel(QObject* parent) : RowsModel(treeColumns(), parent) {
    std::vector<QString> headings;
    // The headings stand in the order in which setTree fills the strings of a row, so the two must
    // change together. The bytes C2 BD are the UTF-8 form of the half sign, hence fromUtf8 below.
    for (const char* title :
         {"Move", "Games", "Share", "Score", "1-0", "\xC2\xBD-\xC2\xBD", "0-1", "Open", "Mine"})
        headings.push_back(QString::fromUtf8(title));
    setHeadings(std::move(headings));
    for (int c = 0; c < kColumns; ++c)
        setAlignment(c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void TreeMoveModel::setTree(const PositionTree& tree, const NotationStyle& style) {
    std::vector<std::array<QString, kColumns>> rows;
    for (const TreeMove& move : tree.moves) {
        std::string text = style.shortAlgebraic ? move.shortMove : move.longMove;
        // A single leading space is dropped, so that the move starts at the cell's left edge.
        if (text.starts_with(' ')) text.erase(0, 1);
        // The factor 100.0 keeps the division from being done in whole numbers: 3 of 8 games give
        // 37.5%. A tree without games gets an empty cell instead of a division by zero.
        const QString share =
            tree.games > 0 ? QString::number(move.games * 100.0 / tree.games, 'f', 1) + "%" : "";
        QString mine = move.myGames > 0
                           ? QString::number(move.myGames) + ": " + toQString(move.myResultsText())
                           : QString();
        rows.push_back({toQString(translateMove(text, style.language)), QString::number(move.games),
                        share, toQString(move.scoreText(tree.whiteToMove)),
                        QString::number(move.whiteWins), QString::number(move.draws),
                        QString::number(move.blackWins), QString::number(move.unfinished), mine});
    }
    takeRows(std::move(rows));
}

TTreeForm::TTreeForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle("Opening Tree");
    // Shown beside the board without taking the keys from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    Total = new QLabel(this);
    Total->setObjectName("Total");
    TreeGrid = new QTableView(this);
    TreeGrid->setObjectName("TreeGrid");
    TreeGrid->setModel(&model_);
    TreeGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeGrid->verticalHeader()->hide();
    TreeGrid->verticalHeader()->setDefaultSectionSize(18);
    TreeGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeGrid->horizontalHeader()->setStretchLastSection(true);
    TreeGrid->setToolTip("Double-click a move to play it on the board");
    GamesBtn = new QPushButton("&Games", this);
    GamesBtn->setObjectName("GamesBtn");
    GamesBtn->setToolTip("The games in which the selected move was played");
    GamesBtn->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Total, 1);
    buttons->addWidget(GamesBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(TreeGrid);
    resize(460, 300);

    connect(TreeGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && onPlay) onPlay(index.row());
    });
    connect(GamesBtn, &QPushButton::clicked, this, [this] {
        if (currentRow() >= 0 && onGames) onGames(currentRow());
    });
    // This has to follow setModel, which gives the view a new selection model; a connection to an
    // earlier one would not see the user's selections.
    connect(TreeGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { GamesBtn->setEnabled(currentRow() >= 0); });
}

int TTreeForm::currentRow() const {
    // Single selection allows one row at most, so the front one is the answer; -1 stands for none,
    // and the callers test for it.
    const QModelIndexList rows = TreeGrid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TTreeForm::setTree(const PositionTree& tree, const NotationStyle& style) {
    model_.setTree(tree, style);
    // Set by hand, because Qt clears the selection without a selectionChanged signal when a model
    // is reset, and the constructor's connection would then not run.
    GamesBtn->setEnabled(false);
    Total->setText(tree.games == 1 ? QString("1 game") : QString::number(tree.games) + " games");
}

void TTreeForm::setStatus(const QString& text) {
    // An empty tree clears the rows, so that no move of an earlier position can be picked while
    // the text is shown.
    model_.setTree({}, {});
    GamesBtn->setEnabled(false);
    Total->setText(text);
}

void TTreeForm::keyPressEvent(QKeyEvent* event) {
    if (isHelpKey(*event)) {
        emit helpRequested(kOpeningTreeHelpTopic);
        return;
    }
    // Without a selected row, Enter goes on to the base class like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        if (onPlay) onPlay(currentRow());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zrk
