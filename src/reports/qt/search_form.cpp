/*
 * Searches game files for a text and lets the user pick one of the files found. prepare() supplies
 * the session, the starting directory and a fresh TextSearch; SearchClick reads the boxes, runs
 * the search and hands its hits to the list. A click on a row stores that hit in chosen_ and
 * accepts the dialog. searching_ decides what Cancel means: during a search it only requests a
 * stop, and SearchClick closes the dialog afterwards. resetDialog restores the blank state on
 * opening, on leaving and after a stop.
 */
#include "reports/qt/search_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "platform/typed_text.h"
#include "record/session.h"
#include "reports/qt/walk_input_guard.h"

namespace zrk {

// The third column is hidden by FormActivate, yet DirListClick still reads it back, so it has to
// stay in the model.
TSearchForm::TSearchForm(QWidget* parent)
    : TDialog(kHelpTopic, parent),
      dirModel_({[](const SearchHit& hit) { return pathToQString(hit.directory); },
                 [](const SearchHit& hit) { return pathToQString(hit.name); },
                 [](const SearchHit& hit) { return toQString(hit.firstField); }}) {
    setWindowTitle("Search for Text in Files");
    setModal(true);
    Label2 = new QLabel("Required text is", this);
    UserText = new QLineEdit(this);
    UserText->setObjectName("UserText");
    UserText->setToolTip("Text to search for");
    limitCharacters(*UserText, 255);
    Search = new QPushButton("Search", this);
    Search->setObjectName("Search");
    Search->setAutoDefault(false);
    Cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    Cancel->setObjectName("Cancel");
    Cancel->setAutoDefault(false);
    MatchCase = new QCheckBox("Match Case", this);
    MatchCase->setObjectName("MatchCase");
    MatchCase->setToolTip("x = exact match needed");
    Moves = new QCheckBox("Text of move as well", this);
    Moves->setObjectName("Moves");
    Moves->setToolTip("Move comments always tested");
    Moves->setChecked(true);
    MeOnly = new QCheckBox("My games only", this);
    MeOnly->setObjectName("MeOnly");
    OnlyCurrent = new QCheckBox("Current Game only ", this);
    OnlyCurrent->setObjectName("OnlyCurrent");
    Label3 = new QLabel("Directory", this);
    Label1 = new QLabel("Filename", this);
    DirList = new TRowTable(this);
    DirList->setObjectName("DirList");
    DirList->setModel(&dirModel_);
    dirModel_.takeRows({SearchHit{}}); // one empty row until there are hits
    DirList->setToolTip("Click to load a file");
    DirList->horizontalHeader()->hide();
    DirList->verticalHeader()->setDefaultSectionSize(18);
    DirList->setSelectionMode(QAbstractItemView::MultiSelection);
    DirList->setMinimumSize(390 + 130 + 24, 220);
    HitNumberBox = new QLabel(this);
    HitNumberBox->setObjectName("HitNumberBox");
    HitNumberBox->setStyleSheet("color: red;");
    complete = new QLabel("Done, with", this);
    complete->setObjectName("complete");
    complete->setStyleSheet("color: red;");

    auto* top = new QGridLayout;
    top->addWidget(Label2, 0, 0);
    top->addWidget(UserText, 0, 1, 1, 2);
    top->addWidget(Search, 0, 3);
    top->addWidget(MatchCase, 1, 0);
    top->addWidget(Moves, 1, 1);
    top->addWidget(MeOnly, 1, 2);
    top->addWidget(OnlyCurrent, 1, 3);
    auto* titles = new QHBoxLayout;
    titles->addWidget(Label3);
    // Pads the first title to the width of the directory column: a label 60 wide gets 330 of
    // spacing, which puts "Filename" roughly above the second column.
    titles->addSpacing(390 - Label3->sizeHint().width());
    titles->addWidget(Label1);
    titles->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(complete);
    bottom->addWidget(HitNumberBox);
    bottom->addStretch();
    bottom->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(titles);
    layout->addWidget(DirList, 1);
    layout->addLayout(bottom);

    connect(Search, &QPushButton::clicked, this, &TSearchForm::SearchClick);
    connect(UserText, &QLineEdit::returnPressed, this, &TSearchForm::SearchClick);
    connect(Cancel, &QPushButton::clicked, this, &TSearchForm::CancelClick);
    connect(DirList, &TRowTable::cellClicked, this, [this](int row, int) { DirListClick(row); });
    connect(DirList, &TRowTable::cellDoubleClicked, this,
            [this](int row, int) { DirListClick(row); });
}

TSearchForm::~TSearchForm() = default;

// Must run before a search. It sets session_ and search_ together, which is why SearchClick tests
// session_ alone. chosen_ is cleared so that a cancelled dialog cannot return the pick of an
// earlier one.
void TSearchForm::prepare(Session& session, const std::string& startDir) {
    session_ = &session;
    startDir_ = startDir;
    chosen_.reset();
    search_ = std::make_unique<TextSearch>(session.ui());
    // The callback looks search_ up when it is called, and so reads the count of the current
    // search object.
    search_->onFileDone = [this] { HitNumberBox->setText(toQString(search_->countText())); };
}

void TSearchForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Clears the text and the list but not the check boxes, whose settings carry over to the next
// opening. The single blank row it leaves is what DirListClick recognises as no hit.
void TSearchForm::resetDialog() {
    dirModel_.takeRows({SearchHit{}});
    DirList->hide();
    HitNumberBox->hide();
    Label1->hide();
    Label3->hide();
    complete->hide();
    UserText->clear();
}

void TSearchForm::FormActivate() {
    resetDialog();
    UserText->setFocus();
    DirList->setColumnWidth(0, 390);
    DirList->setColumnWidth(1, 130);
    DirList->setColumnWidth(2, 0);
    DirList->setColumnHidden(2, true);
}

void TSearchForm::SearchClick() {
    if (searching_ || !session_) return;
    // Replaces earlier hits with one row whose directory and name are blank. If the search finds
    // nothing this row stays, and clicking it chooses no file.
    dirModel_.takeRows({SearchHit{"", "", "1"}});
    const std::string text = blankControlCharacters(fromQString(UserText->text()));
    // Tested before the wait cursor is set, so this early return has no cursor to restore.
    if (text.empty()) {
        session_->ui().message("No text given");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DirList->show();
    Label1->show();
    Label3->show();
    // Starts the counter at zero; onFileDone then updates it as files are finished.
    HitNumberBox->setText(toQString(hitCountText(0, 0)));
    HitNumberBox->show();
    SearchOptions options;
    options.matchCase = MatchCase->isChecked();
    options.moves = Moves->isChecked();
    options.myGamesOnly = MeOnly->isChecked();
    searching_ = true;
    {
        // Cancel is handed to the guard because that button still has work during a search:
        // CancelClick uses it to request the stop.
        const WalkInputGuard guard(Cancel);
        // With "Current Game only" ticked, just the session's own file name is searched and
        // startDir_ is not used.
        if (OnlyCurrent->isChecked())
            search_->searchFile(session_->tree.fileName, text, options);
        else
            search_->searchCollection(*session_, startDir_, text, options);
    }
    searching_ = false;
    QApplication::restoreOverrideCursor();
    // Checked after searching_ and the cursor are back to normal. A stopped search discards the
    // hits found so far and closes the dialog.
    if (search_->stopped()) { // Cancel during the search
        resetDialog();
        QDialog::reject();
        return;
    }
    showHits();
    complete->show();
}

// With no hits only the count changes and the blank row remains. Otherwise the model gets the rows
// while search_ keeps its own hits, which DirListClick needs later. For three hits the selection
// runs from row 0 to row 2 in column 1.
void TSearchForm::showHits() {
    const std::vector<SearchHit>& hits = search_->hits();
    HitNumberBox->setText(toQString(search_->countText()));
    if (hits.empty()) return;
    dirModel_.takeRows(hits);
    // The names shown selected in every row, in one selection rather than one per row.
    DirList->selectionModel()->select(
        QItemSelection(dirModel_.index(0, 1), dirModel_.index(dirModel_.rowCount() - 1, 1)),
        QItemSelectionModel::ClearAndSelect);
    DirList->scrollToTop();
}

void TSearchForm::DirListClick(int row) {
    if (searching_) return;
    const auto cell = [&](int column) { return DirList->text(row, column); };
    // The cells must be read before resetDialog, which empties the model.
    SearchHit hit{pathFromQString(cell(0)), pathFromQString(cell(1)), fromQString(cell(2))};
    // Either a directory or a name is enough to make a row count as a hit.
    const bool listed = !(hit.directory.empty() && hit.name.empty());
    // The rows are the search's hits in order, and a hit knows where its text was found.
    if (listed && search_ && row >= 0 && static_cast<size_t>(row) < search_->hits().size())
        hit = search_->hits()[static_cast<size_t>(row)];
    resetDialog();
    if (!listed) return; // a click on an empty list
    chosen_ = hit;
    QDialog::accept();
}

// During a search nothing is reset here, because SearchClick is still on the call stack and does
// the reset and the closing itself.
void TSearchForm::CancelClick() {
    if (searching_) {
        search_->requestStop(); // the search closes the dialog once it has stopped
        return;
    }
    resetDialog();
    QDialog::reject();
}

// Sends Escape the same way as the Cancel button, so during a search it asks for a stop and does
// not close the dialog under it.
void TSearchForm::reject() {
    CancelClick();
}

void TSearchForm::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the text box; it must not press a default button as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    TDialog::keyPressEvent(event);
}

} // namespace zrk
