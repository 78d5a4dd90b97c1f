#pragma once

#include <optional>
#include <string>

#include "correspondence/shortcut_texts.h"
#include "platform/qt/qt_dialog.h"
#include "platform/ui.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zrk {

// "My Short Cuts": the stock phrases of ShortCut.TXT, sorted, with a field that finds a phrase
// as it is typed and buttons that add and remove phrases. It holds the list for the whole run;
// the main window offers it on F5 and takes the phrase chosen when it closes.
class TShortcutForm : public TDialog {
    Q_OBJECT

public:
    TShortcutForm(Ui& ui, QWidget* parent = nullptr);

    ShortcutList& list() { return list_; }
    // Reads ShortCut.TXT of the start directory into the list.
    void load(const std::string& startDir);
    // The selected phrase's index, nothing when none is selected (after Cancel none is): the
    // phrase chosen, read after the window closes.
    std::optional<int> chosen() const;

    static constexpr int kHelpTopic = 41;

    QLabel* Locate;
    QLineEdit* SoFar;
    QPushButton* Insert; // "Insert as new line"
    QPushButton* Delete; // "Delete selected line"
    QListWidget* ShortList;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

public slots:
    void FormActivate();
    void SoFarChange();
    void InsertClick();
    void DeleteClick();
    void CancelClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();

    Ui& ui_;
    ShortcutList list_;
};

} // namespace zrk
