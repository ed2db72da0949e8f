#include "sales/spxs.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/trade_descriptor.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_quotes.h"
#include "posting/documents/kit_materials.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/discount_balance.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/serial_stock.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "sales/sales_rules.h"

#include <QDateTime>

// The sales bill's posting: its slip and how its stock rows are revalued.

namespace kav::spxs {

namespace {

// The bill's slip: its header with the customer, the amounts in capitals and
// the customer's balance before and after it; the printed name of a line is
// the goods name with the line's barcode note and gift mark (a line without
// either adds nothing: joined as they stand, an empty (NULL) one would blank
// the whole printed name), and the lines are padded to the page size of
// cs_cs005.
PostingKind::Printing printing(const PostingKind& k)
{
    TradeSlip slip = TradeSlip::of(k, TradeSlip::Party::Customer);
    slip.more = { { QStringLiteral("yunfei"), QStringLiteral("ls_yf") },
        { QStringLiteral("baozfei"), QStringLiteral("ls_bzf") }, { QStringLiteral("fpje"), QStringLiteral("ls_fpje") },
        { QStringLiteral("fpno"), QStringLiteral("ls_fpno") }, { QStringLiteral("xxyh"), QStringLiteral("ls_yhje") } };
    PostingKind::Printing p = tradePrinting(
        QStringLiteral("spxs"), slip,
        [](PrintHead& h) {
            QString je = h.session().db().value(
                QStringLiteral("select sum(ls_je) as je from qmv_lsxssp where gl_djh=?"), { h.docNumber() });
            if (je.isEmpty())
                je = QStringLiteral("0");
            // Two decimals with nothing before the point below one: 0 gives ".00".
            h.vars.set(QStringLiteral("yf2"), getJeDx(formatNumber(je.toDouble(), QStringLiteral("#.00"))));
        },
        QStringLiteral("select a.*,(b.g_name||coalesce(a.g_tmbz,'')||coalesce(a.t_zp,'')) as g_name,b.gg_name,"
                       "b.color_name,a.ls_taxdj*a.ls_dzl as sj,b.g_bz,b.g_sccs,c.gc_name,b.hj_name,b.dw_name2,"
                       "b.g_zhxs as gzhxs from qmv_lsxssp a,qmv_goods b,qmv_goodsclass c where a.ls_dzl>0 and "
                       "a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=?"),
        QStringLiteral("打印商品销售单"));
    p.padTo(k.lineTable, QStringLiteral("cs_cs005"));
    p.variants = { { QStringLiteral("销售单"), QStringLiteral("spxs.fr3") },
        { QStringLiteral("销售单(不含售价)"), QStringLiteral("spxs4.fr3") },
        { QStringLiteral("销售单(含零售价)"), QStringLiteral("spxs2.fr3") } };
    return p;
}

// A sale leaves stock at its cost; revalued, its cost and profit are rewritten
// on the row, on the lines (per line unit and per base unit) and in the
// header's profit.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    LedgerRowKind k = issueAtAverage(flag);
    k.fixedCostKeepsStoredCost = true;
    k.rewrites = LedgerRowKind::CostColumns::SalesCost;
    k.syncedAt(
        QStringLiteral("qmv_lsxssp"), QStringLiteral("ls_cbj"), QStringLiteral("ls_zcb"), QStringLiteral("ls_sl"));
    k.rewriteLineCost
        = LedgerRowKind::salesLineCost(QStringLiteral("qmv_lsxssp"), QStringLiteral("ls_"), QStringLiteral("ls_cbj2"));
    k.refreshTotals = LedgerRowKind::headerSum(QStringLiteral("qmv_lsxssp"), QStringLiteral("ls_je-ls_zcb"),
        QStringLiteral("qmv_lsxsd"), QStringLiteral("ls_lr"));
    return { k };
}

} // namespace

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("XS"), QStringLiteral("qmv_lsxsd"), QStringLiteral("qmv_lsxssp"),
        QStringLiteral("ls_"), QStringLiteral("ls_xsrq"));
    trade::describe(k, QStringLiteral("ls_"), true, false, QStringLiteral("商品销售单"));
    k.shortageVerb = QStringLiteral("销售");
    k.chosenTemplate = &ReportFiles::spxs;
    k.printChoiceSetting = QStringLiteral("cs_cs010");
    k.unapprove.blocking = unapproval::blockedByStockOut();
    k.trade.cashKind = QStringLiteral("商品销售");
    k.trade.logText = QStringLiteral("审核销售单");
    k.trade.lineMarks = QStringLiteral("id2=id,ls_qxsl=0");
    k.trade.profit = QStringLiteral("ls_je-ls_zcb");
    k.trade.freightDoc = QStringLiteral("销售单");
    k.trade.counter = 1;
    k.trade.counterBack = true;
    k.trade.posFlag = QStringLiteral("ls_dhbz");
    k.trade.posFlagIsOne = true;
    k.trade.shortageAtFirstApproval = true;
    k.trade.checksPrepaid = true;
    k.trade.roundingLineProfit = true;
    k.trade.invoiceCheckDay = true;
    k.trade.posVoucher = true;
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.trade.balance = balanceSpxsCe;
    k.printing = printing(k);
    k.window = salesBillKind;
    return k;
}

} // namespace kav::spxs
