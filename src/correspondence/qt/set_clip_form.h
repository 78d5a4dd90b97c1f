#pragma once

#include "platform/qt/qt_dialog.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace zrk {

// "Correspondence moves to clipboard": how many moves the correspondence extract holds, from
// "Just the last move" (which shortens every game layout to the current move) to seven pairs.
// The choice is the radio group's; it starts at "3 move pairs" with every run and is not saved.
class TSetClipForm : public TDialog {
    Q_OBJECT

public:
    explicit TSetClipForm(QWidget* parent = nullptr);

    // 0 "Just the last move", 1 "3 move pairs" ... 5 "7 move pairs".
    int clipNum() const;
    void setClipNum(int index);

    static constexpr int kHelpTopic = 21;

    QGroupBox* ClipNum;
    QPushButton* OKBtn;

private:
    QButtonGroup* items_;
};

} // namespace zrk
