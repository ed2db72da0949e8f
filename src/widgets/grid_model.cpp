/*
 * Feeds a table view from a database query, in two ways chosen by the sort mode. In Statement mode
 * the query does the sorting and totals, and block() fetches pages of rows as they are asked for.
 * In LoadedRows mode all rows are read at once, and sorting only rearranges shownOrder_, a list of
 * positions in loaded_. A new statement, a sort in Statement mode and an accepted edit end in
 * reload(), which drops rows, totals and footers and fills them again within one model reset. Cell
 * access goes through block() in both modes.
 */
#include "widgets/grid_model.h"

#include "core/number_format.h"
#include "core/number_text.h"
#include "core/text_helpers.h"

#include <algorithm>
#include <numeric>

#include <QScopeGuard>

namespace kav {

namespace {

// The number of pages block() holds in Statement mode before it drops the one used longest ago.
constexpr int kCachedBlocks = 40;

bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int;
}

// Two stored values in the order a database sorts them: empty ones first,
// then numbers by value, then text by its characters.
int compareStored(const QVariant& a, const QVariant& b)
{
    // The rank decides between values of different kinds, so the number 5 stands before the text
    // "10" and a null before both. Only values of equal rank are compared by content.
    const auto rank = [](const QVariant& v) { return v.isNull() || !v.isValid() ? 0 : isNumber(v) ? 1 : 2; };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0)
        return 0;
    if (ra == 1) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString());
}

} // namespace

// Strips every trailing comma, so "a,b,," shows as "a,b" and a text of commas alone shows as
// nothing.
CellFormat nameListFormat()
{
    return [](const QVariant& v) -> QString {
        QString t = v.toString();
        while (t.endsWith(QLatin1Char(',')))
            t.chop(1);
        return t;
    };
}

CellFormat cellFormat(const DisplayFormat& format)
{
    // The format is captured by value, so the returned function stays usable after the caller's
    // object is gone.
    return [format](const QVariant& v) -> QString {
        if (!v.isValid() || v.isNull())
            return QString();
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        return formatNumber(d, format);
    };
}

CellFormat cellFormat(
    std::function<NumberFormatSettings()> settings, DisplayFormat (*routine)(const NumberFormatSettings&))
{
    // Both the settings and the routine are asked again for each cell, which is why a changed
    // setting shows at the next painting without new columns being made.
    return [settings = std::move(settings), routine](const QVariant& v) -> QString {
        return cellFormat(routine(settings()))(v);
    };
}

GridModel::GridModel(Db& db, QObject* parent)
    : QAbstractTableModel(parent)
    , db_(db)
    , query_(db)
{ }

// An empty list switches to automatic columns, which reload() then names after the fields of the
// query. No rows or totals are read here, so the footers of new columns are filled by the next
// reload.
void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    autoColumns_ = columns_.empty();
    endResetModel();
}

// Field names match without regard to case; where two columns show the same field, the first one
// is found. The result is -1 when there is none.
int GridModel::columnOf(const QString& field) const
{
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

void GridModel::setSortMode(SortMode mode)
{
    if (mode == sortMode_)
        return;
    // Each mode keeps its sort field in a place of its own, so both are cleared and the list
    // starts the new mode unsorted. The reload is needed because the two modes hold their rows in
    // different stores.
    sortMode_ = mode;
    query_.clearSort();
    loadedSortField_.clear();
    reload();
}

bool GridModel::sorted() const
{
    return sortMode_ == SortMode::LoadedRows ? !loadedSortField_.isEmpty() : !query_.sortField().isEmpty();
}

Rows GridModel::allRows() const
{
    if (sortMode_ == SortMode::Statement)
        return query_.all();
    // The copy brings the column information along; its rows are then replaced by the same rows in
    // shown order.
    Rows rows = loaded_;
    rows.data_.clear();
    rows.data_.reserve(shownOrder_.size());
    for (int r : shownOrder_)
        rows.data_.push_back(loaded_.data_[size_t(r)]);
    return rows;
}

void GridModel::setQuery(const QString& sql, const Params& params)
{
    query_.setSql(sql, params);
    reload();
}

namespace {

// The query of a list as it last loaded: its statement, filters and sort.
// Kept in a child of the model, so that a reload that fails can go back to it.
class LoadedQuery : public QObject {
public:
    explicit LoadedQuery(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("kavLoadedQuery"));
    }

    // Takes a snapshot of a query that has just loaded. Column filters are asked for column by
    // column, and only those with a text are stored.
    void keep(const GridQuery& q, const std::vector<GridColumn>& columns)
    {
        sql = q.sql();
        params = q.sqlParams();
        filter = q.filter();
        columnFilters.clear();
        for (const GridColumn& c : columns)
            if (!q.columnFilter(c.field).isEmpty())
                columnFilters.emplace_back(c.field, q.columnFilter(c.field));
        sortField = q.sortField();
        sortDesc = q.sortDescending();
    }

    void putBack(GridQuery& q) const
    {
        q.setSql(sql, params);
        q.setFilter(filter);
        // Filters set since the snapshot have to go first, or the one the engine refused could
        // survive beside those put back.
        q.clearColumnFilters();
        for (const auto& [field, text] : columnFilters)
            q.setColumnFilter(field, text);
        if (sortField.isEmpty())
            q.clearSort();
        else
            q.setSort(sortField, sortDesc);
    }

private:
    QString sql;
    Params params;
    FilterGroup filter;
    std::vector<std::pair<QString, QString>> columnFilters;
    QString sortField;
    bool sortDesc = false;
};

LoadedQuery* loadedQuery(QObject* model)
{
    // LoadedQuery carries no Q_OBJECT macro, so the search is by object name and the cast is
    // static. No other direct child of the model may use this name. The model owns the object as
    // its parent and deletes it.
    auto* kept = model->findChild<QObject*>(QStringLiteral("kavLoadedQuery"), Qt::FindDirectChildrenOnly);
    return kept ? static_cast<LoadedQuery*>(kept) : new LoadedQuery(model);
}

} // namespace

// Clears everything read, then loads in a fixed order: automatic columns first, because the totals
// depend on the columns, then the rows in LoadedRows mode, because the totals add those up. Both
// ways out end the reset and emit reloaded(), and a failure is thrown on to the caller. An empty
// statement is no error and leaves the list empty.
void GridModel::reload()
{
    const auto clearRows = [this] {
        blocks_.clear();
        recent_.clear();
        count_ = 0;
        sums_.clear();
        customFooters_.clear();
        loaded_ = Rows();
        shownOrder_.clear();
    };
    beginResetModel();
    clearRows();
    try {
        if (!query_.sql().isEmpty()) {
            if (autoColumns_) {
                columns_.clear();
                for (const QString& f : query_.columns())
                    columns_.emplace_back(f, f);
            }
            if (sortMode_ == SortMode::LoadedRows) {
                loaded_ = query_.all();
                arrangeLoaded();
            }
            computeTotals();
        }
    } catch (...) {
        // A statement or filter the engine refused is not kept: kept, every
        // later reload of the list (a search cleared, another view chosen,
        // the window's own clearing of a filter before its next search) ran
        // it again and failed the same way, and the window stayed broken,
        // even for an empty search. The list goes back to the last query
        // that loaded, shown empty until the next search, and the reset
        // ends, so the view stays consistent; the caller reports the error.
        loadedQuery(this)->putBack(query_);
        // The failure may have come after some rows or totals were already filled in, so they are
        // cleared a second time. If nothing has loaded before, the query put back has an empty
        // statement, and a later reload() simply shows an empty list.
        clearRows();
        endResetModel();
        emit reloaded();
        throw;
    }
    // Reached only when the load succeeded, so the snapshot is a query known to have loaded.
    loadedQuery(this)->keep(query_, columns_);
    endResetModel();
    emit reloaded();
}

void GridModel::computeTotals()
{
    QStringList sumFields;
    for (const GridColumn& c : columns_)
        if (c.footer.kind == GridFooter::Kind::Sum)
            sumFields << c.field;
    if (sortMode_ == SortMode::LoadedRows) {
        // The footer agrees with the rows read, whatever changed since.
        count_ = loaded_.size();
        for (const QString& f : sumFields) {
            double sum = 0;
            for (int r = 0; r < loaded_.size(); ++r)
                sum += loaded_.number(r, f);
            sums_.insert(f, sum);
        }
    } else {
        const GridQuery::Totals t = query_.totals(sumFields);
        count_ = t.count;
        sums_ = t.sums;
    }
    // Custom footers come last, when the new count and sums are in place. Their texts are stored
    // by column position and not asked for again until the next reload; one that throws makes the
    // whole reload fail.
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].footer.kind == GridFooter::Kind::Custom && columns_[c].footer.custom)
            customFooters_.insert(int(c), columns_[c].footer.custom());
}

QString GridModel::footerText(int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    const GridColumn& c = columns_[size_t(column)];
    switch (c.footer.kind) {
    case GridFooter::Kind::None:
        return QString();
    case GridFooter::Kind::Label:
        return c.footer.text;
    case GridFooter::Kind::Count:
        return c.footer.text + QString::number(count_);
    case GridFooter::Kind::Sum: {
        // The column's own cell format serves the sum too, unless the column has a footer format.
        const double v = sums_.value(c.field);
        if (c.footerFormat)
            return c.footerFormat(v);
        if (c.format)
            return c.format(v);
        // A sum of binary figures, as a spreadsheet shows it: 15 digits.
        return sheetNumberText(v);
    }
    case GridFooter::Kind::Custom:
        return customFooters_.value(column);
    }
    return QString();
}

// Finds the rows object that holds a shown row and sets inBlock to the row's place in it; nullptr
// means there is no such row. In Statement mode a later call may drop the page, so the pointer
// must not be kept across calls.
const Rows* GridModel::block(int row, int& inBlock) const
{
    if (row < 0 || row >= count_)
        return nullptr;
    if (sortMode_ == SortMode::LoadedRows) {
        inBlock = shownOrder_[size_t(row)];
        return &loaded_;
    }
    // With pages of 100 rows, row 250 is in page 2 at place 50, and that page is read from offset
    // 200.
    const int b = row / blockSize_;
    inBlock = row % blockSize_;
    auto it = blocks_.find(b);
    if (it == blocks_.end()) {
        // recent_ lists the page numbers from the longest unused to the latest used, so its first
        // entry is the page to drop.
        if (blocks_.size() >= kCachedBlocks && !recent_.isEmpty())
            blocks_.remove(recent_.takeFirst());
        it = blocks_.insert(b, query_.page(qint64(b) * blockSize_, blockSize_));
    } else {
        // Taken out here and appended below, the page moves to the end of recent_ and is listed
        // there once.
        recent_.removeOne(b);
    }
    recent_.append(b);
    // The count was taken at the last reload. A page read later can be shorter, for example when
    // rows were deleted meanwhile, and the row then counts as missing.
    if (inBlock >= it->size())
        return nullptr;
    return &*it;
}

QVariant GridModel::value(int row, const QString& field) const
{
    int r = 0;
    const Rows* b = block(row, r);
    return b ? b->raw(r, field) : QVariant();
}

std::vector<QVariant> GridModel::record(int row) const
{
    int r = 0;
    const Rows* b = block(row, r);
    return b ? b->data_[size_t(r)] : std::vector<QVariant>();
}

// Finds a row again by comparing whole records, which may read page after page until a match turns
// up. Where several rows are equal, the first one met from the starting point is returned.
int GridModel::rowOfRecord(const std::vector<QVariant>& record) const
{
    if (record.empty())
        return -1;
    // In a column's order the row stands among those of its value: the
    // search starts there and goes round the whole list.
    qint64 start = 0;
    if (sortMode_ == SortMode::Statement && !query_.sortField().isEmpty() && count_ > 0) {
        int r = 0;
        const Rows* any = block(0, r);
        const int c = any ? any->columnIndex(query_.sortField()) : -1;
        if (c >= 0 && size_t(c) < record.size()) {
            try {
                // The number of rows before the value is the position where its group begins. It
                // can equal the row count when the value sorts after everything, so it is held
                // within the list: 10 in a list of 10 rows becomes 9.
                start = std::clamp<qint64>(query_.rowsBefore(record[size_t(c)]), 0, count_ - 1);
            } catch (const DbError&) {
                start = 0; // an engine that will not compare the value: the search starts at the top
            }
        }
    }
    for (qint64 i = 0; i < count_; ++i) {
        // With 10 rows and a start of 7 the order is 7, 8, 9, 0 and on to 6, so a wrong start
        // costs time but misses no row.
        const int row = int((start + i) % count_);
        int r = 0;
        const Rows* b = block(row, r);
        if (b && b->data_[size_t(r)] == record)
            return row;
    }
    return -1;
}

QString GridModel::text(int row, const QString& field) const
{
    int r = 0;
    const Rows* b = block(row, r);
    return b ? b->text(r, field) : QString();
}

// The row here is a place within the given rows, as block() returns it, not a row of the view.
QString GridModel::cellText(const Rows& rows, int row, int column) const
{
    const GridColumn& c = columns_[size_t(column)];
    const int ci = rows.columnIndex(c.field);
    if (c.format)
        return c.format(rows.raw(row, ci));
    return rows.text(row, ci);
}

QString GridModel::displayText(int row, int column) const
{
    int r = 0;
    const Rows* b = block(row, r);
    return b && column >= 0 && column < columnCount() ? cellText(*b, r, column) : QString();
}

// A table has no child rows, so a valid parent gets 0; columnCount() does the same.
int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(count_);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    int r = 0;
    const Rows* b = block(index.row(), r);
    if (!b)
        return {};
    const GridColumn& c = columns_[size_t(index.column())];
    // A yes/no column without a format of its own shows a check mark, not
    // the stored "True"/"False"; an empty cell shows nothing.
    const int ci = b->columnIndex(c.field);
    const bool bit = ci >= 0 && b->bitColumn_[size_t(ci)];
    const bool checkMark = bit && !c.format;
    switch (role) {
    case Qt::DisplayRole:
        // The check mark stands in for the text, which would otherwise show beside it.
        if (checkMark)
            return {};
        return cellText(*b, r, index.column());
    case Qt::CheckStateRole: {
        if (!checkMark)
            return {};
        const QString t = b->text(r, ci);
        if (t.isEmpty())
            return {};
        return int(isTrueValue(t) ? Qt::Checked : Qt::Unchecked);
    }
    case Qt::EditRole:
        return b->text(r, c.field);
    case Qt::TextAlignmentRole: {
        if (!bit && isNumber(b->raw(r, ci)))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
        // The colour of a cell goes before that of its row; an invalid colour means no opinion and
        // lets the next one decide.
        if (cellColor_) {
            const QColor color = cellColor_(GridRowView(*b, r), c.field);
            if (color.isValid())
                return color;
        }
        if (rowColor_) {
            const QColor color = rowColor_(GridRowView(*b, r));
            if (color.isValid())
                return color;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) {
        const GridColumn& c = columns_[size_t(section)];
        // The band goes on a line of its own above the caption.
        return c.band.isEmpty() ? c.caption : c.band + QLatin1Char('\n') + c.caption;
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without an edit hook nothing can be edited, whatever the column says. A tick column is made
    // checkable instead of editable, so that no text editor opens on it.
    if (index.isValid() && editHook_ && columns_[size_t(index.column())].editable)
        f |= isTickColumn(index) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool GridModel::isTickColumn(const QModelIndex& index) const
{
    int r = 0;
    const Rows* b = block(index.row(), r);
    if (!b)
        return false;
    const GridColumn& c = columns_[size_t(index.column())];
    const int ci = b->columnIndex(c.field);
    return ci >= 0 && b->bitColumn_[size_t(ci)] && !c.format;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !editHook_)
        return false;
    // A tick of an editable yes/no column is written as 1 or 0.
    const bool tick = role == Qt::CheckStateRole && isTickColumn(index);
    if (role != Qt::EditRole && !tick)
        return false;
    const GridColumn& c = columns_[size_t(index.column())];
    const QString text = tick ? QString::number(value.toInt() == Qt::Checked ? 1 : 0) : value.toString();
    // The column's own check comes before the hook, so a refused text never reaches it.
    if (!c.editable || (c.accepts && !c.accepts(text)))
        return false;
    // The hook does the storing. When it returns false the edit counts as refused and the rows are
    // not read again.
    if (!editHook_(index.row(), c.field, text))
        return false;
    // Re-read once the editor has let go of the index it is committing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Set while the reload runs, which tells this reset apart from one caused by a new
            // query.
            rereading_ = true;
            const auto done = qScopeGuard([this] { rereading_ = false; });
            reload();
        },
        Qt::QueuedConnection);
    return true;
}

// Rebuilds shownOrder_ from the read order each time, so an earlier sort leaves no trace. Without
// a sort field, or with one the rows do not have, the read order stands.
void GridModel::arrangeLoaded()
{
    shownOrder_.resize(size_t(loaded_.size()));
    std::iota(shownOrder_.begin(), shownOrder_.end(), 0);
    const int c = loadedSortField_.isEmpty() ? -1 : loaded_.columnIndex(loadedSortField_);
    if (c < 0)
        return;
    // Rows of equal values keep the order they were read in.
    std::stable_sort(shownOrder_.begin(), shownOrder_.end(), [this, c](int a, int b) {
        // Descending order turns the comparison round instead of reversing the result, so rows of
        // equal values keep their read order in both directions.
        const int cmp = compareStored(loaded_.raw(a, c), loaded_.raw(b, c));
        return loadedSortDesc_ ? cmp > 0 : cmp < 0;
    });
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    if (sortMode_ == SortMode::LoadedRows) {
        // The rows read change places; the current and selected rows go with them.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Qt wants the persistent indexes collected after the announcing signal and changed before
        // the closing one. Their read positions are noted now, because arrangeLoaded() overwrites
        // the order that leads to them.
        const QModelIndexList before = persistentIndexList();
        std::vector<int> readAt;
        readAt.reserve(size_t(before.size()));
        for (const QModelIndex& i : before)
            readAt.push_back(shownOrder_[size_t(i.row())]);
        if (column < 0 || column >= columnCount())
            loadedSortField_.clear();
        else
            loadedSortField_ = columns_[size_t(column)].field;
        loadedSortDesc_ = order == Qt::DescendingOrder;
        arrangeLoaded();
        // The inverse of shownOrder_: it gives the shown row for a read position. An order of 2,
        // 0, 1 becomes 1, 2, 0, so the row read first is now shown at row 1.
        std::vector<int> shownAt(shownOrder_.size());
        for (size_t r = 0; r < shownOrder_.size(); ++r)
            shownAt[size_t(shownOrder_[r])] = int(r);
        QModelIndexList after;
        for (qsizetype i = 0; i < before.size(); ++i)
            after << index(shownAt[size_t(readAt[size_t(i)])], before[i].column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }
    if (column < 0 || column >= columnCount())
        query_.clearSort();
    else
        query_.setSort(columns_[size_t(column)].field, order == Qt::DescendingOrder);
    // Marks the reset as one that only changes the order; the guard clears the mark even when
    // reload() throws.
    resorting_ = true;
    const auto done = qScopeGuard([this] { resorting_ = false; });
    reload();
}

} // namespace kav
