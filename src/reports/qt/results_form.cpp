/*
 * Shows win, draw and loss results folder by folder, with a second list of unfinished games that
 * can be laid over the first. run() clears both lists, shows the window, offers to save the
 * current game and then walks the directory, and the grid grows through showRows as partial
 * reports come in. The finished report is kept in report_, which the clipboard button reads.
 * running_ and the disabled exit button keep the window open during the walk.
 */
#include "reports/qt/results_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "interchange/text_delivery.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "record/session.h"
#include "reports/qt/walk_input_guard.h"

namespace zrk {

namespace {

// The model is set before the widths because a table view has no columns to size until it has a
// model. The model stays the caller's, since a Qt view does not take ownership of it.
TRowTable* makeGrid(QWidget* parent, RowTableModel* model, int width) {
    auto* grid = new TRowTable(parent);
    grid->setModel(model);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    for (int c = 0; c < model->columnCount(); ++c) grid->setColumnWidth(c, width);
    return grid;
}

} // namespace

// Folder and game paths go through pathToQString and the result text through toQString, so a new
// column needs the converter that fits its content.
TResultsForm::TResultsForm(Clipboard& clipboard, QWidget* parent)
    : TDialog(kHelpTopic, parent),
      gridModel_({[](const ResultsRow& row) { return pathToQString(row[0]); },
                  [](const ResultsRow& row) { return toQString(row[1]); }}),
      progModel_({[](const std::string& path) { return pathToQString(path); }}),
      clipboard_(clipboard) {
    setWindowTitle("My Results");
    DirLabel = new QLabel("Directory", this);
    Legend = new QLabel(this);
    Legend->setObjectName("Legend");
    // A QLabel without a buddy does not treat the ampersand as a shortcut mark and would show
    // both, so "A && B" is turned into "A & B".
    Legend->setText(QString::fromUtf8(kResultsLegend).replace("&&", "&"));
    Legend->setStyleSheet("color: red;");
    Grid = makeGrid(this, &gridModel_, 290);
    Grid->setObjectName("Grid");
    ProgList = makeGrid(this, &progModel_, 380);
    ProgList->setObjectName("ProgList");
    clip = new QPushButton("Copy to Clipboard", this);
    clip->setObjectName("clip");
    InProg = new QPushButton("Show/Cancel In-Progress", this);
    InProg->setObjectName("InProg");
    exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);
    exit->setObjectName("exit");

    // The list of games in progress covers the grid when shown.
    auto* lists = new QStackedLayout;
    // StackAll leaves both lists visible as far as the layout is concerned, so hide(),
    // setVisible() and raise() decide what is seen.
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
    // Two grid columns of 290 and 40 to spare make a width of 620.
    resize(2 * 290 + 40, 380);

    connect(clip, &QPushButton::clicked, this, &TResultsForm::clipClick);
    connect(InProg, &QPushButton::clicked, this, &TResultsForm::InProgClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

// A call during a walk is ignored. Old rows and the old report go before the window is shown, so
// results of an earlier run never appear beside the save question.
void TResultsForm::run(Session& session, const std::string& directory,
                       const std::function<bool()>& offerSave) {
    if (running_) return;
    exit->setEnabled(false);
    gridModel_.clear();
    progModel_.takeRows({kInProgressTitle});
    ProgList->hide();
    report_ = {};
    show();
    raise();
    // Refusing ends the run with both lists cleared, and exit must be enabled again here because
    // the normal end is not reached.
    if (offerSave && !offerSave()) { // the game in progress could not be saved
        exit->setEnabled(true);
        return;
    }
    running_ = true;
    {
        const WalkInputGuard guard;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // report_ is assigned only when the walk returns; until then the callback's soFar is the
        // one source of rows for the grid.
        report_ = collectResults(session, directory,
                                 [this](const ResultsReport& soFar) { showRows(soFar); });
        QApplication::restoreOverrideCursor();
    }
    running_ = false;
    // Shown once more from the finished report, so the grid matches report_ whatever the last
    // callback delivered.
    showRows(report_);
    // The heading is always row 0, so two games in progress give three rows.
    std::vector<std::string> progRows{kInProgressTitle};
    progRows.insert(progRows.end(), report_.inProgress.begin(), report_.inProgress.end());
    progModel_.takeRows(std::move(progRows));
    exit->setEnabled(true);
    exit->setFocus();
}

void TResultsForm::showRows(const ResultsReport& report) {
    // The report grows at its end while the walk goes on.
    gridModel_.followRows(report.rows);
}

// Copies from the report and not from the grid, so it makes no difference which list is on top.
void TResultsForm::clipClick() {
    deliverLines(resultsLines(report_), clipboard_, nullptr);
}

void TResultsForm::InProgClick() {
    ProgList->setVisible(!ProgList->isVisible());
    if (ProgList->isVisible()) ProgList->raise(); // over the grid, not behind it
}

// Covers Escape, which the disabled exit button alone would not stop. The exit button itself goes
// through accept.
void TResultsForm::reject() {
    if (!running_) QDialog::reject();
}

} // namespace zrk
