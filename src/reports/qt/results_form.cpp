#include "reports/qt/results_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "interchange/text_delivery.h"
#include "platform/qt/qt_text.h"
#include "record/session.h"
#include "reports/qt/walk_input_guard.h"

namespace zrk {

namespace {

QTableWidget* makeGrid(QWidget* parent, int columns, int width) {
    auto* grid = new QTableWidget(0, columns, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(18);
    for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, width);
    return grid;
}

QString pathText(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

} // namespace

TResultsForm::TResultsForm(Clipboard& clipboard, QWidget* parent)
    : TDialog(kHelpTopic, parent), clipboard_(clipboard) {
    setWindowTitle("My Results");
    DirLabel = new QLabel("Directory", this);
    Legend = new QLabel(this);
    Legend->setObjectName("Legend");
    Legend->setText(QString::fromUtf8(kResultsLegend).replace("&&", "&"));
    Legend->setStyleSheet("color: red;");
    Grid = makeGrid(this, 2, 290);
    Grid->setObjectName("Grid");
    ProgList = makeGrid(this, 1, 380);
    ProgList->setObjectName("ProgList");
    clip = new QPushButton("Copy to Clipboard", this);
    clip->setObjectName("clip");
    InProg = new QPushButton("Show/Cancel In-Progress", this);
    InProg->setObjectName("InProg");
    exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);
    exit->setObjectName("exit");

    // The list of games in progress covers the grid when shown.
    auto* lists = new QStackedLayout;
    lists->setStackingMode(QStackedLayout::StackAll);
    lists->addWidget(Grid);
    lists->addWidget(ProgList);
    ProgList->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clip);
    buttons->addWidget(InProg);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DirLabel);
    layout->addLayout(lists, 1);
    layout->addWidget(Legend);
    layout->addLayout(buttons);
    resize(2 * 290 + 40, 380);

    connect(clip, &QPushButton::clicked, this, &TResultsForm::clipClick);
    connect(InProg, &QPushButton::clicked, this, &TResultsForm::InProgClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

void TResultsForm::run(Session& session, const std::string& directory,
                       const std::function<bool()>& offerSave) {
    if (running_) return;
    exit->setEnabled(false);
    Grid->setRowCount(0);
    ProgList->setRowCount(1);
    ProgList->setItem(0, 0, new QTableWidgetItem(kInProgressTitle));
    ProgList->hide();
    report_ = {};
    show();
    raise();
    if (offerSave && !offerSave()) { // the game in progress could not be saved
        exit->setEnabled(true);
        return;
    }
    running_ = true;
    {
        const WalkInputGuard guard;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        report_ = collectResults(session, directory,
                                 [this](const ResultsReport& soFar) { showRows(soFar); });
        QApplication::restoreOverrideCursor();
    }
    running_ = false;
    showRows(report_);
    for (const std::string& path : report_.inProgress) {
        const int row = ProgList->rowCount();
        ProgList->setRowCount(row + 1);
        ProgList->setItem(row, 0, new QTableWidgetItem(pathText(path)));
    }
    exit->setEnabled(true);
    exit->setFocus();
}

void TResultsForm::showRows(const ResultsReport& report) {
    const int rows = static_cast<int>(report.rows.size());
    Grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const ResultsRow& row = report.rows[static_cast<size_t>(r)];
        Grid->setItem(r, 0, new QTableWidgetItem(pathText(row[0])));
        Grid->setItem(r, 1, new QTableWidgetItem(toQString(row[1])));
    }
}

void TResultsForm::clipClick() {
    deliverLines(resultsLines(report_), clipboard_, nullptr);
}

void TResultsForm::InProgClick() {
    ProgList->setVisible(!ProgList->isVisible());
    if (ProgList->isVisible()) ProgList->raise(); // over the grid, not behind it
}

void TResultsForm::reject() {
    if (!running_) QDialog::reject();
}

} // namespace zrk
