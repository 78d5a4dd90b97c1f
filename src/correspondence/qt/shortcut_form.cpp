/*
 * Shows the phrases of a ShortcutList, selects one as the user types, and adds or removes phrases.
 * Changes go to list_ first and fillList then rebuilds the widget, so a row number is also an
 * index into the list. The selection is the only record of the choice: done clears it unless the
 * window was accepted, and chosen reads it afterwards.
 */
#include "correspondence/qt/shortcut_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "platform/typed_text.h"

namespace zrk {

TShortcutForm::TShortcutForm(Ui& ui, QWidget* parent) : TDialog(kHelpTopic, parent), ui_(ui) {
    setWindowTitle("My Short Cuts");
    setModal(true);

    Locate = new QLabel("Locate", this);
    SoFar = new QLineEdit(this);
    SoFar->setObjectName("SoFar");
    limitCharacters(*SoFar, kMaxTextFileLine);
    Locate->setBuddy(SoFar);
    Insert = new QPushButton("Insert as new line", this);
    Insert->setObjectName("Insert");
    Delete = new QPushButton("Delete selected line", this);
    Delete->setObjectName("Delete");
    ShortList = new QListWidget(this);
    ShortList->setObjectName("ShortList");
    OKBtn = makeButton(Button::OK, "OKBtn");
    CancelBtn =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    // Push buttons in a dialog would otherwise take over Return when focused; this way it stays
    // with OK.
    for (QPushButton* button : {Insert, Delete, OKBtn, CancelBtn}) button->setAutoDefault(false);
    OKBtn->setDefault(true);

    auto* find = new QHBoxLayout;
    find->addWidget(Locate);
    find->addWidget(SoFar, 1);
    auto* edit = new QHBoxLayout;
    edit->addWidget(Insert);
    edit->addWidget(Delete);
    edit->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(find);
    layout->addLayout(edit);
    layout->addWidget(ShortList, 1);
    layout->addLayout(buttons);
    resize(440, 360);

    // textEdited reports only the user's own edits, so the setText calls in FormActivate and done
    // do not move the selection.
    connect(SoFar, &QLineEdit::textEdited, this, &TShortcutForm::SoFarChange);
    connect(Insert, &QPushButton::clicked, this, &TShortcutForm::InsertClick);
    connect(Delete, &QPushButton::clicked, this, &TShortcutForm::DeleteClick);
    connect(OKBtn, &QPushButton::clicked, this, &TShortcutForm::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TShortcutForm::CancelClick);
    connect(ShortList, &QListWidget::itemDoubleClicked, this, &TShortcutForm::accept);
}

void TShortcutForm::load(const std::string& startDir) {
    list_ = readShortcutFile(startDir);
    fillList();
}

// Clearing the widget drops the selection, so callers that need one have to set it again.
void TShortcutForm::fillList() {
    ShortList->clear();
    for (const std::string& phrase : list_.phrases()) ShortList->addItem(toQString(phrase));
}

// Asks for the selected items and not the current row, because clearSelection leaves the current
// row in place.
std::optional<int> TShortcutForm::chosen() const {
    const QList<QListWidgetItem*> selected = ShortList->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return ShortList->row(selected.front());
}

void TShortcutForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Each showing begins with no phrase selected, so OK pressed at once chooses nothing.
void TShortcutForm::FormActivate() {
    fillList();
    ShortList->clearSelection();
    SoFar->setText(" ");
    SoFar->setFocus();
}

// Only an empty list gives -1; otherwise some row is selected, even for text that matches no
// phrase.
void TShortcutForm::SoFarChange() {
    const int found = list_.locate(fromQString(SoFar->text()));
    if (found >= 0) ShortList->setCurrentRow(found);
}

// SoFarChange restores the selection fillList dropped. Among equal phrases it picks the first,
// while the new one goes in last: with the same phrase at row 4, the new one lands at row 5 and
// row 4 is selected.
void TShortcutForm::InsertClick() {
    list_.insert(blankControlCharacters(fromQString(SoFar->text())));
    fillList();
    SoFarChange();
}

// Nothing is selected after a removal, so a second press does not delete the neighbouring phrase.
void TShortcutForm::DeleteClick() {
    const std::optional<int> selected = chosen();
    if (!selected) {
        ui_.message("Nothing selected");
        return;
    }
    list_.remove(*selected);
    fillList();
}

void TShortcutForm::CancelClick() {
    ShortList->clearSelection();
    reject();
}

// Both accept and reject end here. The selection is cleared before it is looked at, so a cancel
// leaves SoFar alone and an accepted phrase is shown in it.
void TShortcutForm::done(int result) {
    // Escape and the title bar's close are a Cancel too: no phrase is taken.
    if (result != Accepted) ShortList->clearSelection();
    if (const std::optional<int> selected = chosen())
        SoFar->setText(toQString(list_.phrases()[*selected]));
    QDialog::done(result);
}

} // namespace zrk
