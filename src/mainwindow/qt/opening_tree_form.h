#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "platform/qt/qt_row_table.h"
#include "record/opening_tree.h"
#include "rules/notation.h"

class QLabel;
class QPushButton;
class QTableView;

namespace zrk {

// The help topic of the opening tree window and its menu item.
constexpr int kOpeningTreeHelpTopic = 43;

// The moves of a tree as rows of text, read-only: the move, its games, their share of all the
// tree's games, the score of the side to move, White wins, draws, Black wins, unfinished games
// and the user's own results with the side to move.
class TreeMoveModel : public RowsModel<std::array<QString, 9>> {
public:
    static constexpr int kColumns = 9;
    explicit TreeMoveModel(QObject* parent = nullptr);

    void setTree(const PositionTree& tree, const NotationStyle& style);
};

// "Opening Tree": a window beside the board with the moves played next from the position on it
// in the games of the library, most played first. It shows what it is given and says which row
// the user picked: a double click (or Enter) plays the row's move, "Games" opens the games
// behind it.
class TTreeForm : public QWidget {
    Q_OBJECT
public:
    explicit TTreeForm(QWidget* parent = nullptr);

    void setTree(const PositionTree& tree, const NotationStyle& style);
    // A line in place of the moves: the library is not loaded, or its games are being read.
    void setStatus(const QString& text);

    // The row of a move of the tree given last.
    std::function<void(int row)> onPlay;
    std::function<void(int row)> onGames;

    QLabel* Total;
    QTableView* TreeGrid;
    QPushButton* GamesBtn;

signals:
    void helpRequested(int topic);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int currentRow() const;
    TreeMoveModel model_;
};

} // namespace zrk
