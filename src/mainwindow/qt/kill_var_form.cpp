/*
 * Offers a list of text lines in a modal window and keeps the text of the one picked. setChoices
 * must run before each showing, and the result is read from chosen() after the window closes.
 */
#include "mainwindow/qt/kill_var_form.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace zrk {

TKillVarForm::TKillVarForm(QWidget* parent) : TDialog(kHelpTopic, parent) {
    setWindowTitle("Select Variation to remove");
    setModal(true);

    AvailVars = new QListWidget(this);
    AvailVars->setObjectName("AvailVars");
    // The lines are those of the legal-move list, in its fixed-pitch font.
    AvailVars->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    AvailVars->setToolTip("Click on variation to remove");

    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");

    // Created without a parent; addLayout below hands it to the dialog's main layout, which then
    // owns it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AvailVars);
    layout->addLayout(buttons);

    connect(AvailVars, &QListWidget::itemClicked, this, &TKillVarForm::AvailVarsClick);
    // Lets the keyboard choose too: Enter on the current line activates it without a click.
    connect(AvailVars, &QListWidget::itemActivated, this, &TKillVarForm::AvailVarsClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TKillVarForm::reject);
}

void TKillVarForm::setChoices(const std::vector<std::string>& lines) {
    // The same window is shown again and again, so a Cancel would otherwise still report the line
    // picked last time.
    chosen_.reset();
    AvailVars->clear();
    for (const std::string& line : lines) AvailVars->addItem(toQString(line));
}

void TKillVarForm::AvailVarsClick(QListWidgetItem* item) {
    if (!item) return;
    // Stored before accept(), which ends the modal run and lets the caller read it.
    chosen_ = markedLineFromQString(item->text());
    accept();
}

} // namespace zrk
