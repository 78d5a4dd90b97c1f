#pragma once

#include <memory>
#include <string>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"
#include "platform/qt/qt_ui.h"
#include "record/compression.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

namespace zrk {

// The directory compression window: pick a directory, compress its game files in place, read the
// report. It holds no compression logic; DoItClick hands the listed files to DirectoryCompression
// and the grid shows the report rows as they come. The controls keep the names the program has
// always used for them.
class TCompressForm : public TDialog {
    Q_OBJECT

public:
    explicit TCompressForm(QWidget* parent = nullptr);
    ~TCompressForm() override;

    // The directory the window starts at each time it is activated.
    void setStartDir(const std::string& directory) { startDir_ = directory; }
    // The directory chosen in DirList.
    const std::string& directory() const { return directory_; }
    bool running() const { return running_; }

    static constexpr int kHelpTopic = 42;

    QListWidget* DirList; // the directory, its parents and its subdirectories
    QListWidget* FileBox; // hidden: the game files of the directory
    QLabel* FCount;       // "N files"
    QPushButton* DoIt;    // starts the run
    TRowTable* CGrid;     // the report
    QProgressBar* Gauge;  // files done in percent
    QPushButton* Abandon; // stops the run at the next pass
    QPushButton* OKBtn;   // closes the window
    QPushButton* HelpBtn;

public slots:
    void FormActivate();
    void DirListChange(const std::string& directory);
    void DoItClick();
    void AbandonClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class GaugeUi;
    void fillDirList();
    void DirListActivated(QListWidgetItem* item);
    void showReport(const CompressionReport& report);

    std::string startDir_;
    std::string directory_;
    bool running_ = false;
    RowsModel<CompressionRow>* gridModel_ = nullptr;
    std::unique_ptr<GaugeUi> ui_;
    std::unique_ptr<DirectoryCompression> compression_;
};

} // namespace zrk
