/*
 * Copies the posting settings out of the session's record, so a later change there does not reach
 * a copy already taken.
 */
#include "posting/kinds/posting_settings.h"

#include "core/session.h"

namespace kav {

PostingSettings PostingSettings::from(const Session& session)
{
    const SystemSettings& s = session.settings;
    PostingSettings p;
    p.qtyDecimals = s.qtyDecimals;
    p.amountDecimals = s.amountDecimals;
    p.totalDecimals = s.totalDecimals();
    p.negativeStockAllowed = s.cs_kc();
    switch (s.cs_xsjgts()) {
    case 0:
        p.discountBalancing = Balancing::Spread;
        break;
    case 1:
        p.discountBalancing = Balancing::PseudoGoods;
        break;
    default:
        // Any value but 0 and 1 ends here, replacing the member's default of PseudoGoods.
        p.discountBalancing = Balancing::None;
    }
    p.costFromStockRow = s.cs_cs009();
    return p;
}

} // namespace kav
