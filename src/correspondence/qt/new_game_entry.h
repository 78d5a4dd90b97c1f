#pragma once

#include "correspondence/game_details.h"
#include "platform/qt/qt_dialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zrk {

// The Game details window: players, event, dates, reference, comment, result, the side the user
// played and the library exclusion of the current game. GameDetailsEntry does the work; the
// window fills its controls from the entry's fields and hands them back at OK. Closing the window
// any other way is Cancel. The controls keep the program's names for them.
class TNewGameEntry : public TDialog {
    Q_OBJECT

public:
    TNewGameEntry(Session& session, bool& offerReversal, const Clock& clock,
                  QWidget* parent = nullptr);

    // Fills the window from the header, offering to swap the players when the flag is set.
    void FormActivate();
    GameDetailsEntry& entry() { return entry_; }

    static constexpr int kHelpTopic = 17;

    QLineEdit* Tournament;
    QLineEdit* White;
    QLineEdit* Black;
    QLineEdit* StartDate;
    QLineEdit* AdjDate;
    QLineEdit* MyRef;
    QPlainTextEdit* comment;
    QLabel* OtherTagsLabel;
    QPlainTextEdit* OtherTags; // the PGN tags no field shows; read only
    QGroupBox* RadioResult;
    QButtonGroup* resultButtons;
    QGroupBox* Me;
    QButtonGroup* meButtons;
    QCheckBox* Excluded;
    QPushButton* RegWhite;
    QPushButton* RegBlack;
    QPushButton* UsePGN;
    QPushButton* dmy;
    QPushButton* Ok;
    QPushButton* Cancel;

public slots:
    void RegWhiteClick();
    void RegBlackClick();
    void UsePGNClick();
    void dmyClick();
    void OkClick();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillControls();
    void readControls();

    GameDetailsEntry entry_;
};

} // namespace zrk
