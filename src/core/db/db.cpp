#include "core/db/db.h"

#include "core/db/bulk_update.h"
#include "core/db/db_faults.h"
#include "core/db/disk_full.h"
#include "core/db/not_writable.h"
#include "core/db/server_engine.h"
#include "core/db/server_sql.h"
#include "core/db/set_check.h"
#include "core/db/sql_functions.h"
#include "core/db/stored_number.h"
#include "core/db/text_params.h"
#include "core/db/write_gate.h"
#include "core/number_text.h"
#include "core/rounding.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <charconv>
#include <cmath>
#include <list>

namespace kav {

bool DbError::isMissingObject() const
{
    return code_ == kServerMissingObject || msg_.contains(QLatin1String("no such column"), Qt::CaseInsensitive)
        || msg_.contains(QLatin1String("no such table"), Qt::CaseInsensitive)
        || msg_.contains(QLatin1String("has no column named"), Qt::CaseInsensitive);
}

bool DbError::isBusy() const
{
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || isBusyText(msg_);
}

namespace {

DbTimeouts& currentTimeouts()
{
    static DbTimeouts t;
    return t;
}

} // namespace

DbTimeouts dbTimeouts()
{
    return currentTimeouts();
}

void setDbTimeouts(const DbTimeouts& timeouts)
{
    currentTimeouts() = timeouts;
}

bool isBusyText(const QString& message)
{
    if (message.startsWith(kAccountSetBusy) || message.startsWith(kAccountSetRestored))
        return true;
    // SQLite's own texts for SQLITE_BUSY and SQLITE_LOCKED.
    return message.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("database table is locked"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("database schema is locked"), Qt::CaseInsensitive);
}

QString numberText(double v)
{
    return plainNumberText(v);
}

QString valueText(const QVariant& v, bool bitColumn)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (bitColumn)
            return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        if (bitColumn)
            return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return numberText(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

int Rows::columnIndex(const QString& name) const
{
    return index_.value(name.toLower(), -1);
}

QVariant Rows::raw(int row, int col) const
{
    if (row < 0 || row >= size() || col < 0 || col >= columnCount())
        return {};
    return data_[size_t(row)][size_t(col)];
}

QVariant Rows::raw(int row, const QString& col) const
{
    return raw(row, columnIndex(col));
}

QString Rows::text(int row, int col) const
{
    if (col < 0 || col >= columnCount())
        return QString();
    return valueText(raw(row, col), bitColumn_[size_t(col)]);
}

QString Rows::text(int row, const QString& col) const
{
    return text(row, columnIndex(col));
}

double Rows::number(int row, const QString& col) const
{
    const QVariant v = raw(row, col);
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}

qint64 Rows::integer(int row, const QString& col) const
{
    return qint64(std::llround(number(row, col)));
}

// Prepared statements are kept by their text and reused; the cache is small
// because the program runs a few hundred distinct statements at most.
struct Db::Stmt {
    sqlite3_stmt* st = nullptr;
    QString sql;
};

struct Db::Cache {
    std::list<Stmt> lru; // most recent first
    // Writes wait for the set's check; commits are refused once the file was
    // found damaged while in use.
    WriteGate gate;
    QHash<QString, std::list<Stmt>::iterator> map;
    static constexpr int kMax = 256;

    void clear()
    {
        for (auto& s : lru)
            sqlite3_finalize(s.st);
        lru.clear();
        map.clear();
    }
};

Db::Db()
    : cache_(std::make_unique<Cache>())
{
    cache_->gate.db = this;
    registerWriteGate(this, &cache_->gate);
}

Db::~Db()
{
    close();
    unregisterWriteGate(this);
}

QString Db::fileName() const
{
    return server_ ? serverDatabaseName(path_) : QFileInfo(path_).fileName();
}

bool Db::isServerLocation(const QString& path)
{
    return path.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

namespace {

// The pages of the file the connection has open; -1 when they cannot be read.
int pageCount(sqlite3* h)
{
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(h, "pragma page_count", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

} // namespace

void Db::open(const QString& path, bool mustExist)
{
    close();
    if (isServerLocation(path)) {
        server_ = Server::connect(path);
        path_ = path;
        return;
    }
    const QByteArray p = path.toUtf8();
    // A connection belongs to one session and is used by one thread at a
    // time (copies of the program and concurrent tests open connections of
    // their own), so it needs no lock of its own: a serialized connection
    // takes one around every value read from a row, which on long reads such
    // as a replay of the ledger or a year's summary costs a third of the read.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (!mustExist)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(p.constData(), &h, flags, nullptr);
    QString err;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(h, 1);
        sqlite3_busy_timeout(h, dbTimeouts().lockMilliseconds);
        // Reading the schema proves the file is a database; WAL lets several
        // copies of the program share one account set.
        char* msg = nullptr;
        rc = sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, &msg);
        // An existing file is opened as it is: SQLite would take a
        // zero-length file for a new database and make it one by setting
        // the journal mode. Found through SQLite itself: a descriptor of our
        // own on the file, once closed, would drop the locks SQLite holds on
        // it in this process.
        if (mustExist && ((rc & 0xff) == SQLITE_NOTADB || (rc == SQLITE_OK && pageCount(h) == 0))) {
            sqlite3_free(msg);
            sqlite3_close_v2(h);
            throw DbError(
                unusableSetText(path, rc == SQLITE_OK ? SetFault::Empty : SetFault::Foreign), SQLITE_NOTADB);
        }
        // While the set's whole check still runs nothing is written into
        // it, and turning a rollback journal into a write-ahead log rewrites
        // the file's header: that waits for the check's verdict.
        bool walPending = false;
        if (rc == SQLITE_OK && *setCheckRunningFlag(path)) {
            sqlite3_stmt* mode = nullptr;
            if (sqlite3_prepare_v2(h, "pragma journal_mode", -1, &mode, nullptr) == SQLITE_OK
                && sqlite3_step(mode) == SQLITE_ROW)
                walPending
                    = sqlite3_strnicmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal", 4) != 0;
            sqlite3_finalize(mode);
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(h,
                walPending ? "pragma foreign_keys=off;" : "pragma journal_mode=wal; pragma foreign_keys=off;", nullptr,
                nullptr, &msg);
        cache_->gate.walPending = walPending;
        if (rc != SQLITE_OK) {
            err = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h));
            sqlite3_free(msg);
        }
    } else {
        err = QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory");
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(h);
        if ((rc & 0xff) == SQLITE_BUSY)
            throw DbError(kAccountSetBusy, rc);
        // On a full disk SQLite cannot make the files it keeps beside the
        // set (the write-ahead log and its index) and says only "disk I/O
        // error" or "unable to open database file". Said so, a sound first
        // set was taken for one that cannot be read, and the program ended;
        // the operator is told that the disk is full, and where.
        if (openingFoundTheDiskFull(rc, path))
            throw DbError(diskFullText(path), SQLITE_FULL);
        // SQLite's texts name no file: the operator is told which one, with
        // its path (the application's handler looks for the first set's name).
        throw DbError(cannotOpenText(path, err), rc);
    }
    db_ = h;
    path_ = path;
    registerSqlFunctions(db_);
    registerBulkFunctions(db_);
    // A set found damaged while in use takes no more writes, on any
    // connection of this process.
    cache_->gate.opened(path, cache_->gate.walPending);
    sqlite3_commit_hook(db_, &WriteGate::commitHook, &cache_->gate);
}

void Db::close()
{
    if (server_) {
        server_.reset();
        depth_ = 0;
        whole_ = false;
    }
    cache_->gate.closed();
    if (!db_)
        return;
    cache_->clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
}

void Db::fail(const QString& sql) const
{
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE;
    if (code == SQLITE_CONSTRAINT_COMMITHOOK && cache_->gate.isStopped())
        throw DbError(unusableSetText(path_, SetFault::Damaged, true), code);
    // SQLite's text says neither what is full nor where.
    if ((code & 0xff) == SQLITE_FULL)
        throw DbError(diskFullText(path_), code);
    // Another copy kept the write lock longer than the busy timeout.
    if ((code & 0xff) == SQLITE_BUSY)
        throw DbError(kAccountSetBusy, code);
    QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("database not open");
    msg += QStringLiteral("\nSQL: ") + sql.left(500);
    throw DbError(msg, code);
}

static void bindOne(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Numbers are stored in numeric(28,8) columns: what the program
        // computed is written (and compared) as such a column keeps it.
        sqlite3_bind_double(st, i, storedNumber(v.toDouble()));
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QString text = v.toString();
        refuseTextWithNul(text);
        const QByteArray b = text.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
}

Db::Stmt* Db::prepare(const QString& sql, const Params& params)
{
    if (!db_)
        throw DbError(QStringLiteral("database not open"));
    Stmt* s = nullptr;
    auto it = cache_->map.find(sql);
    if (it != cache_->map.end()) {
        cache_->lru.splice(cache_->lru.begin(), cache_->lru, it.value());
        s = &cache_->lru.front();
        sqlite3_reset(s->st);
        sqlite3_clear_bindings(s->st);
    } else {
        sqlite3_stmt* st = nullptr;
        const QByteArray b = sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, b.constData(), int(b.size()), &st, &tail) != SQLITE_OK)
            fail(sql);
        if (!st) // empty statement text
            throw DbError(QStringLiteral("empty SQL statement"));
        if (tail && *tail) {
            // More than one statement: refuse instead of silently running only the first.
            QByteArray rest(tail);
            if (!rest.trimmed().isEmpty() && rest.trimmed() != ";") {
                sqlite3_finalize(st);
                throw DbError(QStringLiteral("several statements in one call\nSQL: ") + sql.left(500));
            }
        }
        cache_->lru.push_front(Stmt { st, sql });
        cache_->map.insert(sql, cache_->lru.begin());
        if (int(cache_->lru.size()) > Cache::kMax) {
            Stmt& old = cache_->lru.back();
            cache_->map.remove(old.sql);
            sqlite3_finalize(old.st);
            cache_->lru.pop_back();
        }
        s = &cache_->lru.front();
    }
    const int n = sqlite3_bind_parameter_count(s->st);
    if (n != int(params.size())) {
        throw DbError(QStringLiteral("statement expects %1 parameters, got %2\nSQL: %3")
                          .arg(n)
                          .arg(params.size())
                          .arg(sql.left(500)));
    }
    for (int i = 0; i < n; ++i)
        bindOne(s->st, i + 1, params[size_t(i)]);
    return s;
}

void Db::exec(const QString& sql, const Params& params)
{
    if (server_) {
        server_->run(sql, params, depth_ > 0, false);
        return;
    }
    Stmt* s = prepare(sql, params);
    if (depth_ == 0 && cache_->gate.holdsBack() && !sqlite3_stmt_readonly(s->st)) {
        cache_->gate.await();
        s = prepare(sql, params);
    }
    int rc;
    while ((rc = sqlite3_step(s->st)) == SQLITE_ROW) { }
    sqlite3_reset(s->st);
    if (rc != SQLITE_DONE)
        fail(sql);
}

void Db::execScript(const QString& sql)
{
    if (server_) {
        if (depth_ == 0)
            server_->ready();
        server_->script(serverSql(sql));
        return;
    }
    if (!db_)
        throw DbError(QStringLiteral("database not open"));
    if (depth_ == 0 && cache_->gate.holdsBack())
        cache_->gate.await();
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        QString m = QString::fromUtf8(msg ? msg : "error");
        sqlite3_free(msg);
        const int code = sqlite3_extended_errcode(db_);
        if ((code & 0xff) == SQLITE_FULL)
            throw DbError(diskFullText(path_), code);
        if ((code & 0xff) == SQLITE_BUSY)
            throw DbError(kAccountSetBusy, code);
        throw DbError(m + QStringLiteral("\nSQL: ") + sql.left(500), code);
    }
}

static QVariant columnValue(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)));
    }
}

static bool isBitDecl(sqlite3_stmt* st, int c)
{
    const char* d = sqlite3_column_decltype(st, c);
    return d && sqlite3_strnicmp(d, "bit", 3) == 0 && (d[3] == 0 || d[3] == ' ');
}

QString Db::value(const QString& sql, const Params& params)
{
    if (server_) {
        const Rows r = server_->run(sql, params, depth_ > 0, true);
        return r.empty() || r.columnCount() == 0 ? QString() : r.text(0, 0);
    }
    Stmt* s = prepare(sql, params);
    const int rc = sqlite3_step(s->st);
    QString out;
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_count(s->st) > 0)
            out = valueText(columnValue(s->st, 0), isBitDecl(s->st, 0));
    } else if (rc != SQLITE_DONE) {
        sqlite3_reset(s->st);
        fail(sql);
    }
    sqlite3_reset(s->st);
    return out;
}

Rows Db::rows(const QString& sql, const Params& params)
{
    if (server_)
        return server_->run(sql, params, depth_ > 0, true);
    Stmt* s = prepare(sql, params);
    Rows r;
    // Step first: a cached statement that SQLite re-prepares after a schema
    // change (a column added or dropped) reports its new columns only then.
    int rc = sqlite3_step(s->st);
    const int n = sqlite3_column_count(s->st);
    r.bitColumn_.resize(size_t(n));
    for (int c = 0; c < n; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(s->st, c));
        r.columns_ << name;
        if (!r.index_.contains(name.toLower()))
            r.index_.insert(name.toLower(), c);
        r.bitColumn_[size_t(c)] = isBitDecl(s->st, c);
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(s->st)) {
        std::vector<QVariant> row(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            row[size_t(c)] = columnValue(s->st, c);
        r.data_.push_back(std::move(row));
    }
    sqlite3_reset(s->st);
    if (rc != SQLITE_DONE)
        fail(sql);
    return r;
}

std::vector<Rows> Db::rowsTogether(const std::vector<std::pair<QString, Params>>& reads)
{
    if (server_ && whole_ && depth_ > 0)
        return server_->reads(reads);
    std::vector<Rows> out;
    for (const auto& [sql, params] : reads)
        out.push_back(rows(sql, params));
    return out;
}

sqlite3_stmt* Db::start(const QString& sql, const Params& params)
{
    return prepare(sql, params)->st;
}

bool Db::next(sqlite3_stmt* st, const QString& sql)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        fail(sql);
    return false;
}

void Db::stop(sqlite3_stmt* st)
{
    sqlite3_reset(st);
}

bool RowView::isNull(int col) const
{
    if (rows_)
        return rows_->raw(row_, col).isNull();
    return sqlite3_column_type(st_, col) == SQLITE_NULL;
}

double RowView::number(int col) const
{
    if (rows_)
        return rows_->raw(row_, col).toDouble();
    return sqlite3_column_double(st_, col);
}

qint64 RowView::integer(int col) const
{
    if (rows_)
        return rows_->raw(row_, col).toLongLong();
    return sqlite3_column_int64(st_, col);
}

QString RowView::text(int col) const
{
    if (rows_)
        return rows_->text(row_, col);
    return valueText(columnValue(st_, col), isBitDecl(st_, col));
}

QByteArrayView RowView::bytes(int col) const
{
    if (rows_) {
        const QVariant v = rows_->raw(row_, col);
        bytes_ = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : valueText(v).toUtf8();
        return v.isNull() ? QByteArrayView() : QByteArrayView(bytes_);
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return t ? QByteArrayView(t, sqlite3_column_bytes(st_, col)) : QByteArrayView();
}

qint64 Db::insertId() const
{
    if (server_)
        return server_->lastInsertId(depth_ > 0);
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int Db::changes() const
{
    if (server_) {
        // The count is of the last statement, which may still be on its way.
        server_->flush();
        return server_->changes;
    }
    return db_ ? sqlite3_changes(db_) : 0;
}

qint64 Db::roundTrips() const
{
    return server_ ? server_->roundTrips : 0;
}

bool Db::tableExists(const QString& table)
{
    if (server_) {
        return value(QStringLiteral("select count(*) from pg_catalog.pg_class where relkind in ('r', 'p', 'v') "
                                    "and relname = lower(?) and pg_catalog.pg_table_is_visible(oid)"),
                   { table })
            != QLatin1String("0");
    }
    return !value(
        QStringLiteral("select name from sqlite_master where type='table' and name=? collate nocase"), { table })
                .isEmpty();
}

QStringList Db::tableNames()
{
    const Rows r = rows(server_ ? QStringLiteral("select relname from pg_catalog.pg_class where relkind in ('r', 'p') "
                                                 "and relnamespace = 'public'::regnamespace order by relname")
                                : QStringLiteral("select lower(name) from sqlite_master where type='table' "
                                                 "and name not like 'sqlite%' order by lower(name)"));
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.text(i, 0);
    return out;
}

QList<QPair<QString, QString>> Db::indexNames()
{
    const Rows r = rows(server_ ? QStringLiteral("select lower(indexname), lower(tablename) from pg_catalog.pg_indexes "
                                                 "where schemaname = 'public'")
                                : QStringLiteral("select lower(name), lower(tbl_name) from sqlite_master "
                                                 "where type='index'"));
    QList<QPair<QString, QString>> out;
    for (int i = 0; i < r.size(); ++i)
        out.append({ r.text(i, 0), r.text(i, 1) });
    return out;
}

QStringList Db::columnNames(const QString& table)
{
    QStringList out;
    const Rows r = server_ ? rows(QStringLiteral("select attname from pg_catalog.pg_attribute "
                                                 "where attrelid = to_regclass(quote_ident(lower(?))) "
                                                 "and attnum > 0 and not attisdropped order by attnum"),
                       { table })
                           : rows(QStringLiteral("select name from pragma_table_info(?)"), { table });
    for (int i = 0; i < r.size(); ++i)
        out << r.text(i, 0);
    return out;
}

void Db::control(const QString& sql)
{
    exec(sql);
}

// The embedded engine's "begin immediate" takes the database's one write
// lock before anything is read, and the program's writing actions rely on
// it: a renumbering sees no other operator's save in between, and of two
// copies approving one document the second sees it approved. On a server the
// same lock is an advisory lock of the database held to the end of the
// transaction; readers are not held up. It waits as long as the embedded
// engine's busy timeout and then fails as busy.
void Db::beginWrite()
{
    if (!server_) {
        if (cache_->gate.holdsBack())
            cache_->gate.await();
        exec(QStringLiteral("begin immediate"));
        return;
    }
    // Before the first statement of an action, a connection the server
    // closed meanwhile (a restart) is made anew; inside a transaction nothing
    // is made anew, so a lost transaction fails as a whole.
    server_->ready();
    server_->begin(QStringLiteral("select pg_advisory_xact_lock(7351)"));
}

void Db::setWhole(bool on)
{
    whole_ = on;
    if (server_)
        server_->whole = on;
}

Transaction::Transaction(Db& db, Undo undo)
    : db_(db)
{
    if (db_.depth_ == 0) {
        db_.beginWrite();
    } else {
        // Named by depth: a savepoint is released before another of its depth
        // begins, and the same few statement texts stay prepared.
        savepoint_ = QStringLiteral("sp%1").arg(db_.depth_);
        if (db_.server_)
            db_.server_->savepoint(savepoint_);
        else
            db_.control(QStringLiteral("savepoint ") + savepoint_);
    }
    ++db_.depth_;
    if (undo == Undo::Whole && !db_.whole_) {
        startsWhole_ = true;
        db_.setWhole(true);
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    // Inside an outer transaction that goes on after a failure, what failed
    // here must fail here, where this guard still undoes it.
    if (startsWhole_ && !savepoint_.isEmpty() && db_.server_)
        db_.server_->flush();
    done_ = true;
    --db_.depth_;
    if (startsWhole_)
        db_.setWhole(false);
    if (db_.server_) {
        if (savepoint_.isEmpty())
            db_.server_->commit();
        else
            db_.server_->release(savepoint_);
    } else {
        db_.control(savepoint_.isEmpty() ? QStringLiteral("commit") : QStringLiteral("release ") + savepoint_);
    }
}

Transaction::~Transaction()
{
    if (done_ || !db_.isOpen())
        return;
    --db_.depth_;
    if (startsWhole_)
        db_.setWhole(false);
    try {
        if (db_.server_) {
            if (savepoint_.isEmpty())
                db_.server_->rollback();
            else
                db_.server_->rollbackTo(savepoint_);
        } else if (savepoint_.isEmpty()) {
            db_.control(QStringLiteral("rollback"));
        } else {
            db_.control(QStringLiteral("rollback to ") + savepoint_);
            db_.control(QStringLiteral("release ") + savepoint_);
        }
    } catch (...) {
        // A rollback that fails leaves SQLite to roll back on its own.
    }
}

} // namespace kav
