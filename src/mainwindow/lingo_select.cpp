/*
 * Shows four radio buttons, one per language, and closes as accepted on a click, so there is no OK
 * button. One number links the parts: a button's place in languageButtons, its id in the group and
 * the value cast to and from Language.
 */
#include "mainwindow/lingo_select.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace zrk {

TLingoSelect::TLingoSelect(QWidget* parent) : QDialog(parent) {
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
        groupLayout->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group);

    // idClicked comes from a user's click, not from setChecked, so marking the current language in
    // setLanguage does not close the dialog.
    connect(buttons_, &QButtonGroup::idClicked, this, &TLingoSelect::GroupClick);
}

void TLingoSelect::setLanguage(Language language) {
    // The dialog is reused, so an earlier pick is dropped; closing without a click then leaves
    // nothing chosen.
    chosen_.reset();
    languageButtons[static_cast<size_t>(language)]->setChecked(true);
}

void TLingoSelect::GroupClick(int index) {
    if (index < 0 || index > 3) return;
    chosen_ = static_cast<Language>(index);
    accept();
}

void TLingoSelect::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zrk
