#pragma once

#include <functional>

#include "interchange/clipboard_export.h"
#include "platform/qt/qt_dialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zrk {

// "Copy to Clipboard": one button per layout of the game or the position, with the check boxes
// that steer them. It holds no layout: a button hands its layout and the boxes' choices to
// onExport, which writes through the text exports, and the window closes unless the outcome says
// it stays (a cancelled choice of the figurine's translation file).
class TMyClipboard : public TDialog {
    Q_OBJECT

public:
    explicit TMyClipboard(QWidget* parent = nullptr);

    // What the check boxes say (the correspondence move count is the caller's).
    ClipboardChoices choices() const;
    // The layout of "&Board image" by the format chosen.
    ClipboardLayout boardLayout() const;

    std::function<ClipboardOutcome(ClipboardLayout, const ClipboardChoices&)> onExport;

    static constexpr int kHelpTopic = 21;

    QPushButton* PGN;
    QCheckBox* PGNCheck;
    QPushButton* PGNTree; // "PGN with &variations": the whole tree, read back by the import
    QPushButton* UseNewlines;
    QCheckBox* NLCheck;
    QPushButton* UseSemicolons;
    QCheckBox* SemiCheck;
    QPushButton* WithVars;
    QCheckBox* VarCheck; // "& (Game) Comment?"
    QCheckBox* VarMove;  // "Variation #s"
    QPushButton* correspondence;
    QPushButton* GameDet;
    QPushButton* HTMLbutton;
    QCheckBox* HTMLapp;     // "Applet calls"
    QPushButton* HTMLBoard; // the game page with its board
    QPushButton* FEN;
    QPushButton* BoardClip;
    QGroupBox* Radio; // "Format": Bitmap, Text, Figurine, Figurine no border
    QPushButton* CancelBtn;

public slots:
    void FormActivate();
    void press(ClipboardLayout layout);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* formats_;
};

} // namespace zrk
