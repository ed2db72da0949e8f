/*
 * Builds the account sets the benchmarks run on, either a file in a temporary folder or a
 * PostgreSQL database emptied first. A History opens such a set, puts settings and login into its
 * session, then fills it in one transaction: master data, ledger, party and cash rows, and last
 * the replays that work out the running figures inserted as zero. The generated rows follow from
 * their row numbers, so two sets of the same size start from the same rows.
 */
#include "bench_history.h"

#include "core/db/db.h"
#include "core/schema/schema_ops.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/stock_ledger.h"

#include <QDir>

#include <cstdlib>

namespace kavbench {

qint64 historyRows()
{
    const char* env = std::getenv("KAV_BENCH_ROWS");
    if (!env)
        env = std::getenv("KAV_BENCH_APPROVAL_ROWS");
    // atoll returns 0 for text it cannot read, so such text, zero and negative numbers all give
    // the default. A KAV_BENCH_ROWS that is set but empty also ends there, without a look at the
    // second variable.
    const qint64 n = env ? std::atoll(env) : 0;
    return n > 0 ? n : 1000000;
}

QString goodsCode(int g)
{
    return QString::number(10000001 + g);
}

void openBenchAccountSet(kav::Session& session, const QString& fileName)
{
    const QString server = qEnvironmentVariable("KAV_BENCH_SERVER");
    if (server.isEmpty()) {
        kav::makeAccountSetFile(session.dm().dataFile(fileName), kav::MissingDefinitions::SkipMissing);
        session.dm().connectDb(fileName);
        return;
    }
    {
        kav::Db db;
        db.open(server);
        // Drops every table found in the named database, whatever made it, so its old contents are
        // lost.
        for (const QString& t : db.tableNames())
            db.exec(QStringLiteral("drop table if exists %1 cascade").arg(t));
        kav::buildAccountSet(db, kav::MissingDefinitions::SkipMissing);
    }
    session.dm().connectDb(server);
}

BenchSet::BenchSet()
{
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    session = std::make_unique<kav::Session>(dir.path());
    openBenchAccountSet(*session, QStringLiteral("qmv.mdb"));
    session->login.a_name = QStringLiteral("admin");
}

History::History()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    session_ = std::make_unique<kav::Session>(dir_.path());
    openBenchAccountSet(*session_, QStringLiteral("bench.mdb"));
    for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
        session_->settings.values.insert(QString::fromUtf8(c), QStringLiteral("2"));
    session_->settings.values.insert(QStringLiteral("cs_kc"), QStringLiteral("True"));
    session_->settings.values.insert(QStringLiteral("cs_kp"), QStringLiteral("True"));
    session_->login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
    generate(historyRows());
}

void History::generate(qint64 rows)
{
    kav::Db& db = session_->db();
    kav::Transaction tx(db);
    db.exec(QStringLiteral("insert into qmv_ckxx (ck_sn,ck_name) values ('100002','二号库'),('100003','三号库')"));
    for (int g = 0; g < kGoods; ++g)
        db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name,dw_name,g_kc,g_pjjj,g_cgpl,g_xspl,gc_sn) "
                               "values (?,?,'个',0,6,0,0,'1000')"),
            { goodsCode(g), QStringLiteral("商品%1").arg(g) });
    // There is no join condition, which gives one stock row per goods and warehouse; both tables
    // must be filled before this.
    db.exec(QStringLiteral("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) "
                           "select g_sn,ck_sn,100000,100000,0,6,0 from qmv_goods,qmv_ckxx where g_sn<>'00000000'"));
    for (int p = 0; p < kCustomers; ++p)
        db.exec(QStringLiteral("insert into qmv_khxx (kh_sn,kh_name,kh_lwje) values (?,?,0)"),
            { QStringLiteral("K%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("客户%1").arg(p) });
    for (int p = 0; p < kSuppliers; ++p)
        db.exec(QStringLiteral("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_lwje) values (?,?,0)"),
            { QStringLiteral("S%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("供货商%1").arg(p) });

    // The ledger: a row's card, kind, quantity and price follow from its
    // number, its date from its place in the two years.
    // The same rows on both engines; only the date and text formatting is
    // said in each engine's own words.
    const bool server = db.isServer();
    // The day offset is an integer division: of 1,000,000 rows, row 500,000 gets 365 and so
    // 2024-12-31 08:00. The placeholder takes the row count and is bound second, after the
    // recursion limit that stands earlier in each statement.
    const QString dated = server
        ? QStringLiteral("to_char(date '2024-01-01'+cast(i*730/? as int),'YYYY-MM-DD')||' '||"
                         "lpad(cast(8+i%10 as text),2,'0')||':'||lpad(cast(i%60 as text),2,'0')")
        : QStringLiteral("date('2024-01-01','+'||(i*730/?)||' days')||printf(' %02d:%02d',8+i%10,i%60)");
    // Both values go into one arg call, because a chained call could take the %50 in "i%50" for a
    // place marker. Document 205 gives S0005 on either engine.
    auto code = [server](const char* prefix, const char* number) {
        return server ? QStringLiteral("'%1'||lpad(cast(%2 as text),4,'0')")
                            .arg(QString::fromUtf8(prefix), QString::fromUtf8(number))
                      : QStringLiteral("printf('%1%04d',%2)").arg(QString::fromUtf8(prefix), QString::fromUtf8(number));
    };
    // The bigint cast keeps PostgreSQL from computing i*7919 in 32 bits, which would overflow
    // shortly after row 271,000. As 7919 shares no factor with 5000, nor 5000 with 3, any 15,000
    // consecutive rows touch each card once. Row 52 is an 'xt' line of document H10: q is
    // 1+676%20=17 and p is 5+884/100.0=13.84, so gl_sl is -17, gl_je -305.864 and gl_zcb -235.28.
    db.exec(
        QStringLiteral("with recursive n(i) as (select cast(0 as bigint) union all select i+1 from n where i<?) "
                       "insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
                       "gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) "
                       "select f,'H'||(i/5),d,g,w,case when f in ('xt','ct') then -q else q end,p,"
                       "case f when 'xs' then q*p*1.3 when 'xt' then -q*p*1.3 when 'ct' then -q*p else q*p end,"
                       "case f when 'xs' then q*p*1.3 when 'xt' then -q*p*1.3 when 'ct' then -q*p else q*p end,"
                       "case f when 'xs' then q*p when 'xt' then -q*p else 0 end,0,0,0,0,0 from (select i,")
            + dated
            + QStringLiteral(" as d,cast(10000001+(i*7919)%5000 as text) as g,cast(100001+(i*31)%3 as text) as w,"
                             "1+(i*13)%20 as q,5+((i*17)%1000)/100.0 as p,case when i%100<50 then 'xs' "
                             "when i%100<55 then 'xt' when i%100<58 then 'ct' else 'cj' end as f from n) as r"),
        { rows - 1, rows });
    // One party row and one cash row per document.
    const qint64 docs = rows / 5;
    // Binding docs as the divisor keeps a document on the day of its ledger rows: with 1,000,000
    // rows, H1000 falls on day 1000*730/200000=3, as do rows 5000 to 5004. Every fifth document
    // belongs to a supplier, the others to customers.
    db.exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                       "insert into qmv_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,gl_djh,k_flag) "
                       "select case when i%5=0 then ")
            + code("S", "i%50") + QStringLiteral(" else ") + code("K", "i%200")
            + QStringLiteral(" end,case when i%5=0 then 'ghs' else 'kh' end,") + dated
            + QStringLiteral(",100+i%50,80+i%50,0,0,0,'H'||i,1 from n"),
        { docs - 1, docs });
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                           "insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc) select ")
            + dated
            + QStringLiteral(",'H'||i,'商品销售',case when i%5=0 then -80 else 80 end,0,'1',"
                             "case i%4 when 0 then '现金' when 1 then '工行帐号' when 2 then '农行帐号' "
                             "else '建行帐号' end from n"),
        { docs - 1, docs });
    // The start date lies before the first generated date, 2024-01-01, so whole cards are
    // replayed.
    kav::replayStockCardsFrom(*session_, QStringLiteral("2000-01-01"));
    const kav::Rows parties = db.rows(QStringLiteral("select distinct k_ghskh,k_type from qmv_ysyfk"));
    for (int i = 0; i < parties.size(); ++i)
        kav::recalcYsyfkLjje(*session_, parties.text(i, 0), parties.text(i, 1), QStringLiteral("2000-01-01"));
    const kav::Rows accounts = db.rows(QStringLiteral("select distinct xj_kmmc from qmv_xjyh"));
    for (int i = 0; i < accounts.size(); ++i)
        kav::recalcXjyhLjje(*session_, accounts.text(i, 0), QStringLiteral("2000-01-01"));
    // The commit has to come before the vacuum, which PostgreSQL refuses inside a transaction
    // block.
    tx.commit();
    // The card replay above rewrote every ledger row; a server's own vacuum
    // would have cleared those old row versions long before anyone reports
    // on such a history, so the benchmarks start from that state.
    db.exec(server ? QStringLiteral("vacuum analyze") : QStringLiteral("analyze"));
}

History& history()
{
    // The whole generation runs inside the first call, so fetch the reference before a timed loop.
    static History h;
    return h;
}

} // namespace kavbench
