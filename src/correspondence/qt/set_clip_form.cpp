/*
 * Offers six radio buttons and lets the choice be read and set as an index, which is the position
 * of the caption in the list.
 */
#include "correspondence/qt/set_clip_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "interchange/game_text.h"

namespace zrk {

TSetClipForm::TSetClipForm(QWidget* parent) : TDialog(kHelpTopic, parent) {
    setWindowTitle("Correspondence moves to clipboard");
    setModal(true);
    ClipNum = new QGroupBox(this);
    ClipNum->setObjectName("ClipNum");
    items_ = new QButtonGroup(this);
    auto* column = new QVBoxLayout(ClipNum);
    int index = 0;
    for (const char* caption : {"Just the last move", "3 move pairs", "4 move pairs",
                                "5 move pairs", "6 move pairs", "7 move pairs"}) {
        auto* item = new QRadioButton(caption, ClipNum);
        items_->addButton(item, index++);
        column->addWidget(item);
    }
    // Has to follow the loop, since setClipNum looks the button up by its id.
    setClipNum(kClipNumDefault);
    OKBtn = makeButton(Button::OK, "OKBtn");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ClipNum);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
    connect(OKBtn, &QPushButton::clicked, this, &TSetClipForm::accept);
}

// Gives -1 if no button is checked.
int TSetClipForm::clipNum() const {
    return items_->checkedId();
}

// An index outside 0 to 5 finds no button and leaves the choice as it was.
void TSetClipForm::setClipNum(int index) {
    if (QAbstractButton* item = items_->button(index)) item->setChecked(true);
}

} // namespace zrk
