/*
 * Three dialogs around the position library: one takes an analysis depth, one reports on a load,
 * one lists the games found. Each is prepared by a call before use: FormActivate for the depth,
 * begin for the load, setHits and then FormActivate for the hits. The load window stays locked
 * from begin until finish. The hit window hands back its outcome by storing the clicked game and
 * node before it accepts.
 */
#include "record/qt/library_forms.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "record/library_build.h"

namespace zrk {

TDepthForm::TDepthForm(Ui& ui, QWidget* parent) : TDialog(kLibraryHelpTopic, parent), ui_(ui) {
    setWindowTitle("Choose Analysis Depth in Half Moves");
    setModal(true);
    Choose = new QLineEdit(this);
    Choose->setObjectName("Choose");
    BitBtn1 = makeButton(Button::OK, "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = makeButton(Button::Cancel, "BitBtn2");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Choose);
    layout->addLayout(buttons);
    setFixedWidth(320);

    // textEdited fires for typing but not for setText, which is why FormActivate calls
    // ChooseChange itself.
    connect(Choose, &QLineEdit::textEdited, this, &TDepthForm::ChooseChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TDepthForm::accept);
}

void TDepthForm::FormActivate() {
    // The field shows one more than the stored depth: a depth_ of 9 appears as 10.
    Choose->setText(QString::number(depth_ + 1));
    ChooseChange();
    Choose->selectAll();
    Choose->setFocus();
}

void TDepthForm::ChooseChange() {
    const DepthEntry entry = depthEntry(fromQString(Choose->text()));
    // depth_ follows the typing at once rather than waiting for OK. Text that yields no depth
    // leaves the last one in place.
    if (entry.analysisDepth) depth_ = *entry.analysisDepth;
    BitBtn1->setEnabled(entry.okEnabled);
    if (entry.invalid) ui_.message("Invalid number");
}

TLoadingForm::TLoadingForm(QWidget* parent) : TDialog(kLibraryHelpTopic, parent) {
    setWindowTitle("Loading Library");
    auto* title = new QLabel("Omitted (changed since the library was created):", this);
    Omitted = new QListWidget(this);
    Omitted->setObjectName("Omitted");
    Summary = new QLabel(this);
    Summary->setObjectName("Summary");
    Summary->hide();
    exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);
    exit->setObjectName("exit");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(Omitted, 1);
    layout->addWidget(Summary);
    layout->addLayout(buttons);
    resize(420, 300);
    connect(exit, &QPushButton::clicked, this, &TLoadingForm::accept);
}

// Resets what an earlier load left behind and disables the button, which also makes keyPressEvent
// swallow Escape until finish enables it again.
void TLoadingForm::begin() {
    Omitted->clear();
    Summary->hide();
    exit->setEnabled(false);
}

void TLoadingForm::finish(const std::vector<std::string>& omitted, const std::string& summary) {
    for (const std::string& name : omitted) Omitted->addItem(pathToQString(name));
    // With an empty summary the label stays hidden, as begin left it.
    if (!summary.empty()) {
        Summary->setText(toQString(summary));
        Summary->show();
    }
    // The button must be enabled before the setFocus below, because a disabled widget does not
    // take the focus.
    exit->setEnabled(true);
    raise();
    activateWindow();
    exit->setFocus();
}

void TLoadingForm::keyPressEvent(QKeyEvent* event) {
    // The window closes only through its button once the loading is over.
    if (event->key() == Qt::Key_Escape && !exit->isEnabled()) return;
    TDialog::keyPressEvent(event);
}

// The order of these columns is fixed by other code here: fillGrid marks column 2, the directory,
// and FormActivate sets widths by number and hides column 4, the node text.
THitForm::THitForm(QWidget* parent)
    : TDialog(kLibraryHelpTopic, parent),
      gridModel_({[](const Row& hit) { return toQString(hit.result); },
                  [](const Row& hit) { return toQString(hit.sidePlayed); },
                  [](const Row& hit) { return pathToQString(hit.directory); },
                  [](const Row& hit) { return pathToQString(hit.name); },
                  [](const Row& hit) { return toQString(LibraryHit::nodeTextOf(hit.nodeId)); }}) {
    setWindowTitle("Hit List");
    setModal(true);
    hitGrid = new TRowTable(this);
    hitGrid->setObjectName("hitGrid");
    hitGrid->setModel(&gridModel_);
    hitGrid->horizontalHeader()->hide();
    // Column 2 is shown selected in every row; a click opens a game rather than selecting.
    hitGrid->setSelectionMode(QAbstractItemView::NoSelection);
    hitGrid->verticalHeader()->setDefaultSectionSize(18);
    hitGrid->setToolTip("Click on a game to open it at this position");
    Total = new QLabel(this);
    Total->setObjectName("Total");
    auto* close =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Total, 1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hitGrid, 1);
    layout->addLayout(buttons);
    resize(40 + 50 + 280 + 120 + 48, 320);

    // The column is dropped, so a click on any cell opens the game of its row.
    connect(hitGrid, &TRowTable::cellClicked, this, [this](int row, int) { hitGridClick(row); });
    connect(hitGrid, &TRowTable::cellDoubleClicked, this,
            [this](int row, int) { hitGridClick(row); });
    connect(close, &QPushButton::clicked, this, &THitForm::reject);
}

void THitForm::setHits(const HitList& hits) {
    gridModel_.clear(); // the rows it shows are about to change
    rows_.clear();
    rows_.reserve(hits.rows.size());
    // Each hit needs a non-null game, as its path is read here. The row keeps path and node id for
    // hitGridClick, which finds the hit by its row number, so rows_ must stay in the order the
    // grid shows.
    for (const LibraryHit& hit : hits.rows)
        rows_.push_back({hit.result(), hit.sidePlayed(), hit.directory(), hit.name(),
                         hit.game->path, hit.nodeId});
    Total->setText(toQString(hits.totalText()));
    // A hidden window only notes that its grid is out of date; showEvent or FormActivate,
    // whichever comes first, fills it. A visible one is filled at once, since neither may follow.
    gridFilled_ = false;
    if (isVisible()) fillGrid();
}

void THitForm::fillGrid() {
    gridFilled_ = true;
    gridModel_.showRows(rows_);
    // Column 2 shown selected in every row, in one selection rather than one per row.
    if (!rows_.empty()) {
        // NoSelection stops the user from selecting, not the selection model, so this call still
        // works. Three rows give the range from (0, 2) to (2, 2); an empty list has no last row,
        // hence the check above.
        hitGrid->selectionModel()->select(
            QItemSelection(gridModel_.index(0, 2),
                           gridModel_.index(static_cast<int>(rows_.size()) - 1, 2)),
            QItemSelectionModel::Select);
    }
}

void THitForm::FormActivate() {
    // Forgets the previous choice, so closing the window without a click leaves none.
    chosen_.reset();
    if (!gridFilled_) fillGrid();
    const int widths[5] = {40, 50, 280, 120, 0};
    for (int column = 0; column < 5; ++column) hitGrid->setColumnWidth(column, widths[column]);
    hitGrid->setColumnHidden(4, true);
}

void THitForm::showEvent(QShowEvent* event) {
    if (!gridFilled_) fillGrid();
    QDialog::showEvent(event);
}

void THitForm::hitGridClick(int row) {
    // A row without a game does nothing.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const Row& hit = rows_[static_cast<size_t>(row)];
    // The choice is stored before accept ends the dialog, so it is there for whoever reads it
    // afterwards.
    chosen_ = HitChoice{hit.path, hit.nodeId};
    accept();
}

} // namespace zrk
