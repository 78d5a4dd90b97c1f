/*
 * Fills the list with the module names the task source gives, less this program's own.
 * FormActivate does the work, called once when the window is shown and again when it regains the
 * focus. The source is tasks_, which has to be set before the window opens for the first filling
 * to use it.
 */
#include "mainwindow/qt/running_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/help_topics.h"

namespace zrk {

TRunningForm::TRunningForm(QWidget* parent) : TDialog(kMainWindowTopic, parent) {
    setWindowTitle("Other Tasks");
    setModal(true);
    resize(260, 300);

    Box = new QListWidget(this);
    Box->setObjectName("Box");
    Box->setSelectionMode(QAbstractItemView::SingleSelection);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Box);
    layout->addLayout(buttons);
    connect(CancelBtn, &QPushButton::clicked, this, &TRunningForm::reject);
}

// The list is emptied first, so repeated calls replace the names and do not add them twice.
void TRunningForm::FormActivate() {
    Box->clear();
    for (const std::string& name : otherTaskNames(tasks_->moduleNames(), kOwnModule))
        Box->addItem(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
}

void TRunningForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TRunningForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses the focus, hence the test of
    // isActiveWindow.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow())
        FormActivate();
}

} // namespace zrk
