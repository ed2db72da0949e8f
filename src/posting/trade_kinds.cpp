/*
 * Keeps the five trading documents CJ, CT, XS, XT and XH as rows of one table: their database
 * tables, column prefixes, texts and posting switches. The table is built on the first lookup and
 * only read afterwards; findTradeKind and tradeKind hand out its entries. stockRows takes such an
 * entry and reads a document's ledger lines with the quantity that counts as moved goods.
 */
#include "posting/trade_kinds.h"

#include "posting/running_balances.h"

#include <vector>

namespace kav::trade {

// The party getters depend on sales alone, so a return shares the party of its forward document:
// XT reads kh_sn just as XS does.
QString TradeKind::partyCol() const
{
    return sales ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
}

QString TradeKind::partyTable() const
{
    return sales ? QStringLiteral("qmv_khxx") : QStringLiteral("qmv_ghsxx");
}

QString TradeKind::partyName() const
{
    return sales ? QStringLiteral("kh_name") : QStringLiteral("ghs_name");
}

QString TradeKind::partyType() const
{
    return sales ? kCustomerAccount : kSupplierAccount;
}

namespace {

std::vector<TradeKind> makeKinds()
{
    // clang-format off
    std::vector<TradeKind> kinds = {
        {"CJ", "qmv_jhd", "qmv_jhsp", "j_", "jh_", "j_jhrq", "cj", false, false, "采购进货", "采购进货单",
         "审核采购进货单", SerialMove::AddNew, "id2=id,jh_qxsl=0", {}, "采购单", 1, true, {}},
        {"CT", "qmv_thd", "qmv_thsp", "th_", "th_", "th_thrq", "ct", false, true, "采购退货", "采购退货单",
         "增加采购退货单", SerialMove::Out, "idck=id", {}, {}, -1, true, {}},
        {"XS", "qmv_lsxsd", "qmv_lsxssp", "ls_", "ls_", "ls_xsrq", "xs", true, false, "商品销售", "商品销售单",
         "审核销售单", SerialMove::Out, "id2=id,ls_qxsl=0", "ls_je-ls_zcb", "销售单", 1, true, "ls_dhbz"},
        // A return counts as a sales posting and keeps that count when it is un-approved.
        {"XT", "qmv_xsthd", "qmv_xsthsp", "th_", "th_", "th_xsrq", "xt", true, true, "顾客退货", "销售退货单",
         "审核销售退货单", SerialMove::In, {}, "th_zcb-th_je", {}, 1, false, "th_qk"},
        // The goods exchange is read by the header change only.
        {"XH", "qmv_xshhd", "qmv_xshhsp", "ls_", "ls_", "ls_xsrq", "xh", true, false, "商品换货", "商品换货单",
         "审核换货单", SerialMove::Out, {}, {}, {}, 0, false, {}},
    };
    // clang-format on
    TradeKind& cj = kinds[0];
    // These switches go by position in the list above (0 CJ, 1 CT, 2 XS, 4 XH), so inserting or
    // reordering rows there means changing the indexes too.
    cj.handlerCountedLast = true;
    cj.setsLastPurchase = true;
    kinds[1].shortageAtFirstApproval = true;
    TradeKind& xs = kinds[2];
    xs.shortageAtFirstApproval = true;
    xs.checksPrepaid = true;
    xs.roundingLineProfit = true;
    xs.invoiceCheckDay = true;
    xs.posVoucher = true;
    TradeKind& xh = kinds[4];
    xh.payable = false;
    xh.exchange = true;
    return kinds;
}

} // namespace

const TradeKind* findTradeKind(const QString& code)
{
    static const std::vector<TradeKind> kinds = makeKinds();
    for (const TradeKind& k : kinds) {
        if (k.code == code)
            return &k;
    }
    return nullptr;
}

// For callers that cannot go on without a kind: an unknown code throws, where findTradeKind
// returns null.
const TradeKind& tradeKind(const QString& code)
{
    if (const TradeKind* k = findTradeKind(code))
        return *k;
    throw DbError(QStringLiteral("no trading document kind %1").arg(code));
}

Rows stockRows(Db& db, const TradeKind& k, const QString& djh)
{
    // A return takes every ledger row, the pseudo goods 00000000 included, and its whole gl_sl
    // counts as moved.
    if (k.ret)
        return db.rows(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_cbj,g_xlh,gl_sl as moved from qmv_goodslist "
                                      "where gl_djh=? order by id"),
            { djh });
    // A CJ line with jh_zsl 12 yields moved 12, but 0 when its jh_rksl is 0; sales lines do the
    // same with ls_zsl and ls_cksl.
    const QString moved = k.sales ? QStringLiteral("ls_cksl") : QStringLiteral("jh_rksl");
    return db.rows(
        QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_cbj,a.g_xlh,iif(b.%1=0,0,b.%2zsl) as moved "
                       "from qmv_goodslist a join %3 b on b.gl_djh=a.gl_djh and b.id2=a.id2 and b.g_sn=a.g_sn "
                       "where a.gl_djh=? and a.g_sn<>'00000000' order by a.id")
            .arg(moved, k.l, k.lines),
        { djh });
}

} // namespace kav::trade
