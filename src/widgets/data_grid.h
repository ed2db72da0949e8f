#pragma once

#include "core/db/shown_row.h"
#include "core/figure_rights.h"
#include "platform/excel/sheet_data.h"
#include "widgets/grid_layout_state.h"
#include "widgets/grid_model.h"

#include <QItemSelectionModel>
#include <QWidget>

#include <optional>

class QHeaderView;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace kav {

// The list grid every window uses: a table over a statement with captions,
// widths and per-column formats, a footer with the row count and sums, a
// filter row, multi-selection, coloured rows, sorting (by the database, or
// of the rows read where the window says so),
// in-place editing, column visibility and saved layouts, and export.
//
// A list stands on a row as a data set does: every fill that leaves no row
// current (a statement set, a search or filter, a refill) makes its first row
// current, so a key or command on "the focused row" acts without a click; a
// fill that leaves it empty leaves no row. reload() and the re-read after an
// in-place edit keep the row the operator stood on; a sort keeps the record
// (it moves to its new place); a window that puts the operator back on a row
// after another refill locates it afterwards.
//
// currentRowChanged tells every change of the record the list stands on,
// however it came (a click, a key, a fill, a sort, a fill that leaves the
// list empty: -1), so whatever a window shows of the current row (the lines
// below it, a caption, figures) follows it and never a click alone.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(Db& db, QWidget* parent = nullptr);
    ~DataGrid() override;

    GridModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    void setColumns(std::vector<GridColumn> columns);
    // The columns anew by the rights and settings of the moment (a kept
    // window shown again): what each column allows and how it formats follow
    // `columns`; the order, widths and hidden columns the operator chose stay.
    void refreshColumns(std::vector<GridColumn> columns);
    void setQuery(const QString& sql, const Params& params = {});
    // Reads the list again and stays on the row it stood on (the first one
    // when the list no longer reaches it).
    void reload();

    // Sorting orders the list as a click on the header does (by reading it
    // again, or the rows read, as the sort mode says); clearing it goes back
    // to the statement's own order.
    void sortBy(const QString& field, bool descending = false);
    void clearSort();
    void setSortMode(GridModel::SortMode mode);

    // The window's own filter (search, category); re-reads the list.
    void setFilter(const FilterGroup& filter);
    void clearFilter();
    // The filter row: "contains" per column, all of which must hold.
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const;
    void setColumnFilterText(const QString& field, const QString& text);

    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // The row under a point of the view's viewport becomes the current one, so
    // a context menu acts on the row it was opened on; false over no row.
    bool selectRowAt(const QPoint& viewportPos);
    QVariant value(int row, const QString& field) const { return model_->value(row, field); }
    QString text(int row, const QString& field) const { return model_->text(row, field); }
    QVariant currentValue(const QString& field) const { return value(currentRow(), field); }
    QString currentText(const QString& field) const { return text(currentRow(), field); }
    // What the list shows of row `row` (the current one: -1) as the record
    // `table` a write to it re-checks: its identity `keyCol` and the values
    // of `cols` as read. Null without such a row.
    ShownRow shown(const QString& table, const QStringList& cols, const QString& keyCol = QStringLiteral("id"),
        int row = -1) const;
    // What the list read of a row, for a write to it (its identity and the
    // values of `cols` as read); a ShownRow without a key for no row.
    ShownRow shownRow(
        int row, const QString& table, const QStringList& cols, const QString& keyCol = QStringLiteral("id")) const;
    // Selected rows in the order they were selected; the current row when
    // nothing is selected.
    QList<int> selectedRows() const;
    // Makes the first row whose field holds the value current; false when none.
    bool locate(const QString& field, const QVariant& v);

    // What acts on a row (activated): a double click, and Enter unless
    // turned off here (then Enter on a row does nothing and goes on to the
    // window, as in any other control).
    void setEnterActivates(bool on) { enterActivates_ = on; }
    // A double click on an editable cell acts on its row too (false: it
    // edits the cell); the cell is then edited by F2, by typing into it or
    // by a click on the selected cell.
    void setDoubleClickActsOnEditable(bool on);

    QString footerText(const QString& field) const;

    void setRowColor(GridModel::RowColor f);
    void setCellColor(GridModel::CellColor f);
    void setRedRows(std::function<bool(const GridRowView&)> pred, QColor color = Qt::red);

    void setEditHook(GridModel::EditHook f);
    // Edits write "update <table> set <field>=? where <key>=?" with the row's key.
    void editTable(const QString& table, const QString& keyField = QStringLiteral("id"));

    // Rights and settings decide which columns exist for the operator.
    void setColumnAllowed(const QString& field, bool allowed);
    // Besides the window's own rules, the rights over figures decide by each
    // column's field (core/figure_rights.h): a figure the operator may not
    // see has no column, in the grid, its export and a print of its rows.
    // The grid takes the rights of the window it stands in each time it
    // shows, and how the window's rows are priced (`windowBasis`), for the
    // fields whose figure follows them (a return's price, a ledger row's, a
    // staged one's); a grid whose rows are priced otherwise says so itself.
    void setFigureRights(const FigureRights& rights, PriceBasis windowBasis = PriceBasis::Mixed);
    void setPriceBasis(PriceBasis basis);
    PriceBasis priceBasis() const { return basis_.value_or(windowBasis_); }
    // The column of `field` exists for the operator: the window allows it
    // and the operator may see its figure.
    bool columnAllowed(const QString& field) const;
    // The fields of the columns held back from the operator (by the window's
    // rules or the rights over figures), which a print of its rows leaves
    // empty as the grid and its export do.
    QStringList heldBackFields() const;
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnShown(const QString& field) const;
    void setColumnFormat(const QString& field, CellFormat format, CellFormat footerFormat = {});

    GridLayoutState layoutState() const;
    void applyLayout(const GridLayoutState& state);
    // Columns fill the width while on; a layout is edited with it off.
    void setAutoColumnWidths(bool on);

    // The shown columns in their order, all rows of the list and the footer:
    // numbers stay numbers, everything else is the text the grid shows.
    SheetData sheetData() const;

signals:
    void currentRowChanged(int row);
    void activated(int row);
    void reloaded();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void applyColumns();
    bool allowedAt(size_t column) const;
    // After a fill: the row kept across it, else the first row.
    void standOnRow();
    void makeCurrent(int row, QItemSelectionModel::SelectionFlags how);
    void setColumnFlag(const QString& field, bool GridColumn::*flag, bool on);
    void syncFooter();
    void placeFilterEdits();
    void rebuildFilterEdits();
    void showHeaderMenu(const QPoint& pos);

    Db& db_;
    GridModel* model_;
    QTableView* view_;
    QHeaderView* footer_;
    QStandardItemModel* footerModel_;
    QWidget* filterRow_;
    std::vector<QLineEdit*> filterEdits_;
    QTimer* filterTimer_;
    // Followed through a sort of the rows read, which moves them.
    QList<QPersistentModelIndex> selectionOrder_;
    // The current row before the last fill, and whether the fill keeps it.
    int rowBeforeFill_ = -1;
    // The record stood on before a sort read the list again in another order.
    std::vector<QVariant> recordBeforeSort_;
    bool fillKeepsRow_ = false;
    bool autoWidths_ = false;
    bool enterActivates_ = true;
    bool doubleClickActsOnEditable_ = false;
    std::optional<FigureRights> figureRights_;
    std::optional<PriceBasis> basis_;
    PriceBasis windowBasis_ = PriceBasis::Mixed;
};

} // namespace kav
