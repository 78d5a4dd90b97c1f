#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"
#include "reports/text_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zrk {

class Session;

// "Search for Text in Files": finds the game files that hold a text and opens one with a click,
// at the move whose line held it. The search itself is TextSearch's; the window reads the boxes,
// shows the hits and gives a clicked one by chosen().
class TSearchForm : public TDialog {
    Q_OBJECT
public:
    explicit TSearchForm(QWidget* parent = nullptr);
    ~TSearchForm() override;

    static constexpr int kHelpTopic = 31;

    // What a search works on: the session (its Ui and fileName), the collection's directory and
    // the current game's file.
    void prepare(Session& session, const std::string& startDir);
    // The hit clicked, nothing when the window was closed otherwise. Forgotten at prepare.
    const std::optional<SearchHit>& chosen() const { return chosen_; }

    bool searching() const { return searching_; }

    QLineEdit* UserText;
    QPushButton* Search;
    QPushButton* Cancel;
    QCheckBox* MatchCase;
    QCheckBox* Moves;
    QCheckBox* MeOnly;
    QCheckBox* OnlyCurrent;
    TRowTable* DirList; // directory, name and the hidden first field, a row per hit
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* HitNumberBox;
    QLabel* complete;

public slots:
    void FormActivate();
    void SearchClick();
    void CancelClick();
    void DirListClick(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void resetDialog();
    void showHits();

    RowsModel<SearchHit> dirModel_;
    std::optional<SearchHit> chosen_;
    Session* session_ = nullptr;
    std::string startDir_;
    std::unique_ptr<TextSearch> search_;
    bool searching_ = false;
};

} // namespace zrk
