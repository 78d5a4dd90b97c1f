#include "record/qt/compress_form.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/qt/qt_directory_list.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"

namespace zrk {

// The Ui of a run: boxes as everywhere else, progress on the window's own gauge.
class TCompressForm::GaugeUi : public QtUi {
public:
    explicit GaugeUi(TCompressForm& form) : QtUi(&form), form_(form) {}
    void progressBegin(const std::string&, int total) override {
        form_.Gauge->setRange(0, total);
        form_.Gauge->setValue(0);
    }
    void progressStep(int done) override { form_.Gauge->setValue(done); }
    void progressEnd() override { form_.Gauge->hide(); }

private:
    TCompressForm& form_;
};

TCompressForm::TCompressForm(QWidget* parent)
    : TDialog(kHelpTopic, parent), ui_(std::make_unique<GaugeUi>(*this)),
      compression_(std::make_unique<DirectoryCompression>(*ui_)) {
    setWindowTitle("ZRK Compression");
    setModal(true);

    DirList = new QListWidget(this);
    DirList->setIconSize(QSize(16, 16));
    FileBox = new QListWidget(this);
    FileBox->hide();
    FCount = new QLabel(this);
    FCount->setStyleSheet("color: red;");
    DoIt = new QPushButton("Compress selected directory (*.ZRK only)", this);

    // The names of the files are the file system's; the headings and the total are the
    // program's own text.
    gridModel_ = new RowsModel<CompressionRow>(
        {[](const CompressionRow& row) {
             return row[0] == kCompressionTotalName ? toQString(row[0]) : pathToQString(row[0]);
         },
         [](const CompressionRow& row) { return toQString(row[1]); },
         [](const CompressionRow& row) { return toQString(row[2]); },
         [](const CompressionRow& row) { return toQString(row[3]); }},
        this);
    CGrid = new TRowTable(this);
    CGrid->setModel(gridModel_);
    CGrid->horizontalHeader()->hide();
    CGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The column widths were laid out for an 8-point font; a larger one would cut the headings.
    QFont gridFont = CGrid->font();
    gridFont.setPointSize(8);
    CGrid->setFont(gridFont);
    CGrid->verticalHeader()->setDefaultSectionSize(18);
    CGrid->setColumnWidth(0, 380);
    CGrid->setColumnWidth(1, 60);
    CGrid->setColumnWidth(2, 60);
    CGrid->setColumnWidth(3, 72);
    CGrid->setMinimumWidth(380 + 60 + 60 + 72 + CGrid->verticalScrollBar()->sizeHint().width() +
                           2 * CGrid->frameWidth());
    CGrid->hide();

    Gauge = new QProgressBar(this);
    Gauge->hide();
    Abandon = new QPushButton("Abandon", this);
    Abandon->hide();
    OKBtn = makeButton(Button::OK, "OKBtn");
    HelpBtn = makeButton(Button::Help, "HelpBtn");

    auto* choice = new QHBoxLayout;
    choice->addWidget(DirList, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(FCount);
    side->addWidget(DoIt);
    side->addStretch();
    choice->addLayout(side);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Gauge, 1);
    buttons->addWidget(Abandon);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(CGrid, 1);
    layout->addLayout(buttons);

    // One size for choosing and for the report, so the window does not jump when a run starts.
    setFixedSize(sizeHint().expandedTo(QSize(CGrid->minimumWidth() + 24, 400)));

    connect(DirList, &QListWidget::itemActivated, this, &TCompressForm::DirListActivated);
    connect(DoIt, &QPushButton::clicked, this, &TCompressForm::DoItClick);
    connect(Abandon, &QPushButton::clicked, this, &TCompressForm::AbandonClick);
    connect(OKBtn, &QPushButton::clicked, this, &TCompressForm::accept);
    compression_->onReportChanged = [this](const CompressionReport& report) { showReport(report); };
}

TCompressForm::~TCompressForm() = default;

void TCompressForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!running_) FormActivate();
}

void TCompressForm::FormActivate() {
    CGrid->hide();
    gridModel_->clear();
    DirList->show();
    DoIt->show();
    FCount->show();
    Gauge->hide();
    Abandon->hide();
    OKBtn->setEnabled(true);
    compression_->clearAbandon();
    DirListChange(startDir_.empty() ? pathFromQString(QDir::currentPath()) : startDir_);
}

void TCompressForm::DirListChange(const std::string& directory) {
    directory_ = directory;
    fillDirList();
    FileBox->clear();
    for (const std::string& name : listGameFiles(directory_).value_or(std::vector<std::string>{}))
        FileBox->addItem(pathToQString(name));
    FCount->setText(QString::number(FileBox->count()) + " files");
}

void TCompressForm::fillDirList() {
    fillDirectoryList(*DirList, pathToQString(directory_));
}

void TCompressForm::DirListActivated(QListWidgetItem* item) {
    if (item) DirListChange(pathFromQString(item->data(Qt::UserRole).toString()));
}

void TCompressForm::DoItClick() {
    if (running_) return;
    running_ = true;
    Gauge->setValue(0);
    Gauge->show();
    gridModel_->clear();
    CGrid->show();
    Abandon->show();
    DirList->hide();
    FileBox->hide();
    DoIt->hide();
    FCount->hide();
    OKBtn->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    std::vector<std::string> names;
    for (int i = 0; i < FileBox->count(); ++i)
        names.push_back(pathFromQString(FileBox->item(i)->text()));
    const CompressionReport report = compression_->run(directory_, names);

    QApplication::restoreOverrideCursor();
    running_ = false;
    OKBtn->setEnabled(true);
    Gauge->hide();
    Abandon->hide();
    if (report.abandoned) QDialog::reject();
}

void TCompressForm::AbandonClick() {
    compression_->requestAbandon();
    Abandon->hide();
}

// Closing the window while a run is going asks it to stop; the run closes the window once it
// has stopped at its next pass.
void TCompressForm::reject() {
    if (running_)
        AbandonClick();
    else
        QDialog::reject();
}

// The report only ever grows at its end or fills in its last row, so only the rows from the
// last one shown onward are copied.
void TCompressForm::showReport(const CompressionReport& report) {
    gridModel_->followRows(report.rows);
    CGrid->scrollToBottom(); // the last rows stay in view
}

} // namespace zrk
