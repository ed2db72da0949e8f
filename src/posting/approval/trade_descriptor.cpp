/*
 * Fills the shared part of a trading kind's descriptor; the code must already be set, as the
 * ledger flag is derived from it.
 */
#include "posting/approval/trade_descriptor.h"

#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/kinds/trade_kinds.h"

namespace kav::trade {

void describe(PostingKind& kind, const QString& linePrefix, bool sales, bool ret, const QString& docText)
{
    kind.repairsDupNumbers = true;
    kind.dateChange = DateChange::Numbered;
    kind.shortageQty = linePrefix + QStringLiteral("zsl");
    kind.ledgerFlag = kind.code.toLower();
    kind.unapprove = unapproval::tradeRules(kind, sales);
    // These fields come after the assignment of the whole rule set, which would otherwise
    // overwrite them.
    kind.unapprove.rightPos = kind.unapprove.approverRightPos = ret ? 6 : 3;
    kind.unapprove.noRightText = QStringLiteral("您没有取消审核") + docText + QStringLiteral("的权限！");
    // The %1 remains in the stored text as a placeholder.
    kind.unapprove.logText = QStringLiteral("取消审核") + docText + QStringLiteral("%1");
    kind.trade = tradeRules(kind, linePrefix, sales, ret);
    kind.trade.docText = docText;
}

} // namespace kav::trade
