#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QTableView>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zrk {

// A read-only table over rows the core made. The model keeps no cell of its own: a cell's text
// is asked of the rows when the view draws it, so a list of most of a million games opens as fast
// as one of ten. Rows are either the caller's (showRows: the vector must outlive the showing or
// be replaced first) or the model's own (takeRows). The first fixedRows rows are drawn with the
// fixed brush, as headings that are rows like the others (a search finds them).
class RowTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The headings of the view's horizontal header (the number of columns stays as set).
    void setHeadings(std::vector<QString> headings);
    void setFixedRows(int rows, QBrush brush);
    // Where the text of a column stands in its cell; left and vertically centred unless set.
    void setAlignment(int column, Qt::Alignment alignment);

    // The text of one cell.
    virtual QString cellText(int row, int column) const = 0;

protected:
    // Makes the view ask again after the rows changed.
    void reset(int rows, int columns);
    // The new counts, between beginInsertRows and endInsertRows.
    void grow(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
    }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<QString> headings_;
    std::vector<Qt::Alignment> alignments_;
    int fixedRows_ = 0;
    QBrush fixedBrush_;
};

// The model over a vector of one row type; the columns turn a row into the text of each cell.
template <class Row> class RowsModel : public RowTableModel {
public:
    using Column = std::function<QString(const Row&)>;

    // The columns are there from the start, so a view can take their widths before any row.
    explicit RowsModel(std::vector<Column> columns, QObject* parent = nullptr)
        : RowTableModel(parent), columns_(std::move(columns)) {
        reset(0, static_cast<int>(columns_.size()));
    }

    // Shows the caller's rows, which stay the caller's.
    void showRows(const std::vector<Row>& rows) {
        rows_ = &rows;
        owned_.clear();
        reset(static_cast<int>(rows.size()), static_cast<int>(columns_.size()));
    }
    // Shows rows the model keeps.
    void takeRows(std::vector<Row> rows) {
        owned_ = std::move(rows);
        rows_ = &owned_;
        reset(static_cast<int>(owned_.size()), static_cast<int>(columns_.size()));
    }
    void clear() { takeRows({}); }
    // Keeps up with rows that only grow at their end or fill in their last row (a report while
    // it is made): the model's copy has its last row written again and the new ones added, so
    // each call costs the new rows only.
    void followRows(const std::vector<Row>& source) {
        if (rows_ != &owned_) clear();
        if (source.size() < owned_.size()) {
            takeRows(source);
            return;
        }
        const size_t from = owned_.empty() ? 0 : owned_.size() - 1;
        if (from < owned_.size()) {
            owned_[from] = source[from];
            const QModelIndex first = index(static_cast<int>(from), 0);
            emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
        }
        if (source.size() > owned_.size()) {
            const int first = static_cast<int>(owned_.size());
            const int last = static_cast<int>(source.size()) - 1;
            beginInsertRows({}, first, last);
            owned_.insert(owned_.end(), source.begin() + first, source.end());
            grow(static_cast<int>(owned_.size()), static_cast<int>(columns_.size()));
            endInsertRows();
        }
    }

    const std::vector<Row>& rows() const { return rows_ ? *rows_ : owned_; }
    const Row& row(int row) const { return rows()[static_cast<size_t>(row)]; }

    QString cellText(int row, int column) const override {
        return columns_[static_cast<size_t>(column)](this->row(row));
    }

private:
    std::vector<Column> columns_;
    const std::vector<Row>* rows_ = nullptr;
    std::vector<Row> owned_;
};

// Rows of ready texts, one string a cell, for lists the core hands over as text.
using TextRowsModel = RowsModel<std::vector<std::string>>;
// The columns of a TextRowsModel of the given width: cell n is the row's n-th text (UTF-8).
std::vector<TextRowsModel::Column> textColumns(int columns);

// The view of a list window: a QTableView over a RowTableModel, with the few calls by cell the
// windows use (a click on a cell, the current cell, scrolling a row to the top). Rows are of one
// fixed height and no row header is shown, so the view's own cost does not grow with the rows.
class TRowTable : public QTableView {
    Q_OBJECT

public:
    explicit TRowTable(QWidget* parent = nullptr);

    int rowCount() const;
    int columnCount() const;
    // The row of the current cell, or -1.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);
    // The text shown in a cell (empty outside the table).
    QString text(int row, int column) const;
    // Where a cell is drawn, in the viewport's coordinates.
    QRect cellRect(int row, int column) const;
    bool isCellSelected(int row, int column) const;
    void scrollToRow(int row, ScrollHint hint = EnsureVisible);

signals:
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
};

} // namespace zrk
