#pragma once

#include <QDialog>

#include "reports/move_statistics.h"

class QLabel;
class QPushButton;

namespace zrk {

// "Move Statistics": the Game and variation moves of the whole game and of what follows the
// current move.
class TStatsForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatsForm(QWidget* parent = nullptr);

    static constexpr int kHelpTopic = 3;

    // Fills the two labels from the game.
    void showStatistics(const GameTree& tree, Language language);

    QLabel* Overall;
    QLabel* At;
    QPushButton* CloseBtn;

signals:
    void helpRequested(int topic);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zrk
