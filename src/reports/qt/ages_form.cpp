/*
 * Shows the ages of one directory's game files beside a list for choosing another directory.
 * prepare stores the directories and today's date, and showing the window then runs FormActivate,
 * which either lists the last games directory or waits for a choice. Both activation and a choice
 * lead to listAgesOf, which fills rows_, sorts it and hands a copy to the table model. The sort
 * buttons reorder rows_ and show it again without reading the disk.
 */
#include "reports/qt/ages_form.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_directory_list.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

constexpr int kWidths[3] = {96, 80, 50};

} // namespace

TAgesForm::TAgesForm(QWidget* parent)
    : TDialog(kHelpTopic, parent),
      ageModel_({[](const AgeRow& row) { return pathToQString(row.name); },
                 [](const AgeRow& row) { return toQString(row.date); },
                 [](const AgeRow& row) { return toQString(row.days); }}) {
    setWindowTitle("Last Alterations to Games");
    setModal(true);
    DirList = new QListWidget(this);
    DirList->setObjectName("DirList");
    DirList->setToolTip("Double click to choose directory");
    DirList->setIconSize(QSize(16, 16));
    ageModel_.setAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ageModel_.takeRows({AgeRow{}}); // one empty row until there are files
    FileDetails = new TRowTable(this);
    FileDetails->setObjectName("FileDetails");
    FileDetails->setModel(&ageModel_);
    FileDetails->horizontalHeader()->hide();
    FileDetails->verticalHeader()->setDefaultSectionSize(18);
    FileDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The three columns plus 24 pixels for the scroll bar, which is always on, and the frame: 96 +
    // 80 + 50 + 24 = 250.
    FileDetails->setFixedWidth(kWidths[0] + kWidths[1] + kWidths[2] + 24);
    Label1 = new QLabel("File", this);
    Label2 = new QLabel("Date", this);
    Label3 = new QLabel("Days", this);
    SortName = new QPushButton("Sort", this);
    SortName->setObjectName("SortName");
    Sortdate = new QPushButton("Sort", this);
    Sortdate->setObjectName("Sortdate");
    Number = new QLabel(this);
    Number->setObjectName("Number");
    Number->setStyleSheet("color: red;");
    BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);
    BitBtn3->setObjectName("BitBtn3");

    auto* list = new QGridLayout;
    list->addWidget(Label1, 0, 0);
    list->addWidget(Label2, 0, 1);
    list->addWidget(Label3, 0, 2);
    list->addWidget(FileDetails, 1, 0, 1, 3);
    list->addWidget(SortName, 2, 0);
    list->addWidget(Sortdate, 2, 2);
    list->setColumnMinimumWidth(0, kWidths[0]);
    list->setColumnMinimumWidth(1, kWidths[1]);
    list->setColumnMinimumWidth(2, kWidths[2]);
    auto* side = new QVBoxLayout;
    side->addWidget(DirList, 1);
    side->addWidget(Number);
    side->addWidget(BitBtn3, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list);
    layout->addLayout(side, 1);
    resize(560, 400);

    // The full path travels in the item's user data, so the visible text need not be a usable
    // path.
    connect(DirList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) DirListChange(pathFromQString(item->data(Qt::UserRole).toString()));
    });
    connect(SortName, &QPushButton::clicked, this, [this] { SortNameClick(true); });
    connect(Sortdate, &QPushButton::clicked, this, [this] { SortNameClick(false); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
}

// Must be called before the window is shown, because activation reads these values; calling it
// does not itself refresh anything.
void TAgesForm::prepare(const std::string& lastGamesDir, const std::string& startDir,
                        const Date& today) {
    lastGamesDir_ = lastGamesDir;
    startDir_ = startDir;
    today_ = today;
}

// Activation runs on each show event, so a window shown again reads the directory afresh.
void TAgesForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Hides or shows the file table with its captions and sort buttons. The directory list and the
// Close button stay visible, so the user can still choose or leave.
void TAgesForm::setListShown(bool shown) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{FileDetails, SortName, Sortdate, Label1, Label2, Label3})
        w->setVisible(shown);
}

void TAgesForm::FormActivate() {
    Number->hide();
    setWindowTitle("Last Alterations to Games");
    // Without a last directory only the directory list opens, at startDir or, if that is empty
    // too, at the process's current directory. No files are listed until the user activates an
    // entry.
    if (lastGamesDir_.empty()) {
        setListShown(false);
        directory_ = startDir_.empty() ? pathFromQString(QDir::currentPath()) : startDir_;
        fillDirList();
        return;
    }
    directory_ = lastGamesDir_;
    fillDirList();
    listAgesOf();
}

// Hides the old table and count first, so they are not left standing beside the new directory;
// listAgesOf brings them back.
void TAgesForm::DirListChange(const std::string& directory) {
    Number->hide();
    setListShown(false);
    setWindowTitle(QString());
    directory_ = directory;
    fillDirList();
    listAgesOf();
}

void TAgesForm::listAgesOf() {
    // Trailing slashes are dropped for the title only, and the length test keeps the root "/" from
    // becoming empty. directory_ itself is unchanged.
    QString shown = pathToQString(directory_);
    while (shown.size() > 1 && shown.endsWith('/')) shown.chop(1);
    setWindowTitle("Ages of " + shown);
    for (int c = 0; c < 3; ++c) FileDetails->setColumnWidth(c, kWidths[c]);
    // A directory that cannot be read is treated like an empty one and shows "0 files".
    rows_ = listAges(directory_, today_).value_or(std::vector<AgeRow>{});
    sortAges(rows_, AgeColumn::Days);
    showRows(2);
    setListShown(true);
    // Counted from rows_, not from the model, whose placeholder row would make an empty directory
    // look like one file.
    Number->setText(toQString(fileCountText(static_cast<long>(rows_.size()))));
    Number->show();
}

// Puts rows_ into the table and selects its first row in the given column. The placeholder goes to
// the model alone, so rows_ stays empty and row 0 exists to be selected.
void TAgesForm::showRows(int selectedColumn) {
    // An empty directory still shows one (empty) row.
    ageModel_.takeRows(rows_.empty() ? std::vector<AgeRow>{AgeRow{}} : rows_);
    FileDetails->scrollToTop();
    FileDetails->setCurrentCell(0, selectedColumn);
}

void TAgesForm::SortNameClick(bool byName) {
    // With fewer than two rows there is no order to change, so the selection and scroll position
    // are left alone too.
    if (rows_.size() < 2) return;
    sortAges(rows_, byName ? AgeColumn::Name : AgeColumn::Days);
    // The selected cell moves to the column sorted by: 0 for the name, 2 for the days.
    showRows(byName ? 0 : 2);
}

void TAgesForm::fillDirList() {
    fillDirectoryList(*DirList, pathToQString(directory_));
}

} // namespace zrk
