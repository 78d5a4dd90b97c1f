/*
 * Shows the games of a scanned PGN file in a modal dialog and passes the user's choice to hooks
 * that the caller sets. setStartDir must come before FormShow, which writes that directory into a
 * label, scans the file and fills the list. The click, search and range handlers then work on the
 * scanned file in file_. While importing_ is set, those handlers and done() return at once, so a
 * range import keeps the file until it ends.
 */
#include "interchange/qt/select_pgn_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

// On Windows preferred_separator is a wide character. The cast makes it a char that can be
// appended to a std::string, and both a slash and a backslash survive it.
constexpr char kPathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

} // namespace

// The model takes one function per column, each turning a row of the scan into its cell text. The
// dialog is the direct or indirect parent of its widgets, so Qt deletes them with it.
TSelectPGNForm::TSelectPGNForm(Ui& ui, QWidget* parent)
    : TDialog(kHelpTopic, parent),
      choiceModel_({[](const PgnListRow& row) { return toQString(row.number); },
                    [](const PgnListRow& row) { return toQString(row.line); },
                    [](const PgnListRow& row) { return toQString(row.details); }}),
      ui_(ui) {
    setWindowTitle("Select from PGN games");
    setModal(true);
    resize(640, 460);

    Choice = new TRowTable(this);
    Choice->setObjectName("Choice");
    Choice->setModel(&choiceModel_);
    Choice->setToolTip("Click row to import");
    Choice->horizontalHeader()->hide();
    Choice->setSelectionMode(QAbstractItemView::SingleSelection);
    Choice->setWordWrap(false);
    // A click in the wide details column would scroll the numbers out of sight.
    Choice->setAutoScroll(false);
    Choice->verticalHeader()->setDefaultSectionSize(18);
    Choice->setColumnWidth(0, 30);
    Choice->setColumnWidth(1, 50);
    Choice->setColumnWidth(2, 1200);

    Search = new QPushButton("Search", this);
    Search->setObjectName("Search");
    Radio = new QGroupBox("From", this);
    Radio->setObjectName("Radio");
    RadioTop = new QRadioButton("Top", Radio);
    RadioLatest = new QRadioButton("Latest", Radio);
    auto* radioGroup = new QButtonGroup(this);
    radioGroup->addButton(RadioTop, 0);
    radioGroup->addButton(RadioLatest, 1);
    auto* radioLayout = new QHBoxLayout(Radio);
    radioLayout->addWidget(RadioTop);
    radioLayout->addWidget(RadioLatest);
    RadioTop->setChecked(true);

    auto* multiple = new QGroupBox("Multiple Import", this);
    DirName = new QLineEdit("???", multiple);
    DirName->setObjectName("DirName");
    DirName->setToolTip("Below the place where ZAVERORU.EXE lives");
    turnip = new QLabel(multiple);
    turnip->setObjectName("turnip");
    Edit1 = new QLineEdit(multiple);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(multiple);
    Edit2->setObjectName("Edit2");
    for (QLineEdit* edit : {Edit1, Edit2}) edit->setMaximumWidth(60);
    ImportAll = new QPushButton("Import selection", multiple);
    ImportAll->setObjectName("ImportAll");
    auto* multipleLayout = new QGridLayout(multiple);
    multipleLayout->addWidget(DirName, 0, 0, 1, 2);
    multipleLayout->addWidget(turnip, 0, 2, 1, 3);
    multipleLayout->addWidget(new QLabel("Games", multiple), 1, 0);
    multipleLayout->addWidget(Edit1, 1, 1);
    multipleLayout->addWidget(new QLabel("to", multiple), 1, 2);
    multipleLayout->addWidget(Edit2, 1, 3);
    multipleLayout->addWidget(ImportAll, 1, 4);

    ExLib = new QCheckBox("Exclude from Library", this);
    ExLib->setObjectName("ExLib");
    VarsAsVars = new QCheckBox("Variations as Variations", this);
    VarsAsVars->setObjectName("VarsAsVars");
    VarsAsVars->setToolTip("Read the games' variations into the tree, not into comments");
    BitBtn1 = new QPushButton("Close", this);
    BitBtn1->setObjectName("BitBtn1");

    auto* controls = new QHBoxLayout;
    auto* searchColumn = new QVBoxLayout;
    searchColumn->addWidget(Search);
    searchColumn->addWidget(Radio);
    controls->addLayout(searchColumn);
    controls->addWidget(multiple, 1);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->addWidget(ExLib);
    closeColumn->addWidget(VarsAsVars);
    closeColumn->addStretch();
    closeColumn->addWidget(BitBtn1);
    controls->addLayout(closeColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Choice, 1);
    layout->addLayout(controls);

    // The ok flag tells a cancelled box from an empty one: Cancel gives nullopt, while OK on an
    // empty box gives an empty string that is searched for.
    askSearchText = [this](const std::string& previous) -> std::optional<std::string> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, "Search", "Text Required",
                                                   QLineEdit::Normal, toQString(previous), &ok);
        if (!ok) return std::nullopt;
        return fromQString(text);
    };
    // The column is dropped, so a click in any cell of a row counts as a click on that game.
    connect(Choice, &TRowTable::cellClicked, this, [this](int row, int) { ChoiceClick(row); });
    connect(Search, &QPushButton::clicked, this, &TSelectPGNForm::SearchClick);
    connect(ImportAll, &QPushButton::clicked, this, &TSelectPGNForm::ImportAllClick);
    // reject() ends in the virtual done(), so the Close button meets the same importing_ test as
    // Escape does.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectPGNForm::setStartDir(const std::string& directory) {
    startDir_ = directory;
}

void TSelectPGNForm::FormShow(const std::string& path) {
    setWindowTitle("Select from PGN games");
    turnip->setText(pathToQString("in " + startDir_ + kPathSeparator));
    // The library box and the search origin go back to their defaults at each opening. DirName,
    // VarsAsVars and the last search text are not touched here and keep what the user left in
    // them.
    ExLib->setChecked(true);
    RadioTop->setChecked(true);
    DirName->setFocus();
    file_ = PgnFile::open(path, ui_);
    fillChoice();
    setWindowTitle(pathToQString(file_->caption())); // "3 games in " + the path
    // The range starts as the whole file: with 3 games the boxes read 1 and 3.
    Edit1->setText("1");
    Edit2->setText(QString::number(file_->gameCount()));
}

// file_ must hold a scan before this runs, because its rows are read without a test.
void TSelectPGNForm::fillChoice() {
    // The heading row is a row like the others (a search finds it) but looks fixed.
    choiceModel_.setFixedRows(1, palette().button());
    choiceModel_.showRows(file_->rows());
    // The column widths were set; the view need not measure the rows.
    Choice->setColumnWidth(0, 30);
    Choice->setColumnWidth(1, 50);
    Choice->setColumnWidth(2, 1200);
}

bool TSelectPGNForm::excludeFromLibrary() const {
    return ExLib->isChecked();
}

bool TSelectPGNForm::variationsAsVariations() const {
    return VarsAsVars->isChecked();
}

// The two game numbers go out as the text that was typed; nothing here converts them or compares
// them with the game count.
RangeImportRequest TSelectPGNForm::rangeRequest() const {
    RangeImportRequest request;
    request.firstGame = fromQString(Edit1->text());
    request.lastGame = fromQString(Edit2->text());
    request.parentDir = startDir_;
    request.folderName = pathFromQString(DirName->text()); // a name in the file system
    request.folderBelowParent = true;
    request.excludeFromLibrary = excludeFromLibrary();
    request.import.variations = variationsAsVariations();
    return request;
}

void TSelectPGNForm::showGameNumber(int number) {
    // The field width pads on the left: 7 becomes three blanks and the digit, and a number of five
    // digits is shown in full.
    setWindowTitle(QString("%1").arg(number, 4));
}

void TSelectPGNForm::ChoiceClick(int row) {
    // Row 0 is the heading, so the row index is also the game number. With 3 games, rows 1 to 3
    // pass, and 0 or 4 is ignored.
    if (importing_ || row <= 0 || !file_ || row > file_->gameCount()) return;
    // The hook runs before accept(), because accept() ends in done(), which resets file_. Inside
    // the hook file() still gives the scan.
    if (importGame) importGame(row);
    accept();
}

void TSelectPGNForm::SearchClick() {
    if (importing_ || !file_) return;
    const std::optional<std::string> text = askSearchText(searchText_);
    if (!text) return;
    // Stored before the search, so a text that is not found is offered again next time. A
    // cancelled box has already returned and leaves the old text.
    searchText_ = *text;
    // Top starts at row 0, heading included. Latest starts one row below the selected row, or
    // below the current row when nothing is selected: with row 5 selected it starts at 6.
    int start = 0;
    if (RadioLatest->isChecked()) {
        const QModelIndexList selection = Choice->selectionModel()->selectedIndexes();
        start = (selection.isEmpty() ? Choice->currentRow() : selection.front().row()) + 1;
    }
    const std::optional<GridCell> found = searchGameList(ui_, file_->rows(), searchText_, start);
    if (!found) {
        // A miss moves the current cell to the heading and leaves the Top or Latest choice as it
        // was.
        Choice->setCurrentCell(0, 0);
        return;
    }
    Choice->setCurrentCell(found->row, found->column);
    // After a hit the origin becomes Latest, so pressing Search again goes on below this row
    // instead of finding it once more.
    RadioLatest->setChecked(true);
    // The row goes to the top; the list stays at its left edge, where the numbers are.
    Choice->scrollToRow(found->row, QAbstractItemView::PositionAtTop);
}

void TSelectPGNForm::ImportAllClick() {
    if (importing_ || !file_ || !importRange) return;
    // Set before the hook is called, because the hook lets window events run and a second click
    // could arrive during the import.
    importing_ = true;
    holdControls(true);
    const bool imported = importRange();
    holdControls(false);
    // Must be cleared before accept(): done() returns early while the flag is set, and the window
    // would stay open. When the hook returns false the dialog stays open with its controls enabled
    // again.
    importing_ = false;
    if (imported) accept();
}

// Disabling the controls does not stop Escape or the close box; the importing_ test in done()
// covers those. The list needs its explicit QWidget* type because the pointers are of different
// classes.
void TSelectPGNForm::holdControls(bool held) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             Choice, Search, Radio, DirName, Edit1, Edit2, ImportAll, ExLib, VarsAsVars, BitBtn1})
        control->setEnabled(!held);
}

// Not calling the base method is what keeps the dialog open during an import. Otherwise the base
// call comes last, so file() is already null when exec() returns, and a caller must take what it
// needs from the scan inside the hooks.
void TSelectPGNForm::done(int result) {
    if (importing_) return; // Close, Escape or the close box while the games go in
    // The file is read again at the next opening.
    choiceModel_.clear();
    file_.reset();
    QDialog::done(result);
}

} // namespace zrk
