/*
 * Builds a modal window of two labels and a Close button and fills the labels with move counts
 * taken from a game. The constructor leaves both labels empty, so showStatistics has to run before
 * the window is of use, and again after the game or its current move changes, because the form
 * keeps no link to the tree.
 */
#include "reports/qt/stats_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "record/game_tree.h"

namespace zrk {

TStatsForm::TStatsForm(QWidget* parent) : TDialog(kHelpTopic, parent) {
    setWindowTitle("Move Statistics");
    setModal(true);
    Overall = new QLabel(this);
    Overall->setObjectName("Overall");
    At = new QLabel(this);
    At->setObjectName("At");
    CloseBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);
    CloseBtn->setObjectName("CloseBtn");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Overall);
    layout->addWidget(At);
    layout->addWidget(CloseBtn, 0, Qt::AlignHCenter);
    setMinimumWidth(340);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TStatsForm::showStatistics(const GameTree& tree, Language language) {
    const MoveStatistics stats = moveStatistics(tree);
    Overall->setText(toQString(overallText(stats.overall)));
    // Without a current node the move text stays empty.
    const std::string move = tree.currentNode ? tree.currentNode->shortMove : std::string();
    At->setText(toQString(afterText(move, language, stats.after)));
}

} // namespace zrk
