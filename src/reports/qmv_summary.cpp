#include "reports/qmv_summary.h"

#include "core/db/db.h"
#include "core/db/read_transaction.h"
#include "core/session.h"
#include "core/system_settings.h"

#include <QHash>

#include <algorithm>

#include <cmath>
#include <vector>

namespace kav {

namespace {

const QString kPseudoGoods = QStringLiteral("00000000");

// Which ledger rows a summary statement takes.
struct KindCond {
    QStringList kinds;
    int sign = 0; // 0 any quantity, 1 gl_sl>0, -1 gl_sl<0
};

enum class Pseudo { Only, Excluded, Included }; // the discount goods 00000000
enum class Mode { Both, Price, Cost };

// One statement of the summary: its rows, and what it adds to which columns.
struct Statement {
    Mode mode;
    std::vector<KindCond> rows;
    Pseudo pseudo;
    std::vector<std::pair<QString, QString>> adds; // scratch column, expression over the row
};

const QStringList kInKinds = { "cj", "lt", "sc", "jg", "ws", "by", "hh" };
const QStringList kOutKinds = { "ct", "ly", "st", "pl", "wp", "bs", "wt", "dh", "bf", "jh" };
const QStringList kMoveKinds = { "db", "cf", "kb" };

// The expressions read the sums of one kind and sign of quantity of a goods
// item and warehouse: sl, je, zcb and their sums of absolute values asl, aje,
// azcb. Sales and sales returns are valued at their document amount in price mode
// and at their cost in cost mode; every other kind at its amount. Stocktake
// and opening rows count as incoming with their sign. Kinds not named here
// (bh, ...) count nowhere.
const std::vector<Statement>& statements()
{
    static const std::vector<Statement> v = {
        // The discount rows of receipts and payments (goods 00000000).
        { Mode::Both, { { { "cj" } } }, Pseudo::Only, { { "hz_rkzje", "je" }, { "hz_glkczje", "je" } } },
        { Mode::Both, { { { "xs" } } }, Pseudo::Only, { { "hz_ckzje", "je" }, { "hz_glkczje", "aje" } } },

        { Mode::Price, { { kInKinds + QStringList { "xt" } }, { kMoveKinds, 1 }, { { "xs" }, -1 } }, Pseudo::Excluded,
            { { "hz_rksl", "asl" }, { "hz_rkzje", "aje" } } },
        { Mode::Cost, { { kInKinds }, { kMoveKinds, 1 } }, Pseudo::Excluded,
            { { "hz_rksl", "asl" }, { "hz_rkzje", "aje" } } },
        { Mode::Cost, { { { "xt" } }, { { "xs" }, -1 } }, Pseudo::Included,
            { { "hz_rksl", "asl" }, { "hz_rkzje", "azcb" } } },
        { Mode::Both, { { { "pd", "qc" } } }, Pseudo::Included, { { "hz_rksl", "sl" }, { "hz_rkzje", "je" } } },
        { Mode::Price, { { kOutKinds }, { { "xs" }, 1 }, { kMoveKinds, -1 } }, Pseudo::Included,
            { { "hz_cksl", "asl" }, { "hz_ckzje", "aje" } } },
        { Mode::Cost, { { kOutKinds }, { kMoveKinds, -1 } }, Pseudo::Included,
            { { "hz_cksl", "asl" }, { "hz_ckzje", "aje" } } },
        { Mode::Cost, { { { "xs" }, 1 } }, Pseudo::Included, { { "hz_cksl", "asl" }, { "hz_ckzje", "azcb" } } },
    };
    return v;
}

QString condition(const Statement& st)
{
    QStringList any;
    for (const KindCond& k : st.rows) {
        QStringList quoted;
        for (const QString& kind : k.kinds)
            quoted << QLatin1Char('\'') + kind + QLatin1Char('\'');
        QString c = QStringLiteral("f in (%1)").arg(quoted.join(QLatin1Char(',')));
        if (k.sign > 0)
            c += QStringLiteral(" and s>0");
        else if (k.sign < 0)
            c += QStringLiteral(" and s<0");
        any << QLatin1Char('(') + c + QLatin1Char(')');
    }
    QString c = QLatin1Char('(') + any.join(QStringLiteral(" or ")) + QLatin1Char(')');
    if (st.pseudo == Pseudo::Only)
        c += QStringLiteral(" and g_sn='%1'").arg(kPseudoGoods);
    else if (st.pseudo == Pseudo::Excluded)
        c += QStringLiteral(" and g_sn<>'%1'").arg(kPseudoGoods);
    return c;
}

// sum(...) of one scratch column over every statement of the mode that adds to it.
QString columnSum(const QString& column, bool costMode)
{
    QStringList parts;
    for (const Statement& st : statements()) {
        if (st.mode == (costMode ? Mode::Price : Mode::Cost))
            continue;
        for (const auto& [col, expr] : st.adds)
            if (col == column)
                parts << QStringLiteral("case when %1 then %2 else 0 end").arg(condition(st), expr);
    }
    return parts.isEmpty() ? QStringLiteral("0")
                           : QStringLiteral("sum(") + parts.join(QLatin1Char('+')) + QLatin1Char(')');
}

const QStringList kLedgerKeyFields = { "a.g_sn", "a.g_jm", "a.g_name", "a.gg_name" };

QStringList fieldsOf(const QString& alias)
{
    QStringList f;
    for (const QString& k : kLedgerKeyFields)
        f << alias + k.mid(1);
    return f;
}

} // namespace

bool QmvSummary::showsDifference(const Session& session, bool costMode)
{
    return costMode && session.settings.cs_cs023();
}

namespace {

// Settings of the server for one summary, ending with its transaction. One
// pass over a year of rows: sums held in memory rather than spilled to disk,
// and no compiling of expressions that run once. The period's rows are
// summed by several server processes, and the server, which guesses several
// times the groups there are, thinks the handing over of the partial sums
// dearer than it is: that cost is lowered.
void setSummarySettings(Db& db)
{
    static constexpr std::pair<const char*, const char*> kValues[] = { { "work_mem", "'64MB'" }, { "jit", "off" },
        { "max_parallel_workers_per_gather", "4" }, { "parallel_tuple_cost", "0.01" } };
    if (!db.isServer())
        return;
    for (const auto& [name, value] : kValues)
        db.exec(QStringLiteral("set local %1=%2").arg(QString::fromUtf8(name), QString::fromUtf8(value)));
}

// The summary's scratch rows: a table of the connection, which other PCs
// neither see nor wait for, written inside the summary's read transaction.
const QString kScratch = QStringLiteral("qmvhz_rows");

} // namespace

SqlQuery QmvSummary::run(const QmvFilter& filter, bool periodOnly, bool costMode)
{
    Db& db = s_.db();
    // Every figure from one snapshot of the ledger, so that each row adds
    // up (the stock before, plus what came in, less what went out, is the
    // stock at the end) while other PCs post back-dated documents: statements
    // each seeing the ledger at another moment mixed movements and balances
    // of different moments. A read transaction, not the write lock: a
    // summary, which can read a year of ledger rows, never holds up another
    // PC's posting. Its sums and scratch rows go to tables of this
    // connection.
    ReadTransaction snapshot(db);
    setSummarySettings(db);
    db.exec(QStringLiteral("create temp table if not exists %1 (g_sn varchar (32) collate nocase,"
                           "ck_sn varchar (8) collate nocase,hz_kc real,hz_kczje real,hz_rksl real,hz_rkzje real,"
                           "hz_cksl real,hz_ckzje real,hz_glkc real,hz_glkczje real)")
                .arg(kScratch));
    db.exec(QStringLiteral("delete from %1").arg(kScratch));
    const SqlQuery moves = writeMovements(filter, costMode);
    writeBalances(filter, periodOnly, moves);
    snapshot.commit();
    return finalRead(filter, costMode);
}

namespace {

// The sums of one goods item, warehouse, kind and sign of quantity.
struct MoveSums {
    QVariant goods, warehouse; // as stored (NULL stays NULL)
    QString kind; // lower case
    int sign = 0;
    double sl = 0, asl = 0, je = 0, aje = 0, zcb = 0, azcb = 0;
};

QVariant storedText(const RowView& r, int col)
{
    return r.isNull(col) ? QVariant() : QVariant(r.text(col));
}

} // namespace

SqlQuery QmvSummary::writeMovements(const QmvFilter& filter, bool costMode)
{
    Db& db = s_.db();
    // Every incoming and outgoing column at once from the sums of `sums`
    // (rows of g_sn, ck_sn, f, s, sl, asl, je, aje, zcb, azcb).
    auto perCard = [&](const QString& sums) {
        return QStringLiteral("select g_sn,ck_sn,%1 as rksl,%2 as rkzje,%3 as cksl,%4 as ckzje,%5 as glkczje "
                              "from %6 group by g_sn,ck_sn")
            .arg(columnSum(QStringLiteral("hz_rksl"), costMode), columnSum(QStringLiteral("hz_rkzje"), costMode),
                columnSum(QStringLiteral("hz_cksl"), costMode), columnSum(QStringLiteral("hz_ckzje"), costMode),
                columnSum(QStringLiteral("hz_glkczje"), costMode), sums);
    };
    auto fill = [&](const QString& sums, const Params& params) {
        db.exec(QStringLiteral("insert into %1 (g_sn,ck_sn,hz_kc,hz_kczje,hz_rksl,hz_rkzje,hz_cksl,hz_ckzje,"
                               "hz_glkc,hz_glkczje) select g_sn,ck_sn,0,0,rksl,rkzje,cksl,ckzje,0,glkczje "
                               "from (%2) c")
                    .arg(kScratch, perCard(sums)),
            params);
    };
    if (db.isServer()) {
        // On a server the period's rows are summed where they lie: none of
        // them travels to the PC, and the server groups them by hashing,
        // without a sort. (A NULL amount counts as 0, as it does below.)
        // The sums are kept in a temporary table made from the grouping
        // statement ("select ... into", whose text columns stay text),
        // because the server shares such a statement among several
        // processes, each summing its part of the ledger, which it never does
        // for a statement that inserts (the settings for it are made by run).
        // The codes and kinds are grouped as stored, as plain text: the
        // case-blind columns compare through a lower-cased copy of each
        // value, which over a year's rows costs more than the summing
        // itself. The warehouses in scope are picked from the sums, which
        // depend on the warehouse alone, rather than row by row, and the
        // few sums are then grouped case-blind again by the statement that
        // fills the scratch rows, as the columns compare. Within one sign of
        // quantity the sum of the absolute quantities is that of the sum.
        const QString sign = QStringLiteral("case when a.gl_sl>0 then 1 when a.gl_sl<0 then -1 else 0 end");
        db.exec(QStringLiteral("drop table if exists pg_temp.qmvhz_sums"));
        SqlQuery sums;
        sums.sql = QStringLiteral("select cast(a.g_sn as text) as g,cast(a.ck_sn as text) as w,"
                                  "cast(a.gl_flag as text) as f,%1 as s,coalesce(sum(a.gl_sl),0) as sl,"
                                  "coalesce(sum(a.gl_je),0) as je,coalesce(sum(abs(a.gl_je)),0) as aje,"
                                  "coalesce(sum(a.gl_zcb),0) as zcb,coalesce(sum(abs(a.gl_zcb)),0) as azcb "
                                  "into temp qmvhz_sums from qmv_goodslist a where a.gl_kdrq>=? and a.gl_kdrq<=?")
                       .arg(sign);
        sums.params = { filter.period.fromText(), filter.period.toText() };
        addSearch(sums, kLedgerKeyFields, cleanSearchKey(filter.key), filter.exact);
        sums.sql += QStringLiteral(" group by 1,2,3,4");
        db.exec(sums.sql, sums.params);
        SqlQuery moves;
        moves.sql = QStringLiteral("select * from (select cast(g as citext) as g_sn,cast(w as citext) as ck_sn,"
                                   "lower(f) as f,s,sl,abs(sl) as asl,je,aje,zcb,azcb from qmvhz_sums) a where 1=1");
        addWarehouseScope(moves, s_, QStringLiteral("a"), filter.warehouse);
        // Written with the balances, by one statement.
        moves.sql = perCard(QLatin1Char('(') + moves.sql + QStringLiteral(") m"));
        return moves;
    }
    // The period's rows are first summed per goods item, warehouse, kind (its
    // letters' case aside) and sign of quantity; the statements then pick
    // their sums from these few rows, so each ledger row is read once and no
    // condition is evaluated per row. The first summing is done here in one
    // pass over the date index with a hash table: grouped by the database, a
    // year's rows would first be sorted, which costs several times the pass.
    db.exec(QStringLiteral("create temp table if not exists qmvhz_moves (g_sn text collate nocase,"
                           "ck_sn text collate nocase,f text,s integer,sl real,asl real,je real,aje real,"
                           "zcb real,azcb real)"));
    db.exec(QStringLiteral("delete from qmvhz_moves"));

    SqlQuery rows;
    rows.sql = QStringLiteral("select a.g_sn,a.ck_sn,a.gl_flag,a.gl_sl,a.gl_je,a.gl_zcb from qmv_goodslist a "
                              "where a.gl_kdrq>=? and a.gl_kdrq<=?");
    rows.params = { filter.period.fromText(), filter.period.toText() };
    addWarehouseScope(rows, s_, QStringLiteral("a"), filter.warehouse);
    addSearch(rows, kLedgerKeyFields, cleanSearchKey(filter.key), filter.exact);
    QHash<QByteArray, qsizetype> index;
    std::vector<MoveSums> sums;
    std::vector<char> key;
    db.each(rows.sql, rows.params, [&](const RowView& r) {
        const double sl = r.number(3), je = r.number(4), zcb = r.number(5);
        const int sign = (sl > 0) - (sl < 0);
        // Codes are grouped as stored; the statement below groups them again
        // without letter case, as the columns compare. The key is built in
        // place, without a text per row.
        key.clear();
        for (int c : { 0, 1 }) {
            const QByteArrayView code = r.bytes(c);
            if (code.isEmpty() && r.isNull(c))
                key.push_back('\x01');
            key.insert(key.end(), code.begin(), code.end());
            key.push_back('\x1f');
        }
        for (char ch : r.bytes(2))
            key.push_back(ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch);
        key.push_back('\x1f');
        key.push_back(char('1' + sign));
        const QByteArray k = QByteArray::fromRawData(key.data(), qsizetype(key.size()));
        auto it = index.constFind(k);
        if (it == index.constEnd()) {
            it = index.insert(QByteArray(key.data(), qsizetype(key.size())), qsizetype(sums.size()));
            sums.push_back({ storedText(r, 0), storedText(r, 1), r.text(2).toLower(), sign });
        }
        MoveSums& m = sums[size_t(*it)];
        m.sl += sl;
        m.asl += std::abs(sl);
        m.je += je;
        m.aje += std::abs(je);
        m.zcb += zcb;
        m.azcb += std::abs(zcb);
    });
    // Blocks of rows per statement: a year holds tens of thousands of these
    // sums.
    constexpr size_t kBlock = 400;
    for (size_t first = 0; first < sums.size(); first += kBlock) {
        const size_t n = std::min(kBlock, sums.size() - first);
        QString sql = QStringLiteral("insert into qmvhz_moves (g_sn,ck_sn,f,s,sl,asl,je,aje,zcb,azcb) values ");
        Params p;
        p.reserve(n * 10);
        for (size_t i = 0; i < n; ++i) {
            const MoveSums& m = sums[first + i];
            sql += i ? QStringLiteral(",(?,?,?,?,?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?,?,?,?,?)");
            p.insert(p.end(), { m.goods, m.warehouse, m.kind, m.sign, m.sl, m.asl, m.je, m.aje, m.zcb, m.azcb });
        }
        db.exec(sql, p);
    }

    fill(QStringLiteral("qmvhz_moves"), {});
    db.exec(QStringLiteral("delete from qmvhz_moves"));
    return {};
}

void QmvSummary::writeBalances(const QmvFilter& filter, bool periodOnly, const SqlQuery& moves)
{
    const QString key = cleanSearchKey(filter.key);
    const bool server = s_.db().isServer();
    // The last row of a goods item and warehouse within a bound: the greatest
    // date text, and of rows with that text the greatest id. Here its id; on
    // a server its figures, looked up per goods item and warehouse (a lateral
    // join): given the ids, the server's planner joins them to two walks over
    // the whole ledger instead.
    auto lastRow = [&](SqlQuery& q, const QString& bound, bool fromStart) {
        q.sql += (server ? QStringLiteral("(select x.gl_kc,x.gl_kczje") : QStringLiteral("(select x.id"))
            + QStringLiteral(" from qmv_goodslist x where x.g_sn=p.g_sn and x.ck_sn=p.ck_sn and x.gl_kdrq") + bound
            + QStringLiteral("?");
        q.params.push_back(bound == QLatin1String("<") ? filter.period.fromText() : filter.period.toText());
        if (fromStart) {
            q.sql += QStringLiteral(" and x.gl_kdrq>=?");
            q.params.push_back(filter.period.fromText());
        }
        addSearch(q, fieldsOf(QStringLiteral("x")), key, filter.exact);
        q.sql += QStringLiteral(" order by x.gl_kdrq desc,x.id desc limit 1)");
    };
    // Every goods item and warehouse in scope.
    auto pairs = [&](SqlQuery& q) {
        q.sql += QStringLiteral("(select distinct g.g_sn as g_sn,w.ck_sn as ck_sn from qmv_goods g,qmv_ckxx w "
                                "where g.g_sn<>'%1'")
                     .arg(kPseudoGoods);
        if (reportsBindWarehouses(s_)) {
            q.sql += QStringLiteral(" and w.ck_asn like ?");
            q.params.push_back(QStringLiteral("%") + s_.login.a_sn + QStringLiteral("%"));
        }
        if (filter.warehouse != QLatin1String("-1") && !filter.warehouse.isEmpty()) {
            q.sql += QStringLiteral(" and w.ck_sn=?");
            q.params.push_back(filter.warehouse);
        }
        // Goods the final read leaves out need no balances.
        addSearch(q, fieldsOf(QStringLiteral("g")), key, filter.exact);
        addCategory(q, QStringLiteral("g.gc_sn"), filter.category);
        q.sql += QStringLiteral(") p");
    };

    SqlQuery q;
    if (server) {
        q.sql = QStringLiteral("insert into %1 (g_sn,ck_sn,hz_kc,hz_kczje,hz_rksl,hz_rkzje,hz_cksl,hz_ckzje,"
                               "hz_glkc,hz_glkczje) ")
                    .arg(kScratch);
        // A goods item and warehouse gets one scratch row for its balances
        // and its movements: each row written costs the server more than
        // finding the balances of one, so half the rows save much of the
        // writing. Rows of either side without the other are written as
        // they are; a balance stays as found (NULL too) where no movement
        // was added to it.
        q.sql += QStringLiteral("select coalesce(b.g_sn,m.g_sn),coalesce(b.ck_sn,m.ck_sn),coalesce(b.kc,0),"
                                "coalesce(b.kczje,0),coalesce(m.rksl,0),coalesce(m.rkzje,0),coalesce(m.cksl,0),"
                                "coalesce(m.ckzje,0),case when m.held is null then b.glkc else coalesce(b.glkc,0) end,"
                                "case when m.held is null then b.glkczje when b.held is null then m.glkczje "
                                "else coalesce(b.glkczje,0)+m.glkczje end from (select 1 as held,p.g_sn as g_sn,"
                                "p.ck_sn as ck_sn,coalesce(o.gl_kc,0) as kc,coalesce(o.gl_kczje,0) as kczje,"
                                "c.gl_kc as glkc,c.gl_kczje as glkczje from ");
        pairs(q);
        q.sql += QStringLiteral(" cross join lateral ");
        lastRow(q, QStringLiteral("<="), periodOnly);
        q.sql += QStringLiteral(" c left join lateral ");
        lastRow(q, QStringLiteral("<"), false);
        q.sql += QStringLiteral(" o on true) b full join (select 1 as held,s.* from (") + moves.sql
            + QStringLiteral(") s) m on m.g_sn=b.g_sn and m.ck_sn=b.ck_sn");
        q.params.insert(q.params.end(), moves.params.begin(), moves.params.end());
        s_.db().exec(q.sql, q.params);
        s_.db().exec(QStringLiteral("drop table pg_temp.qmvhz_sums"));
        return;
    }
    // The balances are found into a table of this connection first: found
    // by the statement that writes the scratch rows, the account set's write
    // lock would be held while the ledger is searched.
    Db& db = s_.db();
    db.exec(QStringLiteral("create temp table if not exists qmvhz_balances (g_sn text collate nocase,"
                           "ck_sn text collate nocase,hz_kc real,hz_kczje real,hz_glkc real,hz_glkczje real)"));
    db.exec(QStringLiteral("delete from qmvhz_balances"));
    q.sql = QStringLiteral("insert into qmvhz_balances (g_sn,ck_sn,hz_kc,hz_kczje,hz_glkc,hz_glkczje) "
                           "select r.g_sn,r.ck_sn,ifnull(o.gl_kc,0),ifnull(o.gl_kczje,0),c.gl_kc,c.gl_kczje "
                           "from (select p.g_sn as g_sn,p.ck_sn as ck_sn,");
    lastRow(q, QStringLiteral("<="), periodOnly);
    q.sql += QStringLiteral(" as cid,");
    lastRow(q, QStringLiteral("<"), false);
    q.sql += QStringLiteral(" as oid from ");
    pairs(q);
    q.sql += QStringLiteral(") r join qmv_goodslist c on c.id=r.cid left join qmv_goodslist o on o.id=r.oid");
    db.exec(q.sql, q.params);
    db.exec(QStringLiteral("insert into %1 (g_sn,ck_sn,hz_kc,hz_kczje,hz_rksl,hz_rkzje,hz_cksl,hz_ckzje,hz_glkc,"
                           "hz_glkczje) select g_sn,ck_sn,hz_kc,hz_kczje,0,0,0,0,hz_glkc,hz_glkczje "
                           "from qmvhz_balances")
                .arg(kScratch));
    db.exec(QStringLiteral("delete from qmvhz_balances"));
}

SqlQuery QmvSummary::finalRead(const QmvFilter& filter, bool costMode) const
{
    SqlQuery q;
    q.sql = QStringLiteral(
        "select h.g_sn as g_sn,b.g_name as g_name,b.dw_name as dw_name,b.gg_name as gg_name,"
        "b.color_name as color_name,c.gc_name as gc_name,b.g_sccs as g_sccs,h.gl_kc as gl_kc,h.gl_kczje as gl_kczje,"
        "h.rksl as rksl,h.rkzje as rkzje,h.cksl as cksl,h.ckzje as ckzje,h.glkc as glkc,h.glkczje as glkczje");
    if (costMode)
        q.sql += QStringLiteral(",h.gl_kc+h.rksl-h.cksl-h.glkc as cesl,h.gl_kczje+h.rkzje-h.ckzje-h.glkczje as ceje");
    q.sql += QStringLiteral(
        " from (select g_sn,sum(hz_kc) as gl_kc,sum(hz_kczje) as gl_kczje,sum(hz_rksl) as rksl,"
        "sum(hz_rkzje) as rkzje,sum(hz_cksl) as cksl,sum(hz_ckzje) as ckzje,sum(hz_glkc) as glkc,"
        "sum(hz_glkczje) as glkczje from %1 group by g_sn) h,qmv_goods b,qmv_goodsclass c "
        "where b.g_sn=h.g_sn and c.gc_sn=b.gc_sn");
    q.sql = q.sql.arg(kScratch);
    addSearch(q, fieldsOf(QStringLiteral("b")), cleanSearchKey(filter.key), filter.exact);
    addCategory(q, QStringLiteral("b.gc_sn"), filter.category);
    q.sql += QStringLiteral(" order by b.g_sn");
    return q;
}

} // namespace kav
