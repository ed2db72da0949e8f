#pragma once

#include "core/grid_query.h"
#include "widgets/grid_column.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>

#include <functional>
#include <vector>

namespace kav {

// One row of a grid as predicates see it.
class GridRowView {
public:
    GridRowView(const Rows& rows, int row)
        : rows_(rows)
        , row_(row)
    { }
    QVariant raw(const QString& field) const { return rows_.raw(row_, field); }
    QString text(const QString& field) const { return rows_.text(row_, field); }
    double number(const QString& field) const { return rows_.number(row_, field); }

private:
    const Rows& rows_;
    int row_;
};

// The model of a data grid: a statement read in blocks as the view scrolls,
// so a list of any length opens at once; count and footer sums come from the
// database over the filtered rows; sorting a column re-queries in that order.
// A grid that sorts the rows it read instead reads its list whole, counts
// and sums it itself, and puts those rows in order without a statement.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowColor = std::function<QColor(const GridRowView&)>;
    // Writes an edited cell; true when written (the list is then re-read).
    using EditHook = std::function<bool(int row, const QString& field, const QString& text)>;

    explicit GridModel(Db& db, QObject* parent = nullptr);

    // Without columns every result field shows under its own name.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int c) { return columns_[size_t(c)]; }
    int columnOf(const QString& field) const;

    // What sorting a column does: the list is read again in that order (by
    // the statement), or the rows read are put in that order as they are,
    // so rows changed since in the database stay as they were read.
    enum class SortMode { Statement, LoadedRows };
    void setSortMode(SortMode mode);
    SortMode sortMode() const { return sortMode_; }
    // A column's order holds (else the statement's own order).
    bool sorted() const;

    GridQuery& query() { return query_; }
    const GridQuery& query() const { return query_; }
    void setQuery(const QString& sql, const Params& params = {});
    // Re-reads the list with the current statement, filters and sort.
    void reload();
    // True while the list is read again after an edit of one of its cells
    // (the row edited is still the one the operator stands on).
    bool rereadingAfterEdit() const { return rereading_; }
    // True while the list is read again in another column's order (its rows
    // are those it held, in other places).
    bool resorting() const { return resorting_; }
    // The stored values of a row, every field the statement gives; empty
    // past the last row.
    std::vector<QVariant> record(int row) const;
    // Where a row holding the same values as `record` (of this statement)
    // now stands; -1 when none does.
    int rowOfRecord(const std::vector<QVariant>& record) const;

    qint64 totalRows() const { return count_; }
    double sum(const QString& field) const { return sums_.value(field); }
    QString footerText(int column) const;

    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;
    QString displayText(int row, int column) const;
    // Every row of the current list (for export), formatted as displayed.
    Rows allRows() const;
    QString cellText(const Rows& rows, int row, int column) const;

    void setRowColor(RowColor f) { rowColor_ = std::move(f); }
    // The text colour of single cells (the field's name is given); an
    // invalid colour leaves the cell to the row colour.
    using CellColor = std::function<QColor(const GridRowView&, const QString& field)>;
    void setCellColor(CellColor f) { cellColor_ = std::move(f); }
    void setEditHook(EditHook f) { editHook_ = std::move(f); }
    void setBlockSize(int n) { blockSize_ = qMax(1, n); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void reloaded();

private:
    const Rows* block(int row, int& inBlock) const;
    // An editable yes/no column shown as a check mark: ticked, not typed.
    bool isTickColumn(const QModelIndex& index) const;
    void computeTotals();
    // The order of the rows read, by the column chosen (sorting them).
    void arrangeLoaded();

    Db& db_;
    GridQuery query_;
    std::vector<GridColumn> columns_;
    bool autoColumns_ = true;
    bool rereading_ = false;
    bool resorting_ = false;
    qint64 count_ = 0;
    QHash<QString, double> sums_;
    QHash<int, QString> customFooters_;
    int blockSize_ = 256;
    SortMode sortMode_ = SortMode::Statement;
    // Sorting the rows read: all of them, the row shown at each place, and
    // the column chosen (empty: the order read).
    Rows loaded_;
    std::vector<int> shownOrder_;
    QString loadedSortField_;
    bool loadedSortDesc_ = false;
    mutable QHash<int, Rows> blocks_;
    mutable QList<int> recent_;
    RowColor rowColor_;
    CellColor cellColor_;
    EditHook editHook_;
};

} // namespace kav
