#include "core/db/bulk_update.h"

#include "core/db/db.h"
#include "core/db/stored_number.h"
#include "core/rounding.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace kav {

namespace {

// A walk over an id range rewrites the rows it passes at the cost of an
// update and skips the others at the cost of a read, which is far less than
// a statement of its own per row: while the written rows are at least one in
// so many of the range, the walk is the cheaper way.
constexpr qint64 kWalkSpread = 16;

// The rows of one statement on a server: a whole card's replay in one, a
// recomputation of every card in blocks that keep the statement's size in
// bounds.
constexpr size_t kBlock = 50000;

// Scattered rows from so many on are rewritten by one statement that seeks
// each of them: a statement of its own per row costs its start and end for
// every row, more than the seek and the rewrite.
constexpr size_t kSparseStatement = 8;

[[noreturn]] void fail(sqlite3* h, const QString& sql)
{
    throw DbError(
        QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\nSQL: ") + sql.left(500), sqlite3_extended_errcode(h));
}

// The rows being written, as the SQL functions of a walk see them: ids in
// ascending order, each with its values. The walk asks in ascending id
// order, so a cursor answers without searching.
struct WalkRows {
    const LargeArray<qint64>* ids;
    const LargeArray<double>* values;
    int columns;
    size_t at = 0;

    // The position of `id`, or -1.
    qint64 find(qint64 id)
    {
        const LargeArray<qint64>& v = *ids;
        if (at < v.size() && v[at] == id)
            return qint64(at);
        if (at >= v.size() || v[at] > id)
            at = size_t(std::lower_bound(v.begin(), v.end(), id) - v.begin());
        else
            while (at < v.size() && v[at] < id)
                ++at;
        return at < v.size() && v[at] == id ? qint64(at) : -1;
    }
};

// The rows of the write under way on this thread. An SQL function runs on
// the thread that steps its statement, and a write runs one statement at a
// time, so the functions (registered once per connection: registering them
// anew would expire every prepared statement of the connection) find their
// rows here.
thread_local WalkRows* walking = nullptr;

void walkHas(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (!walking) {
        sqlite3_result_error(ctx, "bulk update: no rows", -1);
        return;
    }
    sqlite3_result_int(ctx, walking->find(sqlite3_value_int64(argv[0])) >= 0);
}

void walkValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    WalkRows* w = walking;
    const qint64 at = w ? w->find(sqlite3_value_int64(argv[0])) : -1;
    const int k = sqlite3_value_int(argv[1]);
    if (at < 0 || k < 0 || k >= w->columns) {
        sqlite3_result_error(ctx, "bulk update: no such row", -1);
        return;
    }
    sqlite3_result_double(ctx, (*w->values)[size_t(at) * size_t(w->columns) + size_t(k)]);
}

const char* const kHas = "kav_bulk_has";
const char* const kValue = "kav_bulk_value";

// Runs `sql` with the rows of `w` at hand for the functions. The statement
// text depends on the table and columns only, so the connection keeps it
// prepared.
void runWalk(Db& db, WalkRows* w, const QString& sql, const Params& params)
{
    struct Walking {
        explicit Walking(WalkRows* w) { walking = w; }
        ~Walking() { walking = nullptr; }
    } on(w);
    db.exec(sql, params);
}

} // namespace

void registerBulkFunctions(sqlite3* h)
{
    sqlite3_create_function_v2(
        h, kHas, 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, walkHas, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        h, kValue, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, walkValue, nullptr, nullptr, nullptr);
}

BulkUpdate::BulkUpdate(Db& db, QString table, QStringList columns)
    : db_(db)
    , table_(std::move(table))
    , columns_(std::move(columns))
{ }

void BulkUpdate::add(qint64 id, const double* values)
{
    ids_.push_back(id);
    for (int k = 0; k < columns_.size(); ++k)
        values_.push_back(storedNumber(values[k]));
}

void BulkUpdate::addStored(qint64 id, const double* values)
{
    ids_.push_back(id);
    for (int k = 0; k < columns_.size(); ++k) {
        Q_ASSERT(!fitsColumn(values[k]) || numeric8(values[k]) == values[k]);
        values_.push_back(fitsColumn(values[k]) ? values[k] : storedNumber(values[k]));
    }
}

void BulkUpdate::reserve(qsizetype rows)
{
    ids_.reserve(size_t(rows));
    values_.reserve(size_t(rows) * size_t(columns_.size()));
}

void BulkUpdate::write()
{
    if (ids_.empty())
        return;
    // In id order, so that every page is visited once; of an id added twice
    // the last values count.
    const size_t n = ids_.size(), w = size_t(columns_.size());
    if (!std::is_sorted(ids_.begin(), ids_.end()) || std::adjacent_find(ids_.begin(), ids_.end()) != ids_.end()) {
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return ids_[a] < ids_[b]; });
        LargeArray<qint64> ids;
        LargeArray<double> values;
        ids.reserve(n);
        values.reserve(n * w);
        for (size_t i = 0; i < n; ++i) {
            const size_t r = order[i];
            if (i + 1 < n && ids_[order[i + 1]] == ids_[r])
                continue;
            ids.push_back(ids_[r]);
            values.insert(values.end(), values_.begin() + qsizetype(r * w), values_.begin() + qsizetype((r + 1) * w));
        }
        ids_.swap(ids);
        values_.swap(values);
    }
    if (!db_.handle())
        writeBlocks();
    else if (ids_.back() - ids_.front() < qint64(ids_.size()) * kWalkSpread)
        writeRange();
    else if (ids_.size() >= kSparseStatement)
        writeSparse();
    else
        writeEach();
    ids_.clear();
    values_.clear();
}

void BulkUpdate::writeRange()
{
    WalkRows rows { &ids_, &values_, int(columns_.size()) };
    QStringList set;
    for (int k = 0; k < columns_.size(); ++k)
        set << QStringLiteral("%1=%2(id,%3)").arg(columns_[k], QString::fromUtf8(kValue)).arg(k);
    // When every id of the range is written (a whole ledger rewritten) the
    // walk asks nothing per row but the values.
    const bool dense = ids_.back() - ids_.front() + 1 == qint64(ids_.size());
    const QString sql = QStringLiteral("update %1 set %2 where id between ? and ?%3")
                            .arg(table_, set.join(QLatin1Char(',')),
                                dense ? QString() : QStringLiteral(" and %1(id)").arg(QString::fromUtf8(kHas)));
    runWalk(db_, &rows, sql, { ids_.front(), ids_.back() });
}

void BulkUpdate::writeSparse()
{
    WalkRows rows { &ids_, &values_, int(columns_.size()) };
    QStringList set;
    for (int k = 0; k < columns_.size(); ++k)
        set << QStringLiteral("%1=%2(id,%3)").arg(columns_[k], QString::fromUtf8(kValue)).arg(k);
    // The ids go as one JSON list; the statement seeks each, in id order.
    const QString sql = QStringLiteral("update %1 set %2 where id in (select value from json_each(?))")
                            .arg(table_, set.join(QLatin1Char(',')));
    QByteArray list;
    list.reserve(qsizetype(ids_.size()) * 10 + 2);
    list += '[';
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (i > 0)
            list += ',';
        list += QByteArray::number(ids_[i]);
    }
    list += ']';
    // As text: the JSON functions take no blob.
    runWalk(db_, &rows, sql, { QString::fromUtf8(list) });
}

void BulkUpdate::writeEach()
{
    sqlite3* h = db_.handle();
    QStringList set;
    for (const QString& c : columns_)
        set << c + QStringLiteral("=?");
    const QString sql = QStringLiteral("update %1 set %2 where id=?").arg(table_, set.join(QLatin1Char(',')));
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        fail(h, sql);
    const int w = int(columns_.size());
    for (size_t i = 0; i < ids_.size(); ++i) {
        for (int k = 0; k < w; ++k)
            sqlite3_bind_double(st, k + 1, values_[i * size_t(w) + size_t(k)]);
        sqlite3_bind_int64(st, w + 1, ids_[i]);
        if (sqlite3_step(st) != SQLITE_DONE) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(h));
            const int code = sqlite3_extended_errcode(h);
            sqlite3_finalize(st);
            throw DbError(error + QStringLiteral("\nSQL: ") + sql.left(500), code);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void BulkUpdate::writeBlocks()
{
    // One statement for a block of rows: the ids and each column's values go
    // as arrays that the server takes apart, so the statement is the same
    // whatever the number of rows, and its parameters are as many as its
    // columns. The values are in the text form every bound number takes.
    const int w = int(columns_.size());
    QStringList set, arrays, names { QStringLiteral("id") };
    arrays << QStringLiteral("cast(? as bigint array)");
    for (int k = 0; k < w; ++k) {
        set << QStringLiteral("%1=v.c%2").arg(columns_[k]).arg(k);
        arrays << QStringLiteral("cast(? as float8 array)");
        names << QStringLiteral("c%1").arg(k);
    }
    const QString sql = QStringLiteral("update %1 set %2 from unnest(%3) as v(%4) where %1.id=v.id")
                            .arg(table_, set.join(QLatin1Char(',')), arrays.join(QLatin1Char(',')),
                                names.join(QLatin1Char(',')));
    const size_t n = ids_.size();
    for (size_t i = 0; i < n; i += kBlock) {
        const size_t end = std::min(n, i + kBlock);
        std::vector<QByteArray> lists(size_t(w) + 1, QByteArray("{"));
        for (size_t r = i; r < end; ++r) {
            const char* sep = r == i ? "" : ",";
            lists[0] += sep + QByteArray::number(ids_[r]);
            for (int k = 0; k < w; ++k)
                lists[size_t(k) + 1] += sep + numberText(storedNumber(values_[r * size_t(w) + size_t(k)])).toLatin1();
        }
        Params params;
        for (QByteArray& l : lists)
            params.push_back(QString::fromUtf8(l + '}'));
        db_.exec(sql, params);
    }
}

} // namespace kav
