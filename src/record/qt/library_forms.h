#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"
#include "platform/ui.h"
#include "record/library.h"
#include "record/library_build.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zrk {

// The library windows all answer F1 with the library's help topic.
constexpr int kLibraryHelpTopic = 29;

// "Choose Analysis Depth in Half Moves": shows the depth limit plus one and sets the limit at
// every change of its box, so a number typed before Cancel stays.
class TDepthForm : public TDialog {
    Q_OBJECT

public:
    TDepthForm(Ui& ui, QWidget* parent = nullptr);

    // The limit the box shows when the window is about to be shown (FormActivate).
    void setDepth(int analysisDepth) { depth_ = analysisDepth; }
    // The limit as the box last held a valid one: after OK, and after Cancel too, so a number
    // typed before Cancel stays.
    int chosen() const { return depth_; }

    QLineEdit* Choose;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel

public slots:
    void FormActivate();
    void ChooseChange();

private:
    Ui& ui_;
    int depth_ = kDefaultAnalysisDepth;
};

// "Loading Library": the games left out because they changed since the creation, and the
// summary once the files are read. Shown without waiting while the library loads; its close
// button is enabled when the loading is over.
class TLoadingForm : public TDialog {
    Q_OBJECT

public:
    explicit TLoadingForm(QWidget* parent = nullptr);

    // Empties the list, hides the summary and disables the close button.
    void begin();
    void finish(const std::vector<std::string>& omitted, const std::string& summary);

    QListWidget* Omitted;
    QLabel* Summary;
    QPushButton* exit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A game of the Hit List and the node of the position in it.
struct HitChoice {
    std::string path;
    NodeId nodeId = 0;
};

// "Hit List": the games in which the position on the board occurred. A click on a row chooses
// that game at the position and closes the window.
class THitForm : public TDialog {
    Q_OBJECT

public:
    explicit THitForm(QWidget* parent = nullptr);

    // Takes the hits to show. The table is filled when the window is about to be shown
    // (FormActivate), not at every move that finds hits for the tool bar's button.
    void setHits(const HitList& hits);

    // The hit clicked, nothing when the window was closed otherwise. Forgotten at FormActivate.
    const std::optional<HitChoice>& chosen() const { return chosen_; }

    TRowTable* hitGrid; // result, side, directory, name and the node (hidden), a row per hit
    QLabel* Total;

public slots:
    void FormActivate();
    void hitGridClick(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What a row shows, kept as text: the hits themselves last only as long as the library.
    struct Row {
        std::string result, sidePlayed, directory, name, path;
        NodeId nodeId = 0;
    };
    void fillGrid();
    std::vector<Row> rows_;
    RowsModel<Row> gridModel_;
    std::optional<HitChoice> chosen_;
    bool gridFilled_ = true;
};

} // namespace zrk
