#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zrk {

// The choice of the Variation to remove when the position has several: a click on one closes
// the window with that list line chosen. Cancel chooses nothing.
class TKillVarForm : public TDialog {
    Q_OBJECT

public:
    explicit TKillVarForm(QWidget* parent = nullptr);

    // The Variation lines as the legal-move list shows them. Forgets the previous choice.
    void setChoices(const std::vector<std::string>& lines);
    // The line clicked, nothing when the window was cancelled.
    const std::optional<std::string>& chosen() const { return chosen_; }

    static constexpr int kHelpTopic = 3;

    QListWidget* AvailVars;
    QPushButton* CancelBtn;

public slots:
    void AvailVarsClick(QListWidgetItem* item);

private:
    std::optional<std::string> chosen_;
};

} // namespace zrk
