/*
 * Describes the goods exchange as a posting kind: a base kind is made first, then its un-approval
 * rules, trade rules and printing are filled in. The order matters, because each helper receives
 * the kind as filled so far, and the rules it returns replace the whole member, so single fields
 * are set only afterwards.
 */
#include "sales/xshh.h"

#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/running_balances.h"
#include "posting/print/print_head.h"

namespace kav::xshh {

namespace {

PostingKind::Printing printing(const PostingKind& k)
{
    TradeSlip slip = TradeSlip::of(k, TradeSlip::Party::Customer);
    slip.account = false;
    // The inner joins leave out a line whose goods or category has no record, and ordering by a.id
    // fixes the sequence of the printed lines.
    return tradePrinting(QStringLiteral("xshh"), slip, {},
        QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.dw_name,b.g_bz,b.g_sccs,c.gc_name,b.hj_name,"
                       "b.g_sptm from qmv_xshhsp a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and "
                       "b.gc_sn=c.gc_sn and a.gl_djh=? order by a.id"),
        QStringLiteral("打印商品换货单"));
}

} // namespace

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("XH"), QStringLiteral("qmv_xshhd"), QStringLiteral("qmv_xshhsp"),
        QStringLiteral("ls_"), QStringLiteral("ls_xsrq"));
    k.repairsDupNumbers = true;
    k.unapprove = unapproval::tradeRules(k, true);
    k.unapprove.rightPos = 16;
    k.unapprove.approverRightPos = 11;
    k.unapprove.honoursKeepApproved = false;
    k.unapprove.noRightText = QStringLiteral("您没有取消审核商品换货单的权限！");
    k.unapprove.logText = QStringLiteral("取消审核商品换货单%1");
    k.unapprove.reverse = unapproval::reverseExchange;
    k.ledgerFlag = QStringLiteral("xh");
    k.trade = trade::tradeRules(k, QStringLiteral("ls_"), true, false);
    k.trade.cashKind = QStringLiteral("商品换货");
    k.trade.docText = QStringLiteral("商品换货单");
    k.trade.logText = QStringLiteral("审核换货单");
    // Read by the header change only: never posted or paid here.
    k.trade.payable = false;
    k.trade.exchange = true;
    // Built last, so that the slip is derived from the kind with its rules already in place.
    k.printing = printing(k);
    return k;
}

} // namespace kav::xshh
