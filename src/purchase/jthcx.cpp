/*
 * Builds one description of the purchase receipt and purchase return query, and hands the same
 * object to every caller.
 */
#include "purchase/jthcx.h"

#include "purchase/cgth.h"

namespace kav {

namespace {

TradeQueryKind makeKind()
{
    TradeQueryKind k;
    k.first = { QStringLiteral("CJ"), QStringLiteral("采购进货"), QStringLiteral("cgjh") };
    k.second = { QStringLiteral("CT"), QStringLiteral("采购退货"), QStringLiteral("cgth") };
    k.docSearch = { QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
        QStringLiteral("djh"), QStringLiteral("gl_djh2"), QStringLiteral("dnote") };
    // The supplier's name as the ledger row keeps it.
    k.detailSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("a.ghs_name"), QStringLiteral("a.gl_note") };
    k.wholeReturn = [](Session& s) { return cgth::wholeReturn(s); };
    k.payWord = QStringLiteral("付款");
    return k;
}

} // namespace

const TradeQueryKind& purchaseQueryKind()
{
    // The static is built on the first call and lives until the program ends, so callers may keep
    // the reference but cannot change the object.
    static const TradeQueryKind kind = makeKind();
    return kind;
}

} // namespace kav
