// Approval of a 20-line purchase receipt and of a 20-line sales bill, dated a
// month back, on the generated account set of bench_history.h. The approvals
// replay a month of every card, party and account they touch. On a local
// account set each approval is followed by the engine's floor of the same
// writes (plain statements over the SQLite interface, one per table and card:
// the ledger rows, the later running figures of the cards, the stock rows, the
// party and cash rows and their later balances, the lines and the header,
// with the commit), printed as `floor_ms` beside the approval's wall time and
// their ratio `time_of_floor`.
#include "bench_history.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "posting/approval/approve_trade.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/stock_ledger.h"

#include "engine_floor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

using kavbench::goodsCode;
using kavbench::kGoods;

constexpr int kLines = 20;
const QString kBackDated = QStringLiteral("2025-12-01 10:00"); // the history runs to 2025-12-31

int next_ = 0;

// A pending document of `kind` ("CJ" or "XS") with 20 lines of goods
// spread over the catalogue, dated a month back.
QString pendingDocument(kav::Session& session, const QString& kind)
{
    kav::Db& db = session.db();
    const QString djh = kind + QStringLiteral("251201") + QString::number(10001 + next_++);
    const bool sales = kind == QLatin1String("XS");
    for (int l = 0; l < kLines; ++l) {
        const QString goods = goodsCode((next_ * 97 + l * 251) % kGoods);
        if (sales)
            db.exec(QStringLiteral("insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,g_zhxs,ls_je,ls_zje,ls_cbj,"
                                   "ls_zcb,ls_cksl,ls_dzl,ls_tax,ls_taxdj,ls_taxje,ls_lsj,a_name,g_xlh) "
                                   "values (?,?,12,2,2,1,24,24,8,16,2,1,0,12,0,0,'admin','')"),
                { djh, goods });
        else
            db.exec(
                QStringLiteral("insert into qmv_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_zje,jh_rksl,jh_dzl,"
                               "jh_tax,jh_taxdj,jh_taxje,a_name,g_xlh) values (?,?,8,3,3,24,24,3,1,0,8,0,'admin','')"),
                { djh, goods });
    }
    if (sales)
        db.exec(
            QStringLiteral("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name,ls_status,"
                           "ls_jsfs,ls_kmmc,ls_note,ls_fpje,ls_dhbz) values (?,'K0007','100001',?,480,300,'100001',"
                           "'admin',0,'1','现金','',0,0)"),
            { djh, kBackDated });
    else
        db.exec(QStringLiteral("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,"
                               "j_jsfs,j_kmmc,j_note,j_fpje,j_yf,j_bzf) values (?,'S0007','100001',?,480,300,'100001',"
                               "'admin',0,'1','现金','',0,0,0)"),
            { djh, kBackDated });
    return djh;
}

// The engine alone writing what the approval of `djh` wrote: its ledger rows
// again, the later running figures of each card, the stock rows, one party
// and one cash row with the later balances of the party and the account, the
// lines and the header, in one transaction with its commit. What it wrote is
// taken back afterwards (not timed).
double approvalFloor(kav::Session& session, const QString& djh, bool sales)
{
    sqlite3* h = session.db().handle();
    const QByteArray d = djh.toUtf8(), when = kBackDated.toUtf8();
    const QByteArray party = sales ? "K0007" : "S0007", type = sales ? "kh" : "ghs";
    const kav::Rows cards
        = session.db().rows(QStringLiteral("select distinct g_sn,ck_sn from qmv_goodslist where gl_djh=?"), { djh });
    const qint64 ledgerRows
        = session.db().value(QStringLiteral("select count(*) from qmv_goodslist where gl_djh=?"), { djh }).toLongLong();
    const QString lines
        = sales ? QStringLiteral("qmv_lsxssp set ls_cksl=ls_cksl") : QStringLiteral("qmv_jhsp set jh_rksl=jh_rksl");
    const QString header
        = sales ? QStringLiteral("qmv_lsxsd set ls_status=ls_status") : QStringLiteral("qmv_jhd set j_status=j_status");
    const QString ledgerCols = QStringLiteral(
        "gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje");
    auto body = [&](sqlite3* db, double step) {
        double t = 0;
        for (int i = 0; i < cards.size(); ++i) {
            const QByteArray g = cards.text(i, 0).toUtf8(), w = cards.text(i, 1).toUtf8();
            t += kavbench::execSeconds(db,
                QStringLiteral("update qmv_goodslist set gl_sqsl=gl_sqsl+%1,gl_sqje=gl_sqje+%1,gl_pjjj=gl_pjjj+%1,"
                               "gl_kc=gl_kc+%1,gl_kczje=gl_kczje+%1 where g_sn=? and ck_sn=? and gl_kdrq>=?")
                    .arg(step),
                { g, w, when });
            t += kavbench::execSeconds(db,
                QStringLiteral("update qmv_kcsp set kc_sl=kc_sl+%1,kc_zsl=kc_zsl+%1,kc_cbj=kc_cbj+%1,kc_zcb=kc_zcb+%1 "
                               "where g_sn=? and ck_sn=?")
                    .arg(step),
                { g, w });
        }
        t += kavbench::execSeconds(db,
            QStringLiteral("update qmv_ysyfk set k_ljje=k_ljje+%1 where k_type=? and k_ghskh=? and k_rq>=?").arg(step),
            { type, party, when });
        t += kavbench::execSeconds(db,
            QStringLiteral("update qmv_xjyh set xj_ljje=xj_ljje+%1 where xj_chk='1' and xj_kmmc='现金' and xj_rq>=?")
                .arg(step),
            { when });
        t += kavbench::execSeconds(db, QStringLiteral("update %1+0 where gl_djh=?").arg(lines), { d });
        t += kavbench::execSeconds(db, QStringLiteral("update %1+0 where gl_djh=?").arg(header), { d });
        return t;
    };
    const double floor = kavbench::inTransaction(h, [&](sqlite3* db) {
        double t = kavbench::execSeconds(db,
            QStringLiteral("insert into qmv_goodslist (%1) select %1 from qmv_goodslist where gl_djh=?")
                .arg(ledgerCols),
            { d });
        t += body(db, 1);
        t += kavbench::execSeconds(db,
            "insert into qmv_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,gl_djh,k_flag) "
            "values (?,?,?,480,300,0,0,0,'FLOOR',1)",
            { party, type, when });
        t += kavbench::execSeconds(db,
            "insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc) "
            "values (?,'FLOOR','x',300,0,'1','现金')",
            { when });
        return t;
    });
    // Taken back: the copies, the scratch rows and the +1 of every figure.
    kavbench::inTransaction(h, [&](sqlite3* db) {
        body(db, -1);
        kavbench::execSeconds(db,
            "delete from qmv_goodslist where id in (select id from qmv_goodslist where "
            "gl_djh=? order by id desc limit ?)",
            { d, QByteArray::number(ledgerRows) });
        kavbench::execSeconds(db, "delete from qmv_ysyfk where gl_djh='FLOOR'", {});
        kavbench::execSeconds(db, "delete from qmv_xjyh where gl_djh='FLOOR'", {});
        return 0.0;
    });
    return floor;
}

void approve(benchmark::State& state, const QString& kind)
{
    kavbench::History& h = kavbench::history();
    kav::ScriptedPrompt prompt;
    const bool sales = kind == QLatin1String("XS");
    const bool local = h.session().db().handle() != nullptr;
    double program = 0, floor = 0;
    qint64 roundTrips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString djh = pendingDocument(h.session(), kind);
        state.ResumeTiming();
        const qint64 trips = h.session().db().roundTrips();
        const auto t0 = std::chrono::steady_clock::now();
        const kav::ApproveResult r
            = sales ? kav::checkSpxs(h.session(), prompt, djh) : kav::checkCgjh(h.session(), prompt, djh);
        program += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        roundTrips += h.session().db().roundTrips() - trips;
        if (r != kav::ApproveResult::Posted)
            state.SkipWithError("not posted");
        if (local) {
            state.PauseTiming();
            floor += approvalFloor(h.session(), djh, sales);
            state.ResumeTiming();
        }
    }
    state.counters["wall_ms"] = program * 1000 / double(state.iterations());
    if (!local)
        state.counters["round_trips"] = double(roundTrips) / double(state.iterations());
    if (local) {
        state.counters["floor_ms"] = floor * 1000 / double(state.iterations());
        state.counters["time_of_floor"] = program / floor;
    }
}

void BM_ApprovePurchaseReceipt20Lines(benchmark::State& state)
{
    approve(state, QStringLiteral("CJ"));
}
BENCHMARK(BM_ApprovePurchaseReceipt20Lines)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_ApproveSalesBill20Lines(benchmark::State& state)
{
    approve(state, QStringLiteral("XS"));
}
BENCHMARK(BM_ApproveSalesBill20Lines)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace
