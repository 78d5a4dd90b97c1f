#pragma once

#include <functional>
#include <string>

#include "platform/clipboard.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"
#include "reports/results_report.h"

class QLabel;
class QPushButton;

namespace zrk {

class Session;

// "My Results": the user's wins, draws, losses and games in progress folder by folder, and the
// list of the games in progress. The window is shown beside the main window and filled while it
// is on screen; Close stays disabled until the walk is done.
class TResultsForm : public TDialog {
    Q_OBJECT
public:
    TResultsForm(Clipboard& clipboard, QWidget* parent = nullptr);

    static constexpr int kHelpTopic = 32;

    // Shows the window and fills it from the game files below the directory, after the
    // question about the game in progress.
    void run(Session& session, const std::string& directory,
             const std::function<bool()>& offerSave);

    const ResultsReport& report() const { return report_; }

    QLabel* DirLabel;
    QLabel* Legend;
    TRowTable* Grid;     // a row per folder, then an empty row and the total
    TRowTable* ProgList; // the heading, then the games in progress
    QPushButton* clip;
    QPushButton* InProg;
    QPushButton* exit;

public slots:
    void clipClick();
    void InProgClick();

protected:
    void reject() override;

private:
    void showRows(const ResultsReport& report);

    RowsModel<ResultsRow> gridModel_;
    RowsModel<std::string> progModel_;
    Clipboard& clipboard_;
    ResultsReport report_;
    bool running_ = false;
};

} // namespace zrk
