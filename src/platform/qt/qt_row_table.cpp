/*
 * Supplies the model and view halves of the list windows. The model answers the view's questions
 * from its stored counts, headings, brush and alignments, and gets each text from cellText at the
 * moment it is asked. Every change of rows through reset tells the view to start afresh. The view
 * half turns row and column numbers into model indexes, passes clicks on in the same form, and
 * gives empty answers while no model is set.
 */
#include "platform/qt/qt_row_table.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "platform/qt/qt_text.h"

namespace zrk {

int RowTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : rows_;
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
    // Keeps cellText from being asked about a cell beyond the current counts, since it may index
    // its rows unchecked.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::BackgroundRole:
        if (index.row() < fixedRows_) return fixedBrush_;
        return {};
    case Qt::TextAlignmentRole: {
        const auto column = static_cast<size_t>(index.column());
        // The list reaches only as far as the highest column ever set, and a zero entry means
        // unset; both leave the placing to the view.
        if (column < alignments_.size() && alignments_[column])
            return QVariant::fromValue(alignments_[column]);
        return {};
    }
    default:
        return {};
    }
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        static_cast<size_t>(section) < headings_.size())
        return headings_[static_cast<size_t>(section)];
    return {};
}

void RowTableModel::setHeadings(std::vector<QString> headings) {
    headings_ = std::move(headings);
    // With no columns the last section would be -1, which is no range to announce.
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void RowTableModel::setFixedRows(int rows, QBrush brush) {
    fixedRows_ = rows;
    fixedBrush_ = std::move(brush);
}

void RowTableModel::setAlignment(int column, Qt::Alignment alignment) {
    if (column < 0) return;
    // Setting column 3 first makes four entries, of which 0 to 2 stay zero and so count as unset.
    if (alignments_.size() <= static_cast<size_t>(column))
        alignments_.resize(static_cast<size_t>(column) + 1);
    alignments_[static_cast<size_t>(column)] = alignment;
}

// The counts must change between the two calls: the view then drops its old indexes, along with
// the selection and current cell, before it reads the new size.
void RowTableModel::reset(int rows, int columns) {
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
}

// Each function holds its own copy of the column number, so it outlives the loop. A row with fewer
// texts than columns shows empty cells at its end.
std::vector<TextRowsModel::Column> textColumns(int columns) {
    std::vector<TextRowsModel::Column> result;
    for (int c = 0; c < columns; ++c)
        result.push_back([c](const std::vector<std::string>& row) {
            return static_cast<size_t>(c) < row.size() ? toQString(row[static_cast<size_t>(c)])
                                                       : QString();
        });
    return result;
}

TRowTable::TRowTable(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt's signals carry a model index; these pass on plain numbers, so a window need not deal
    // with the model.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit cellClicked(index.row(), index.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit cellDoubleClicked(index.row(), index.column());
    });
}

int TRowTable::rowCount() const {
    return model() ? model()->rowCount() : 0;
}

int TRowTable::columnCount() const {
    return model() ? model()->columnCount() : 0;
}

// With no current cell the index is invalid and its row is -1.
int TRowTable::currentRow() const {
    return currentIndex().row();
}

int TRowTable::currentColumn() const {
    return currentIndex().column();
}

void TRowTable::setCurrentCell(int row, int column) {
    if (!model()) return;
    setCurrentIndex(model()->index(row, column));
}

// A position outside the table gives an invalid index, whose data is an empty value and so an
// empty string.
QString TRowTable::text(int row, int column) const {
    if (!model()) return {};
    return model()->index(row, column).data().toString();
}

QRect TRowTable::cellRect(int row, int column) const {
    if (!model()) return {};
    return visualRect(model()->index(row, column));
}

// The selection belongs to a separate object, which has to exist as well as the model.
bool TRowTable::isCellSelected(int row, int column) const {
    if (!model() || !selectionModel()) return false;
    return selectionModel()->isSelected(model()->index(row, column));
}

void TRowTable::scrollToRow(int row, ScrollHint hint) {
    if (!model()) return;
    scrollTo(model()->index(row, 0), hint);
}

} // namespace zrk
