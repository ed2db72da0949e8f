// Approval of a 20-line purchase receipt and of a 20-line sales bill, dated a
// month back, on the generated account set of bench_history.h. The approvals
// replay a month of every card, party and account they touch.
#include "bench_history.h"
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

void approve(benchmark::State& state, const QString& kind)
{
    kavbench::History& h = kavbench::history();
    kav::ScriptedPrompt prompt;
    for (auto _ : state) {
        state.PauseTiming();
        const QString djh = pendingDocument(h.session(), kind);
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
