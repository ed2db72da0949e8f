#include "posting/kinds/trade_kinds.h"

#include "posting/kinds/party_accounts.h"
#include "posting/kinds/posting_kind.h"

namespace kav::trade {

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

const TradeKind* findTradeKind(const QString& code)
{
    const PostingKind* k = findPostingKind(code);
    return k && !k->trade.code.isEmpty() ? &k->trade : nullptr;
}

const TradeKind& tradeKind(const QString& code)
{
    if (const TradeKind* k = findTradeKind(code))
        return *k;
    throw DbError(QStringLiteral("no trading document kind %1").arg(code));
}

TradeKind tradeRules(const PostingKind& kind, const QString& linePrefix, bool sales, bool ret)
{
    TradeKind t;
    t.code = kind.code;
    t.header = kind.headerTable;
    t.lines = kind.lineTable;
    t.h = kind.prefix;
    t.l = linePrefix;
    t.dateCol = kind.dateCol;
    t.flag = kind.ledgerFlag;
    t.sales = sales;
    t.ret = ret;
    return t;
}

Rows stockRows(Db& db, const TradeKind& k, const QString& djh)
{
    if (k.ret)
        return db.rows(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_cbj,g_xlh,gl_sl as moved from qmv_goodslist "
                                      "where gl_djh=? order by id"),
            { djh });
    const QString moved = k.sales ? QStringLiteral("ls_cksl") : QStringLiteral("jh_rksl");
    // A server does not yet know the lines of a document saved since it last
    // took its statistics; believing it has one, it looked its ledger rows
    // up line by line through the goods index (a few hundred index entries
    // a line). Read once first, the document's ledger rows are joined as
    // they are.
    if (db.isServer())
        return db.rows(
            QStringLiteral("with a as materialized (select id,g_sn,gl_sl,gl_dj,gl_cbj,g_xlh,id2 from qmv_goodslist "
                           "where gl_djh=? and g_sn<>'00000000') "
                           "select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_cbj,a.g_xlh,iif(b.%1=0,0,b.%2zsl) as moved "
                           "from a join %3 b on b.gl_djh=? and b.id2=a.id2 and b.g_sn=a.g_sn order by a.id")
                .arg(moved, k.l, k.lines),
            { djh, djh });
    return db.rows(
        QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_cbj,a.g_xlh,iif(b.%1=0,0,b.%2zsl) as moved "
                       "from qmv_goodslist a join %3 b on b.gl_djh=a.gl_djh and b.id2=a.id2 and b.g_sn=a.g_sn "
                       "where a.gl_djh=? and a.g_sn<>'00000000' order by a.id")
            .arg(moved, k.l, k.lines),
        { djh });
}

} // namespace kav::trade
