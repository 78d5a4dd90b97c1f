#pragma once

#include <functional>
#include <optional>
#include <string>

#include "interchange/pgn_file.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"
#include "platform/ui.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zrk {

// The games of a PGN file in a list: a click on a game imports it into the main window, Search
// finds a text in the list, and Import selection reads a range of games into a new folder. The
// window holds the scanned file while it is open and forgets it when it closes; the imports
// themselves are the main window's (importGame, importRange), reached through the two hooks.
class TSelectPGNForm : public TDialog {
    Q_OBJECT

public:
    // Messages ("Cannot read it", "Not found") go to ui.
    explicit TSelectPGNForm(Ui& ui, QWidget* parent = nullptr);

    // The directory the new folder of a multiple import goes below.
    void setStartDir(const std::string& directory);
    // Scans the file ("Cannot read it" when it cannot be read) and fills the list.
    void FormShow(const std::string& path);

    const PgnFile* file() const { return file_ ? &*file_ : nullptr; }
    bool excludeFromLibrary() const;
    // PGN variations become Variations of the tree (with their comments) instead of comment
    // text, in the single import and the range import alike.
    bool variationsAsVariations() const;
    // The range, the folder and the library choice as the controls hold them.
    RangeImportRequest rangeRequest() const;
    // The caption while game number is imported: the number right-aligned in four places.
    void showGameNumber(int number);

    // A click on game row n (from 1); the window closes after it.
    std::function<void(int row)> importGame;
    // Import selection; the window closes when it returns true.
    std::function<bool()> importRange;
    // Asks for the search text, starting with the last one; nothing when cancelled. An input box
    // unless a test answers it.
    std::function<std::optional<std::string>(const std::string& previous)> askSearchText;

    static constexpr int kHelpTopic = 33;

    TRowTable* Choice; // the heading row, then a row per game: number, line, details
    QPushButton* Search;
    QGroupBox* Radio; // "From": Top, Latest
    QRadioButton* RadioTop;
    QRadioButton* RadioLatest;
    QLineEdit* DirName;
    QLabel* turnip;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* ImportAll;
    QCheckBox* ExLib;
    QCheckBox* VarsAsVars; // "Variations as Variations", off until the user ticks it
    QPushButton* BitBtn1;

public slots:
    void ChoiceClick(int row);
    void SearchClick();
    void ImportAllClick();
    void done(int result) override;

private:
    void fillChoice();
    // Disables the controls while a range import runs, and enables them again.
    void holdControls(bool held);

    std::optional<PgnFile> file_;
    RowsModel<PgnListRow> choiceModel_;
    Ui& ui_;
    std::string startDir_;
    std::string searchText_;
    // A range import is running. It lets the windows run between games, so the form refuses
    // everything meanwhile: another import would start beside it, and Close would take the file
    // away from under it.
    bool importing_ = false;
};

} // namespace zrk
