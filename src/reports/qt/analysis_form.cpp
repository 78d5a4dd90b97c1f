/*
 * Shows the game and its analysis as a table, lets the user copy rows, and returns a chosen move.
 * FormActivate must run first: it stores the session and prepares the tree, after which rebuild
 * turns the tree and the ticked boxes into document_. The model supplies that document's cells,
 * while the delegate reads its boundary row and the copying flag by reference when painting. A
 * double click maps the row back to a tree node, left in chosen_ before the dialog is accepted.
 */
#include "reports/qt/analysis_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

// The grid's columns: cell n of each row. Each cell's text is converted when it is drawn, so a
// tree of tens of thousands of moves opens at once.
std::vector<RowsModel<AnalysisRow>::Column> analysisColumns() {
    std::vector<RowsModel<AnalysisRow>::Column> columns;
    // The column number is captured by value, since the functions are called long after this loop
    // has ended.
    for (size_t c = 0; c < kAnalysisColumns; ++c)
        columns.push_back([c](const AnalysisRow& row) { return toQString(row.cells[c]); });
    return columns;
}

// Cells as the document draws them: yellow when selected (not while copying), black text before
// the boundary row and red from it on, a frame just outside the left, top and bottom edges, the
// text at the top-left corner.
class AnalysisCellDelegate : public QStyledItemDelegate {
public:
    // Keeps references to the form's own document and flag, so a rebuilt document or a changed
    // flag shows at the next paint without a new delegate. Both must outlive any painting.
    AnalysisCellDelegate(const AnalysisDocument& document, const bool& copying, QObject* parent)
        : QStyledItemDelegate(parent), document_(document), copying_(copying) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // Saved and restored around the drawing so that this cell's pen and font do not carry over
        // to whatever is painted next.
        painter->save();
        painter->fillRect(option.rect, selected && !copying_
                                           ? QColor(Qt::yellow)
                                           : option.palette.color(QPalette::Base));
        painter->setPen(QColor(128, 128, 128));
        // Widened by one pixel to the left, top and bottom. No right edge is drawn: the next
        // cell's left line falls on this cell's last pixel column and closes the frame.
        const QRect r = option.rect.adjusted(-1, -1, 0, 1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        // Without analysis the boundary is kNoBoundary, far beyond ordinary row numbers, so the
        // text stays black.
        painter->setPen(index.row() >= document_.boundaryRow ? QColor(Qt::red) : QColor(Qt::black));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data().toString());
        painter->restore();
    }

private:
    const AnalysisDocument& document_;
    const bool& copying_;
};

} // namespace

Tdoc::Tdoc(Clipboard& clipboard, Ui& ui, QWidget* parent)
    : TDialog(kHelpTopic, parent), clipboard_(clipboard), ui_(ui),
      model_(std::make_unique<RowsModel<AnalysisRow>>(analysisColumns())) {
    setWindowTitle("Game & Analysis");
    setModal(true);
    setFixedSize(632, 460);

    DocGrid = new QTableView(this);
    DocGrid->setObjectName("DocGrid");
    DocGrid->setGeometry(4, 4, 624, 352);
    DocGrid->setModel(model_.get());
    DocGrid->setItemDelegate(new AnalysisCellDelegate(document_, copying_, DocGrid));
    DocGrid->horizontalHeader()->hide();
    DocGrid->verticalHeader()->hide();
    DocGrid->horizontalHeader()->setDefaultSectionSize(36);
    // Lifts the style's minimum width, which could otherwise make a narrow column wider than the
    // document asks.
    DocGrid->horizontalHeader()->setMinimumSectionSize(0);
    DocGrid->verticalHeader()->setDefaultSectionSize(18);
    DocGrid->verticalHeader()->setMinimumSectionSize(18);
    // Fixed row heights spare the view from measuring rows, which matters with a very long
    // document.
    DocGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DocGrid->setShowGrid(false);
    DocGrid->setWordWrap(false);
    DocGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selections are single blocks, which suits copying one range from a first to a last row.
    DocGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    DocGrid->setToolTip("Double click to jump there");
    connect(DocGrid, &QTableView::doubleClicked, this, [this] { DocGridDblClick(); });

    OptionsPanel = new QGroupBox("Included with moves :-", this);
    OptionsPanel->setObjectName("OptionsPanel");
    OptionsPanel->setGeometry(4, 362, 400, 92);
    IncDates = new QCheckBox("Dates", OptionsPanel);
    IncDates->setObjectName("IncDates");
    IncDates->setGeometry(10, 22, 120, 20);
    IncVariations = new QCheckBox("Variations", OptionsPanel);
    IncVariations->setObjectName("IncVariations");
    IncVariations->setGeometry(10, 44, 120, 20);
    IncVariations->setChecked(true);
    IncComments = new QCheckBox("Comments", OptionsPanel);
    IncComments->setObjectName("IncComments");
    IncComments->setGeometry(10, 66, 120, 20);
    IncComments->setChecked(true);
    IncInternational = new QCheckBox("International", OptionsPanel);
    IncInternational->setObjectName("IncInternational");
    IncInternational->setGeometry(140, 22, 120, 20);
    ElapsedOption = new QCheckBox("Elapsed days", OptionsPanel);
    ElapsedOption->setObjectName("ElapsedOption");
    ElapsedOption->setGeometry(140, 44, 120, 20);
    auto* hereTotal = new QLabel("(Here/Total)", OptionsPanel);
    hereTotal->setGeometry(158, 64, 100, 20);
    // The clicked signal comes from the user and not from setChecked, so setting a box in code
    // does not trigger a rebuild.
    for (QCheckBox* box : {IncDates, IncVariations, IncComments, ElapsedOption})
        connect(box, &QCheckBox::clicked, this, [this] { rebuild(); });
    // Handled apart from the other boxes because it changes the session's setting as well as the
    // view.
    connect(IncInternational, &QCheckBox::clicked, this, [this] { IncInternationalClick(); });

    TheLot = new QPushButton("Select all text", this);
    TheLot->setObjectName("TheLot");
    TheLot->setGeometry(412, 368, 104, 26);
    TextClip = new QPushButton("Selection to Clipboard", this);
    TextClip->setObjectName("TextClip");
    TextClip->setGeometry(412, 400, 212, 26);
    CloseBtn = new QPushButton("Close", this);
    CloseBtn->setObjectName("CloseBtn");
    CloseBtn->setGeometry(520, 368, 104, 26);
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setGeometry(412, 430, 104, 26);
    // Keeps Enter in the grid from pressing one of these buttons, as a dialog otherwise does with
    // auto-default ones.
    for (QPushButton* button : {TheLot, TextClip, CloseBtn, HelpBtn}) button->setAutoDefault(false);
    connect(TheLot, &QPushButton::clicked, this, [this] { TheLotClick(); });
    connect(TextClip, &QPushButton::clicked, this, [this] { TextClipClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

Tdoc::~Tdoc() = default;

AnalysisOptions Tdoc::options() const {
    AnalysisOptions options;
    options.incDates = IncDates->isChecked();
    options.incVariations = IncVariations->isChecked();
    options.incComments = IncComments->isChecked();
    options.incInternational = IncInternational->isChecked();
    options.elapsedOption = ElapsedOption->isChecked();
    return options;
}

// Starts the dialog on a session, which must stay alive while the dialog uses it. The tree is
// prepared before rebuild because the rows depend on the variation order and the docLevel numbers
// set there. chosen_ is cleared so that leaving without a double click reports no move.
void Tdoc::FormActivate(Session& session) {
    session_ = &session;
    chosen_ = nullptr;
    DocGrid->hide();
    prepareAnalysis(session.tree);
    // Kept for the whole showing, so the same move is looked for again after each change of
    // options.
    remembered_ = session.tree.currentNode;
    // Set before rebuild so that the box agrees with the session's style from which the rows are
    // built.
    IncInternational->setChecked(session.style().international);
    rebuild();
    DocGrid->show();
    DocGrid->setFocus();
}

// Builds the document afresh from the tree and the boxes, then resets columns, scroll position and
// selection. Before a session is set it does nothing.
void Tdoc::rebuild() {
    if (!session_) return;
    const AnalysisOptions opts = options();
    // The remembered node depends on the options: with variations left out, a variation move is
    // replaced by the Game move it branches from, which has a row to select.
    document_ = buildAnalysis(session_->tree, session_->style(), opts,
                              analysisRememberedNode(remembered_, opts.incVariations));
    model_->showRows(document_.rows);
    for (int c = 0; c < kAnalysisColumns; ++c) {
        const int width = document_.columnWidths[static_cast<size_t>(c)];
        // A column of width 0 is hidden outright, and one that comes back is shown again before
        // its width is set.
        DocGrid->setColumnHidden(c, width == 0);
        if (width > 0) DocGrid->setColumnWidth(c, width);
    }
    DocGrid->scrollToTop();
    if (document_.selectedRow >= 0) {
        // Column 4, counting from 0, holds the move or variation code.
        const QModelIndex cell = model_->index(document_.selectedRow, 4);
        DocGrid->setCurrentIndex(cell);
        DocGrid->scrollTo(cell, QAbstractItemView::PositionAtTop);
    } else {
        DocGrid->clearSelection();
    }
}

// The session is changed before rebuild, which reads the style from it; in the other order the
// rows would keep the old notation.
void Tdoc::IncInternationalClick() {
    if (session_) {
        session_->setInternational(IncInternational->isChecked());
        // The switch travels with the game file.
        session_->tree.modified = true;
    }
    rebuild();
}

void Tdoc::TheLotClick() {
    if (document_.rows.empty()) return;
    DocGrid->selectAll();
}

void Tdoc::TextClipClick() {
    const QModelIndexList selected = DocGrid->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    // The selection arrives as cells in no promised order, so the range is found by comparing them
    // all: cells in rows 5, 3 and 4 give 3 to 5. Only row numbers are passed on, so which columns
    // were selected makes no difference.
    int top = selected.front().row(), bottom = top;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    }
    // The flag removes the yellow while copying. repaint draws at once; update would only queue
    // the drawing, and the flag would be false again by then.
    copying_ = true;
    DocGrid->viewport()->repaint();
    copyAnalysisRows(document_, top, bottom, clipboard_, email_);
    copying_ = false;
    // Queued after the flag is cleared, so the next paint brings the yellow back.
    DocGrid->viewport()->update();
}

// Looks up the node listed in the current row and closes the dialog with it as the choice. When no
// node claims the row, the user is told and the start node is chosen instead, so an accepted
// dialog has a node from the tree.
void Tdoc::DocGridDblClick() {
    if (!session_) return;
    const int row = DocGrid->currentIndex().row();
    GameNode* node = analysisNodeAtRow(session_->tree, row);
    if (!node) {
        ui_.message(std::to_string(row) + " lost row move?");
        node = session_->tree.startNode;
    }
    chosen_ = node;
    accept();
}

// Stores the notation box in the session and rejects the dialog. Unlike a click on the box, this
// does not mark the tree as modified.
void Tdoc::CloseBtnClick() {
    if (session_) session_->setInternational(IncInternational->isChecked());
    reject();
}

} // namespace zrk
