// Statements on a server account set: parameters bound, answers read into
// rows, transactions and savepoints, and the pipeline that sends several
// statements in one round trip.
#include "core/db/server_internal.h"
#include "core/db/server_sql.h"
#include "core/db/stored_number.h"
#include "core/db/text_params.h"
#include "core/rounding.h"

#include <algorithm>
#include <cstdlib>

namespace kav {

using namespace pgsql;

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

using Step = Db::Server::Step;

Step controlStep(const char* sql)
{
    Step s;
    s.sql = QString::fromUtf8(sql);
    s.text = QByteArray(sql);
    s.control = true;
    return s;
}

Step syncStep()
{
    Step s;
    s.sync = true;
    return s;
}

// Queued statements are sent at the latest in blocks of this many.
constexpr size_t kMostQueued = 256;

} // namespace

void Db::Server::script(const QString& sql)
{
    // What waits to be sent comes first.
    flush();
    if (!conn || lost)
        fail(nullptr, sql, false);
    if (!PQsendQuery(conn, sql.toUtf8().constData()))
        fail(nullptr, sql, false);
    Result r(answer(sql, true));
    if (failed(r.r)) {
        if (PQtransactionStatus(conn) == PQTRANS_INERROR && PQsendQuery(conn, "rollback"))
            PQclear(answer(sql, false));
        fail(r.r, sql, true);
    }
}

int Db::Server::roundTrip(std::vector<Step>& steps, bool mayHaveCommitted)
{
    const QString& shown = steps.empty() ? QString() : steps.back().sql;
    if (!conn || lost)
        fail(nullptr, shown, false);
    if (!PQenterPipelineMode(conn))
        fail(nullptr, shown, false);
    bool sent = true;
    for (Step& s : steps) {
        if (!sent)
            break;
        if (s.sync) {
            sent = PQpipelineSync(conn);
            continue;
        }
        const Bound b(s.params);
        const int n = int(s.params.size());
        if (!s.control)
            choosePrepared(s,
                QByteArray::fromRawData(
                    reinterpret_cast<const char*>(b.types.data()), qsizetype(b.types.size() * sizeof(Oid))));
        if (s.preparing)
            sent = PQsendPrepare(conn, s.name.constData(), s.text.constData(), n, b.types.data());
        if (sent && !s.name.isEmpty())
            sent = PQsendQueryPrepared(
                conn, s.name.constData(), n, b.ptrs.data(), b.lengths.data(), b.formats.data(), 0);
        else if (sent)
            sent = PQsendQueryParams(
                conn, s.text.constData(), n, b.types.data(), b.ptrs.data(), b.lengths.data(), b.formats.data(), 0);
    }
    if (sent && (steps.empty() || !steps.back().sync))
        sent = PQpipelineSync(conn);
    if (!sent) {
        lost = PQstatus(conn) == CONNECTION_BAD;
        PQexitPipelineMode(conn);
        fail(nullptr, shown, false);
    }
    ++roundTrips;
    auto next = [&] {
        if (!awaitAnswer()) {
            lost = true;
            fail(nullptr, shown, mayHaveCommitted);
        }
        return PQgetResult(conn);
    };
    // Each command answers with its result and then nothing; a sync answers
    // with its mark.
    auto read = [&](pg_result** into) {
        while (PGresult* r = next()) {
            if (!*into)
                *into = r;
            else
                PQclear(r);
        }
    };
    auto readSync = [&] {
        int empty = 0;
        for (;;) {
            PGresult* r = next();
            if (!r) {
                if (PQstatus(conn) == CONNECTION_BAD) {
                    lost = true;
                    fail(nullptr, shown, mayHaveCommitted);
                }
                // Only a sync's mark is left to come; nothing more would
                // mean the answers were miscounted.
                if (++empty > 2)
                    return;
                continue;
            }
            const bool mark = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (mark)
                return;
        }
    };
    int failedAt = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        if (s.sync) {
            readSync();
            continue;
        }
        if (s.preparing)
            read(&s.prepareResult);
        read(&s.result);
        if (PQstatus(conn) == CONNECTION_BAD) {
            lost = true;
            fail(s.outcome(), s.sql, mayHaveCommitted);
        }
        if (!s.ok() && failedAt < 0)
            failedAt = int(i);
        forgetPrepared(s);
    }
    if (steps.empty() || !steps.back().sync)
        readSync();
    PQexitPipelineMode(conn);
    return failedAt;
}

Rows Db::Server::rowsOf(const pg_result* res, const QString& sql)
{
    Rows out;
    if (PQresultStatus(res) != PGRES_TUPLES_OK)
        return out;
    const int cols = PQnfields(res);
    const int count = PQntuples(res);
    std::vector<Oid> types(size_t(cols), 0);
    out.bitColumn_.resize(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        const QString name = QString::fromUtf8(PQfname(res, c));
        out.columns_ << name;
        if (!out.index_.contains(name.toLower()))
            out.index_.insert(name.toLower(), c);
        types[size_t(c)] = PQftype(res, c);
        const Oid table = PQftable(res, c);
        if (table != InvalidOid) {
            auto bits = bitColumns.find(table);
            if (bits == bitColumns.end()) {
                // The domain is looked up each time: a restore makes it anew.
                const QByteArray t = QByteArray::number(table);
                const char* values[1] = { t.constData() };
                if (!PQsendQueryParams(conn,
                        "select attnum from pg_catalog.pg_attribute where attrelid = $1::oid "
                        "and atttypid = to_regtype('yesno') and not attisdropped",
                        1, nullptr, values, nullptr, nullptr, 0))
                    fail(nullptr, sql, false);
                Result a(answer(sql, false));
                QSet<int> set;
                if (!failed(a.r))
                    for (int i = 0; i < PQntuples(a.r); ++i)
                        set.insert(std::atoi(PQgetvalue(a.r, i, 0)));
                bits = bitColumns.insert(table, set);
            }
            out.bitColumn_[size_t(c)] = bits->contains(PQftablecol(res, c));
        }
    }
    out.data_.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c)
            row[size_t(c)] = cell(res, r, c, types[size_t(c)]);
        out.data_.push_back(std::move(row));
    }
    return out;
}

QByteArray Db::Server::translated(const QString& sql, const Params& params)
{
    auto it = texts.find(sql);
    if (it == texts.end()) {
        int n = 0;
        const QString text = serverSql(sql, &n);
        it = texts.insert(sql, { text.toUtf8(), n });
    }
    if (it->second != int(params.size())) {
        throw DbError(QStringLiteral("statement expects %1 parameters, got %2\nSQL: %3")
                          .arg(it->second)
                          .arg(params.size())
                          .arg(sql.left(500)));
    }
    // Texts go to the server as C strings: one holding a NUL would be kept
    // cut while the statement succeeds. Refused before anything is sent or
    // queued.
    for (const QVariant& v : params)
        if (v.typeId() == QMetaType::QString)
            refuseTextWithNul(v.toString());
    return it->first;
}

std::vector<Rows> Db::Server::reads(const std::vector<std::pair<QString, Params>>& statements)
{
    throwQueuedFailure();
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    const size_t first = steps.size();
    for (const auto& [sql, params] : statements) {
        Step s;
        s.sql = sql;
        s.text = translated(sql, params);
        s.params = params;
        steps.push_back(std::move(s));
    }
    const int failedAt = roundTrip(steps, false);
    if (failedAt >= 0)
        fail(steps[size_t(failedAt)].outcome(), steps[size_t(failedAt)].sql, false);
    std::vector<Rows> out;
    for (size_t i = first; i < steps.size(); ++i)
        out.push_back(rowsOf(steps[i].result, steps[i].sql));
    return out;
}

void Db::Server::throwQueuedFailure()
{
    if (!queuedFailure)
        return;
    const DbError e = *queuedFailure;
    queuedFailure.reset();
    throw e;
}

Rows Db::Server::run(const QString& sql, const Params& params, bool inTransaction, bool wantRows, bool mayReconnect)
{
    if (!inTransaction && mayReconnect)
        ready();
    if (inTransaction)
        throwQueuedFailure();
    const QByteArray text = translated(sql, params);
    // A commit, or a write on its own, may have been done when the
    // connection broke under it.
    // (Not the statements that begin or end a transaction, the commit
    // aside: they hold no work of their own.)
    const bool mayCommit = (!inTransaction && !wantRows && mayReconnect) || sql == QLatin1String("commit");
    // Found broken before it is sent, the statement certainly did nothing.
    if (!conn || lost || (mayCommit && !stillOpen()))
        fail(nullptr, sql, false);
    Step step;
    step.sql = sql;
    step.text = text;
    step.params = params;
    if (inTransaction && whole && !wantRows) {
        // Its answer is not waited for: it goes with the next statement
        // whose answer is needed, and a failure fails the transaction then.
        queued.push_back(std::move(step));
        if (queued.size() >= kMostQueued)
            flush();
        return {};
    }
    // Inside a transaction that goes on after a failed statement, a
    // savepoint around the statement undoes it alone, as the embedded engine
    // does; savepoint, statement and release make one round trip.
    const bool guarded = inTransaction && !whole;
    for (int attempt = 0;; ++attempt) {
        std::vector<Step> steps = std::move(queued);
        queued.clear();
        if (guarded)
            steps.push_back(controlStep("savepoint kav_statement"));
        const size_t at = steps.size();
        steps.push_back(std::move(step));
        if (guarded)
            steps.push_back(controlStep("release savepoint kav_statement"));
        const int failedAt = roundTrip(steps, mayCommit);
        Step& done = steps[at];
        if (failedAt < 0) {
            const char* affected = PQcmdTuples(done.result);
            changes = affected && *affected ? std::atoi(affected) : 0;
            return wantRows ? rowsOf(done.result, sql) : Rows();
        }
        const Step& bad = steps[size_t(failedAt)];
        if (size_t(failedAt) != at)
            fail(bad.outcome(), bad.sql, !inTransaction && mayCommit);
        const bool retry = attempt == 0 && !done.name.isEmpty() && isStalePlan(done.outcome());
        if (guarded) {
            if (PQstatus(conn) == CONNECTION_BAD)
                fail(done.outcome(), sql, false);
            if (PQsendQuery(conn, "rollback to savepoint kav_statement; release savepoint kav_statement"))
                PQclear(answer(sql, false));
        } else if (inTransaction) {
            fail(done.outcome(), sql, false);
        }
        if (!retry)
            fail(done.outcome(), sql, mayCommit);
        // Prepared anew with the tables as they are now.
        Step again;
        again.sql = sql;
        again.text = done.text;
        again.params = params;
        step = std::move(again);
    }
}

void Db::Server::flush()
{
    throwQueuedFailure();
    if (queued.empty())
        return;
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    const int failedAt = roundTrip(steps, false);
    if (failedAt >= 0)
        fail(steps[size_t(failedAt)].outcome(), steps[size_t(failedAt)].sql, false);
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
        if (!s->control) {
            const char* affected = PQcmdTuples(s->result);
            changes = affected && *affected ? std::atoi(affected) : 0;
            break;
        }
    }
}

void Db::Server::begin(const QString& lockSql)
{
    queued.clear();
    queuedFailure.reset();
    if (!conn || lost)
        fail(nullptr, QStringLiteral("begin"), false);
    std::vector<Step> steps;
    steps.push_back(controlStep("begin"));
    Step lock;
    lock.sql = lockSql;
    lock.text = lockSql.toUtf8();
    steps.push_back(std::move(lock));
    const int failedAt = roundTrip(steps, false);
    if (failedAt == 0)
        fail(steps[0].outcome(), steps[0].sql, false);
    if (failedAt == 1) {
        if (PQstatus(conn) != CONNECTION_BAD && PQsendQuery(conn, "rollback"))
            PQclear(answer(lockSql, false));
        fail(steps[1].outcome(), lockSql, false);
    }
}

void Db::Server::commit()
{
    const QString sql = QStringLiteral("commit");
    if (queuedFailure) {
        const DbError e = *queuedFailure;
        try {
            rollback();
        } catch (const DbError&) { }
        throw e;
    }
    // Found broken before it is sent, the commit certainly did nothing.
    if (!conn || lost || !stillOpen())
        fail(nullptr, sql, false);
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    steps.push_back(controlStep("commit"));
    const int failedAt = roundTrip(steps, true);
    if (failedAt < 0)
        return;
    const Step& bad = steps[size_t(failedAt)];
    if (size_t(failedAt) + 1 == steps.size())
        fail(bad.outcome(), sql, true);
    // Queued work failed and the commit was never run: the transaction is
    // ended without it, and nothing of it is saved.
    if (PQstatus(conn) != CONNECTION_BAD && PQsendQuery(conn, "rollback"))
        PQclear(answer(sql, false));
    fail(bad.outcome(), bad.sql, false);
}

void Db::Server::rollback()
{
    // Queued work of a transaction rolled back never needs to be done.
    queued.clear();
    queuedFailure.reset();
    std::vector<Step> steps;
    steps.push_back(controlStep("rollback"));
    const int failedAt = roundTrip(steps, false);
    if (failedAt >= 0)
        fail(steps[0].outcome(), steps[0].sql, false);
}

void Db::Server::savepoint(const QString& name)
{
    Step s = controlStep("");
    s.text = "savepoint " + name.toUtf8();
    s.sql = QString::fromUtf8(s.text);
    queued.push_back(std::move(s));
}

namespace {

bool isSavepointOf(const std::vector<Step>& queued, const QString& name)
{
    return !queued.empty() && queued.back().control && queued.back().text == "savepoint " + name.toUtf8();
}

} // namespace

void Db::Server::release(const QString& name)
{
    // A nested transaction that sent nothing needs no savepoint.
    if (isSavepointOf(queued, name)) {
        queued.pop_back();
        return;
    }
    Step s = controlStep("");
    s.text = "release " + name.toUtf8();
    s.sql = QString::fromUtf8(s.text);
    queued.push_back(std::move(s));
}

void Db::Server::rollbackTo(const QString& name)
{
    if (isSavepointOf(queued, name)) {
        queued.pop_back();
        return;
    }
    // The queued work first, up to a sync, so that a failure in it does not
    // keep the rollback from running.
    const QByteArray mark = "savepoint " + name.toUtf8();
    size_t inside = 0; // the queued steps from here on lie inside the savepoint
    for (size_t i = queued.size(); i-- > 0;) {
        if (queued[i].control && queued[i].text == mark) {
            inside = i;
            break;
        }
    }
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    if (!steps.empty())
        steps.push_back(syncStep());
    const size_t undo = steps.size();
    Step to = controlStep("");
    to.text = "rollback to " + name.toUtf8();
    to.sql = QString::fromUtf8(to.text);
    steps.push_back(std::move(to));
    Step rel = controlStep("");
    rel.text = "release " + name.toUtf8();
    rel.sql = QString::fromUtf8(rel.text);
    steps.push_back(std::move(rel));
    if (roundTrip(steps, false) < 0)
        return;
    // A failure inside the savepoint is undone with it; one before it stays
    // the transaction's failure, thrown by its next statement.
    const Step* before = nullptr;
    const Step* undoing = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].ok())
            continue;
        if (i < inside && !before)
            before = &steps[i];
        if (i >= undo && !undoing)
            undoing = &steps[i];
    }
    const Step* bad = before ? before : undoing;
    if (!bad)
        return;
    try {
        fail(bad->outcome(), bad->sql, false);
    } catch (const DbError& e) {
        if (!undoing && !queuedFailure)
            queuedFailure = e;
        if (undoing)
            throw;
    }
}

qint64 Db::Server::lastInsertId(bool inTransaction)
{
    // Queued work fails on its own account, not as a missing id.
    if (inTransaction)
        flush();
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
