#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"
#include "reports/file_ages.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zrk {

// "Last Alterations to Games": the game files of a directory with the date of each one's last
// change and its age in days, oldest first. The rows come from listAges; the window shows them
// and sorts them on request.
class TAgesForm : public TDialog {
    Q_OBJECT
public:
    explicit TAgesForm(QWidget* parent = nullptr);

    static constexpr int kHelpTopic = 1;

    // The directory listed on activation (none: the directory list alone opens at startDir and
    // waits for the user's choice) and today's date.
    void prepare(const std::string& lastGamesDir, const std::string& startDir, const Date& today);

    const std::string& directory() const { return directory_; }
    const std::vector<AgeRow>& rows() const { return rows_; }

    QListWidget* DirList;
    TRowTable* FileDetails; // name, date and days, a row per file
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* SortName;
    QPushButton* Sortdate;
    QLabel* Number;
    QPushButton* BitBtn3;

public slots:
    void FormActivate();
    void DirListChange(const std::string& directory);
    void SortNameClick(bool byName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listAgesOf();
    void fillDirList();
    void showRows(int selectedColumn);
    void setListShown(bool shown);

    std::string lastGamesDir_;
    std::string startDir_;
    std::string directory_;
    Date today_;
    std::vector<AgeRow> rows_;
    RowsModel<AgeRow> ageModel_;
};

} // namespace zrk
