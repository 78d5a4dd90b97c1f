#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zrk {

// The Backtrack window: the moves of the path to the current position in four columns, the
// first Variation move selected. A click on a move closes the window with that line chosen; the
// main window then goes to the position before it. Cancel chooses nothing.
class TBackTrakForm : public TDialog {
    Q_OBJECT

public:
    explicit TBackTrakForm(QWidget* parent = nullptr);

    // The path lines and the line to select, -1 for none. Forgets the previous choice. Each line
    // shows the annotations of its move (UTF-8) after it, where there are any.
    void setLines(const std::vector<std::string>& lines, int preselected,
                  const std::vector<std::string>& annotations = {});
    // The line clicked, nothing when the window was cancelled.
    std::optional<int> chosen() const { return chosen_; }

    static constexpr int kHelpTopic = 14;

    QLabel* Label1;       // "Backtrack to before ..."
    QListWidget* GameBox; // the path, one move a line
    QPushButton* CancelBtn;

public slots:
    void GameBoxClick(QListWidgetItem* item);

private:
    std::optional<int> chosen_;
};

} // namespace zrk
