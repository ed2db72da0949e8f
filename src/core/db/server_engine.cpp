#include "core/db/server_engine.h"

#include "core/db/server_functions.h"
#include "core/db/server_sql.h"
#include "core/db/stored_number.h"
#include "core/rounding.h"

#include <libpq-fe.h>

#include <QUrl>
#include <QUrlQuery>

#include <cstdlib>

namespace kav {

namespace {

// Type ids of the server's built-in types the results carry.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
};

QString databaseOf(const QString& location)
{
    QString path = QUrl(location).path();
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// Error states that mean another connection held what we waited for: the
// same meaning as a busy embedded database, so handlers need no second rule.
bool isBusyState(const QByteArray& state)
{
    return state == "55P03" || state == "40P01" || state == "40001";
}

bool isMissingState(const QByteArray& state)
{
    return state == "42P01" || state == "42703";
}

[[noreturn]] void throwResult(const PGresult* res, pg_conn* conn, const QString& sql)
{
    const QByteArray state = res ? QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QByteArray();
    QString msg = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn)).trimmed();
    if (msg.isEmpty())
        msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    int code = 1;
    if (isBusyState(state)) {
        msg = QStringLiteral("database is locked (%1)").arg(msg);
        code = 5; // the embedded engine's busy code
    } else if (isMissingState(state)) {
        code = kServerMissingObject;
    }
    if (!sql.isEmpty())
        msg += QStringLiteral("\nSQL: ") + sql.left(500);
    throw DbError(msg, code);
}

bool failed(const PGresult* res)
{
    const ExecStatusType s = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK;
}

struct Result {
    PGresult* r = nullptr;
    Result() = default;
    explicit Result(PGresult* p)
        : r(p)
    { }
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result(Result&& o) noexcept
        : r(o.r)
    {
        o.r = nullptr;
    }
    Result& operator=(Result&& o) noexcept
    {
        std::swap(r, o.r);
        return *this;
    }
};

// Parameters as the server's text form; byte arrays go as binary. Numbers
// computed by the program go as doubles, so that arithmetic on two
// parameters is well defined; every other value goes untyped and takes the
// type of what it meets (a text compared with a number column, a whole
// number with a text column), as the embedded engine's affinities do.
struct Bound {
    std::vector<QByteArray> values;
    std::vector<const char*> ptrs;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    explicit Bound(const Params& params)
    {
        const size_t n = params.size();
        values.resize(n);
        ptrs.resize(n);
        lengths.resize(n);
        formats.resize(n);
        types.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = params[i];
            formats[i] = 0;
            types[i] = 0;
            if (!v.isValid() || v.isNull()) {
                ptrs[i] = nullptr;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                values[i] = v.toBool() ? "1" : "0";
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                values[i] = QByteArray::number(v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // As the embedded engine binds them: the value a numeric(28,8) column keeps.
                values[i] = numberText(storedNumber(v.toDouble())).toUtf8();
                types[i] = kFloat8;
                break;
            case QMetaType::QByteArray:
                values[i] = v.toByteArray();
                formats[i] = 1;
                break;
            default:
                values[i] = v.toString().toUtf8();
            }
            ptrs[i] = values[i].constData();
            lengths[i] = int(values[i].size());
        }
    }
};

QVariant cell(const PGresult* res, int row, int col, Oid type)
{
    if (PQgetisnull(res, row, col))
        return QVariant();
    const char* v = PQgetvalue(res, row, col);
    const int len = PQgetlength(res, row, col);
    switch (type) {
    case kInt8:
    case kInt2:
    case kInt4:
    case kOid:
        return QVariant(qlonglong(std::strtoll(v, nullptr, 10)));
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(QByteArray(v, len).toDouble());
    case kBool:
        return QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case kBytea: {
        size_t n = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        QByteArray out(reinterpret_cast<const char*>(b), qsizetype(n));
        PQfreemem(b);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(v, len));
    }
}

} // namespace

QString serverDatabaseName(const QString& location)
{
    return databaseOf(location);
}

std::unique_ptr<Db::Server> Db::Server::connect(const QString& location)
{
    const QString name = databaseOf(location);
    const QUrl url(location);
    if (!url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password")))
        throw DbError(QStringLiteral("Cannot open database %1: a password must not stand in the location; "
                                     "give it in PGPASSWORD or the password file")
                          .arg(name));
    auto s = std::make_unique<Server>();
    s->conn = PQconnectdb(location.toUtf8().constData());
    if (!s->conn || PQstatus(s->conn) != CONNECTION_OK) {
        const QString why
            = s->conn ? QString::fromUtf8(PQerrorMessage(s->conn)).trimmed() : QStringLiteral("out of memory");
        throw DbError(QStringLiteral("Cannot open database %1: %2").arg(name, why));
    }
    PQsetClientEncoding(s->conn, "UTF8");
    // The program's own functions come before the server's of the same name;
    // a write waits as long for a lock as the embedded engine waits when busy.
    s->script(QStringLiteral("set search_path = public, pg_catalog; set lock_timeout = '5s'; "
                             "set client_min_messages = warning; set extra_float_digits = 1"));
    Result v(PQexec(s->conn,
        "select case when to_regprocedure('kav_functions_version()') is null then 0 "
        "else kav_functions_version() end"));
    const int version = failed(v.r) ? 0 : std::atoi(PQgetvalue(v.r, 0, 0));
    if (version < kServerFunctionsVersion) {
        // Two copies opening a new server set at once make the functions once.
        s->script(QStringLiteral("begin; select pg_advisory_xact_lock(73510001); ") + serverFunctionsScript()
            + QStringLiteral("; commit"));
    }
    return s;
}

Db::Server::~Server()
{
    if (conn)
        PQfinish(conn);
}

void Db::Server::script(const QString& sql)
{
    Result r(PQexec(conn, sql.toUtf8().constData()));
    if (failed(r.r)) {
        if (PQtransactionStatus(conn) == PQTRANS_INERROR)
            Result(PQexec(conn, "rollback"));
        throwResult(r.r, conn, sql);
    }
}

Rows Db::Server::run(const QString& sql, const Params& params, bool inTransaction, bool wantRows)
{
    auto it = texts.find(sql);
    if (it == texts.end()) {
        int n = 0;
        const QString text = serverSql(sql, &n);
        it = texts.insert(sql, { text, n });
    }
    const QByteArray text = it->first.toUtf8();
    const int expected = it->second;
    if (expected != int(params.size())) {
        throw DbError(QStringLiteral("statement expects %1 parameters, got %2\nSQL: %3")
                          .arg(expected)
                          .arg(params.size())
                          .arg(sql.left(500)));
    }
    const Bound b(params);
    const int n = int(params.size());
    Result res;
    if (!inTransaction) {
        res = Result(PQexecParams(
            conn, text.constData(), n, b.types.data(), b.ptrs.data(), b.lengths.data(), b.formats.data(), 0));
        if (failed(res.r))
            throwResult(res.r, conn, sql);
    } else {
        // One round trip: savepoint, statement, release. A failure leaves the
        // transaction as it was before the statement.
        static const char* const kMark = "savepoint kav_statement";
        static const char* const kRelease = "release savepoint kav_statement";
        if (!PQenterPipelineMode(conn))
            throwResult(nullptr, conn, sql);
        PQsendQueryParams(conn, kMark, 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryParams(
            conn, text.constData(), n, b.types.data(), b.ptrs.data(), b.lengths.data(), b.formats.data(), 0);
        PQsendQueryParams(conn, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn);
        Result results[3];
        for (int k = 0; k < 3; ++k) {
            while (PGresult* r = PQgetResult(conn)) {
                if (!results[k].r)
                    results[k] = Result(r);
                else
                    PQclear(r);
            }
        }
        for (;;) {
            PGresult* r = PQgetResult(conn);
            if (!r)
                break;
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
        PQexitPipelineMode(conn);
        if (failed(results[0].r))
            throwResult(results[0].r, conn, sql);
        if (failed(results[1].r)) {
            Result undo(PQexec(conn, "rollback to savepoint kav_statement; release savepoint kav_statement"));
            throwResult(results[1].r, conn, sql);
        }
        if (failed(results[2].r))
            throwResult(results[2].r, conn, sql);
        res = std::move(results[1]);
    }
    const char* affected = PQcmdTuples(res.r);
    changes = affected && *affected ? std::atoi(affected) : 0;
    Rows out;
    if (!wantRows || PQresultStatus(res.r) != PGRES_TUPLES_OK)
        return out;
    const int cols = PQnfields(res.r);
    const int count = PQntuples(res.r);
    std::vector<Oid> types(size_t(cols), 0);
    out.bitColumn_.resize(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        const QString name = QString::fromUtf8(PQfname(res.r, c));
        out.columns_ << name;
        if (!out.index_.contains(name.toLower()))
            out.index_.insert(name.toLower(), c);
        types[size_t(c)] = PQftype(res.r, c);
        const Oid table = PQftable(res.r, c);
        if (table != InvalidOid) {
            auto bits = bitColumns.find(table);
            if (bits == bitColumns.end()) {
                // The domain is looked up each time: a restore makes it anew.
                const QByteArray t = QByteArray::number(table);
                const char* values[1] = { t.constData() };
                Result a(PQexecParams(conn,
                    "select attnum from pg_catalog.pg_attribute where attrelid = $1::oid "
                    "and atttypid = to_regtype('yesno') and not attisdropped",
                    1, nullptr, values, nullptr, nullptr, 0));
                QSet<int> set;
                if (!failed(a.r))
                    for (int i = 0; i < PQntuples(a.r); ++i)
                        set.insert(std::atoi(PQgetvalue(a.r, i, 0)));
                bits = bitColumns.insert(table, set);
            }
            out.bitColumn_[size_t(c)] = bits->contains(PQftablecol(res.r, c));
        }
    }
    out.data_.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c)
            row[size_t(c)] = cell(res.r, r, c, types[size_t(c)]);
        out.data_.push_back(std::move(row));
    }
    return out;
}

qint64 Db::Server::lastInsertId(bool inTransaction)
{
    const int kept = changes;
    qint64 id = 0;
    try {
        const Rows r = run(QStringLiteral("select lastval()"), {}, inTransaction, true);
        id = r.empty() ? 0 : r.raw(0, 0).toLongLong();
    } catch (const DbError&) { }
    changes = kept;
    return id;
}

} // namespace kav
