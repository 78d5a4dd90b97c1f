#pragma once

#include "platform/qt/qt_dialog.h"
#include "reports/move_statistics.h"

class QLabel;
class QPushButton;

namespace zrk {

// "Move Statistics": the Game and variation moves of the whole game and of what follows the
// current move.
class TStatsForm : public TDialog {
    Q_OBJECT
public:
    explicit TStatsForm(QWidget* parent = nullptr);

    static constexpr int kHelpTopic = 3;

    // Fills the two labels from the game.
    void showStatistics(const GameTree& tree, Language language);

    QLabel* Overall;
    QLabel* At;
    QPushButton* CloseBtn;
};

} // namespace zrk
