#include "sales/xshh.h"

#include "posting/posting_kind.h"

namespace kav::xshh {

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
    return k;
}

} // namespace kav::xshh
