// Approval of a 20-line purchase receipt and of a 20-line sales bill, dated a
// month back, on a generated account set with years of history.
//
// KAV_BENCH_APPROVAL_ROWS sets the number of stock-ledger rows (default
// 1,000,000) over 5,000 goods in 3 warehouses and two years; every five rows
// are one document with a party-ledger row (250 parties) and a cash row (4
// accounts). The approvals replay a month of every card, party and account
// they touch.
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "posting/approve_trade.h"
#include "posting/running_balances.h"
#include "posting/stock_ledger.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kGoods = 5000;
constexpr int kCustomers = 200; // as many as the generated party rows name
constexpr int kSuppliers = 50;
constexpr int kLines = 20;
const QString kBackDated = QStringLiteral("2025-12-01 10:00"); // the history runs to 2025-12-31

qint64 rowsWanted()
{
    const char* env = std::getenv("KAV_BENCH_APPROVAL_ROWS");
    const qint64 n = env ? std::atoll(env) : 0;
    return n > 0 ? n : 1000000;
}

class History {
public:
    History()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("data"));
        session_ = std::make_unique<kav::Session>(dir_.path());
        kav::makeAccountSetFile(
            session_->dm().dataFile(QStringLiteral("bench.mdb")), kav::MissingDefinitions::SkipMissing);
        session_->dm().connectDb(QStringLiteral("bench.mdb"));
        for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
            session_->settings.values.insert(QString::fromLatin1(c), QStringLiteral("2"));
        session_->settings.values.insert(QStringLiteral("cs_kc"), QStringLiteral("True"));
        session_->settings.values.insert(QStringLiteral("cs_kp"), QStringLiteral("True"));
        session_->login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        generate(rowsWanted());
    }

    kav::Session& session() { return *session_; }

    // A pending document of `kind` ("CJ" or "XS") with 20 lines of goods
    // spread over the catalogue, dated a month back.
    QString pendingDocument(const QString& kind)
    {
        kav::Db& db = session_->db();
        const QString djh = kind + QStringLiteral("251201") + QString::number(10001 + next_++);
        const bool sales = kind == QLatin1String("XS");
        for (int l = 0; l < kLines; ++l) {
            const QString goods = goodsCode((next_ * 97 + l * 251) % kGoods);
            if (sales)
                db.exec(
                    QStringLiteral("insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,g_zhxs,ls_je,ls_zje,ls_cbj,"
                                   "ls_zcb,ls_cksl,ls_dzl,ls_tax,ls_taxdj,ls_taxje,ls_lsj,a_name,g_xlh) "
                                   "values (?,?,12,2,2,1,24,24,8,16,2,1,0,12,0,0,'admin','')"),
                    { djh, goods });
            else
                db.exec(QStringLiteral(
                            "insert into qmv_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_zje,jh_rksl,jh_dzl,"
                            "jh_tax,jh_taxdj,jh_taxje,a_name,g_xlh) values (?,?,8,3,3,24,24,3,1,0,8,0,'admin','')"),
                    { djh, goods });
        }
        if (sales)
            db.exec(QStringLiteral(
                        "insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name,ls_status,"
                        "ls_jsfs,ls_kmmc,ls_note,ls_fpje,ls_dhbz) values (?,'K0007','100001',?,480,300,'100001',"
                        "'admin',0,'1','现金','',0,0)"),
                { djh, kBackDated });
        else
            db.exec(
                QStringLiteral("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,"
                               "j_jsfs,j_kmmc,j_note,j_fpje,j_yf,j_bzf) values (?,'S0007','100001',?,480,300,'100001',"
                               "'admin',0,'1','现金','',0,0,0)"),
                { djh, kBackDated });
        return djh;
    }

private:
    static QString goodsCode(int g) { return QString::number(10000001 + g); }

    void generate(qint64 rows)
    {
        kav::Db& db = session_->db();
        kav::Transaction tx(db);
        db.exec(QStringLiteral("insert into qmv_ckxx (ck_sn,ck_name) values ('100002','二号库'),('100003','三号库')"));
        for (int g = 0; g < kGoods; ++g)
            db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name,dw_name,g_kc,g_pjjj,g_cgpl,g_xspl) "
                                   "values (?,?,'个',0,6,0,0)"),
                { goodsCode(g), QStringLiteral("商品%1").arg(g) });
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
        const QString dated
            = QStringLiteral("date('2024-01-01','+'||(i*730/?)||' days')||printf(' %02d:%02d',8+i%10,i%60)");
        db.exec(QStringLiteral(
                    "with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                    "insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
                    "gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) "
                    "select f,'H'||(i/5),d,g,w,case when f in ('xt','ct') then -q else q end,p,"
                    "case f when 'xs' then q*p*1.3 when 'xt' then -q*p*1.3 when 'ct' then -q*p else q*p end,"
                    "case f when 'xs' then q*p*1.3 when 'xt' then -q*p*1.3 when 'ct' then -q*p else q*p end,"
                    "case f when 'xs' then q*p when 'xt' then -q*p else 0 end,0,0,0,0,0 from (select i,")
                + dated
                + QStringLiteral(" as d,cast(10000001+(i*7919)%5000 as text) as g,cast(100001+(i*31)%3 as text) as w,"
                                 "1+(i*13)%20 as q,5+((i*17)%1000)/100.0 as p,case when i%100<50 then 'xs' "
                                 "when i%100<55 then 'xt' when i%100<58 then 'ct' else 'cj' end as f from n)"),
            { rows - 1, rows });
        // One party row and one cash row per document.
        const qint64 docs = rows / 5;
        db.exec(QStringLiteral(
                    "with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                    "insert into qmv_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,gl_djh,k_flag) "
                    "select case when i%5=0 then printf('S%04d',i%50) else printf('K%04d',i%200) end,"
                    "case when i%5=0 then 'ghs' else 'kh' end,")
                + dated + QStringLiteral(",100+i%50,80+i%50,0,0,0,'H'||i,1 from n"),
            { docs - 1, docs });
        db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                               "insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc) select ")
                + dated
                + QStringLiteral(",'H'||i,'商品销售',case when i%5=0 then -80 else 80 end,0,'1',"
                                 "case i%4 when 0 then '现金' when 1 then '工行帐号' when 2 then '农行帐号' "
                                 "else '建行帐号' end from n"),
            { docs - 1, docs });
        kav::replayStockCardsFrom(*session_, QStringLiteral("2000-01-01"));
        const kav::Rows parties = db.rows(QStringLiteral("select distinct k_ghskh,k_type from qmv_ysyfk"));
        for (int i = 0; i < parties.size(); ++i)
            kav::recalcYsyfkLjje(*session_, parties.text(i, 0), parties.text(i, 1), QStringLiteral("2000-01-01"));
        const kav::Rows accounts = db.rows(QStringLiteral("select distinct xj_kmmc from qmv_xjyh"));
        for (int i = 0; i < accounts.size(); ++i)
            kav::recalcXjyhLjje(*session_, accounts.text(i, 0), QStringLiteral("2000-01-01"));
        tx.commit();
        db.exec(QStringLiteral("analyze"));
    }

    QTemporaryDir dir_;
    std::unique_ptr<kav::Session> session_;
    int next_ = 0;
};

History& history()
{
    static History h;
    return h;
}

void approve(benchmark::State& state, const QString& kind)
{
    History& h = history();
    kav::ScriptedPrompt prompt;
    for (auto _ : state) {
        state.PauseTiming();
        const QString djh = h.pendingDocument(kind);
        state.ResumeTiming();
        const kav::ApproveResult r = kind == QLatin1String("XS") ? kav::checkSpxs(h.session(), prompt, djh)
                                                                 : kav::checkCgjh(h.session(), prompt, djh);
        if (r != kav::ApproveResult::Posted)
            state.SkipWithError("not posted");
    }
}

void BM_ApprovePurchaseReceipt20Lines(benchmark::State& state)
{
    approve(state, QStringLiteral("CJ"));
}
BENCHMARK(BM_ApprovePurchaseReceipt20Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ApproveSalesBill20Lines(benchmark::State& state)
{
    approve(state, QStringLiteral("XS"));
}
BENCHMARK(BM_ApproveSalesBill20Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
