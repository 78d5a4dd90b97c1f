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

void TreeMoveModel::setTree(const PositionTree& tree, const NotationStyle& style) {
    beginResetModel();
    rows_.clear();
    for (const TreeMove& move : tree.moves) {
        std::string text = style.shortAlgebraic ? move.shortMove : move.longMove;
        if (text.starts_with(' ')) text.erase(0, 1);
        const QString share =
            tree.games > 0 ? QString::number(move.games * 100.0 / tree.games, 'f', 1) + "%" : "";
        QString mine = move.myGames > 0
                           ? QString::number(move.myGames) + ": " + toQString(move.myResultsText())
                           : QString();
        rows_.push_back({toQString(translateMove(text, style.language)),
                         QString::number(move.games), share,
                         toQString(move.scoreText(tree.whiteToMove)),
                         QString::number(move.whiteWins), QString::number(move.draws),
                         QString::number(move.blackWins), QString::number(move.unfinished), mine});
    }
    endResetModel();
}

int TreeMoveModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TreeMoveModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TreeMoveModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return rows_[static_cast<size_t>(index.row())][index.column()];
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                   : int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TreeMoveModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[kColumns] = {
        "Move", "Games", "Share", "Score", "1-0", "\xC2\xBD-\xC2\xBD", "0-1", "Open", "Mine"};
    return QString::fromUtf8(titles[section]);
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
    connect(TreeGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { GamesBtn->setEnabled(currentRow() >= 0); });
}

int TTreeForm::currentRow() const {
    const QModelIndexList rows = TreeGrid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TTreeForm::setTree(const PositionTree& tree, const NotationStyle& style) {
    model_.setTree(tree, style);
    GamesBtn->setEnabled(false);
    Total->setText(tree.games == 1 ? QString("1 game") : QString::number(tree.games) + " games");
}

void TTreeForm::setStatus(const QString& text) {
    model_.setTree({}, {});
    GamesBtn->setEnabled(false);
    Total->setText(text);
}

void TTreeForm::keyPressEvent(QKeyEvent* event) {
    if (isHelpKey(*event)) {
        emit helpRequested(kOpeningTreeHelpTopic);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        if (onPlay) onPlay(currentRow());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zrk
