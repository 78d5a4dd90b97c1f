#include "mainwindow/qt/lingo_select.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace zrk {

TLingoSelect::TLingoSelect(QWidget* parent) : TDialog(kHelpTopic, parent) {
    setWindowTitle("Select language for moves");
    setModal(true);

    Group = new QGroupBox(this);
    Group->setObjectName("Group");
    buttons_ = new QButtonGroup(this);
    auto* groupLayout = new QVBoxLayout(Group);
    constexpr std::array<const char*, 4> kNames = {"English", "Espa\xC3\xB1ol",
                                                   "Fran\xC3\xA7"
                                                   "ais",
                                                   "Deutsch"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(toQString(kNames[static_cast<size_t>(i)]), Group);
        languageButtons[static_cast<size_t>(i)] = button;
        buttons_->addButton(button, i);
        // Each button as wide as its text, so that a click beside it is no click on it.
        groupLayout->addWidget(button, 0, Qt::AlignLeft);
        button->installEventFilter(this);
    }

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(OKBtn);
    buttonRow->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group);
    layout->addLayout(buttonRow);
    // Wide enough for the caption and the buttons of a title bar beside it.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);

    connect(OKBtn, &QPushButton::clicked, this, &TLingoSelect::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    connect(buttons_, &QButtonGroup::idClicked, this, &TLingoSelect::GroupClick);
}

void TLingoSelect::setLanguage(Language language) {
    chosen_.reset();
    languageButtons[static_cast<size_t>(language)]->setChecked(true);
}

void TLingoSelect::GroupClick(int index) {
    if (index < 0 || index > 3) return;
    chosen_ = static_cast<Language>(index);
    accept();
}

void TLingoSelect::OKBtnClick() {
    const int index = buttons_->checkedId();
    if (index >= 0 && index <= 3) chosen_ = static_cast<Language>(index);
    accept();
}

bool TLingoSelect::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys move the check from language to language. Left to the radio buttons they
    // would click the next language, which closes the window before the user got to the one
    // wanted.
    if (event->type() != QEvent::KeyPress) return TDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                     : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                 : 0;
    if (step == 0) return TDialog::eventFilter(watched, event);
    const int count = static_cast<int>(languageButtons.size());
    const int from = std::max(0, buttons_->checkedId());
    QRadioButton* next = languageButtons[static_cast<size_t>((from + step + count) % count)];
    next->setChecked(true);
    next->setFocus();
    return true;
}

} // namespace zrk
