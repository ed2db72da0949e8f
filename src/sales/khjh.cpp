#include "sales/khjh.h"

#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/print/print_head.h"

namespace kav::khjh {

namespace {

// A loan and its settlement share the slip; it names which one it is.
PostingKind::Printing printing()
{
    PostingKind::Printing p;
    p.headKey = QStringLiteral("khjh");
    p.headReplacesAll = true;
    p.head = [](PrintHead& h) {
        h.company();
        const PostingKind* k = postingKindOfNumber(h.docNumber());
        h.vars.set(QStringLiteral("djName"), k && !k->docName.isEmpty() ? k->docName : QStringLiteral("借货"));
        // The customer's row has a warehouse of its own, hence the alias.
        h.open(QStringLiteral("select a.*,b.ck_name as ckname,c.u_name,d.* from qmv_khjh a,qmv_ckxx b,qmv_user c,"
                              "qmv_khxx d where a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.kh_sn=d.kh_sn and "
                              "a.gl_djh=?"));
        h.fields({ { "ckName", "ckname" }, { "jhDate", "jh_rq" }, { "Note", "jh_note" }, { "uName", "u_name" },
            { "khName", "kh_name" }, { "khLxr", "kh_lxr" }, { "khTele", "kh_tele" }, { "khAddress", "kh_address" } });
    };
    p.linesKey = QStringLiteral("khjh");
    p.linesSql = QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from qmv_khjhsp a,qmv_goods "
                                "b where a.g_sn=b.g_sn and "
                                "a.gl_djh=? order by a.id");
    p.linesLog = QStringLiteral("打印客户借货单");
    // Lent goods go out at cost.
    p.prices = [](const Session&) { return PriceBasis::Cost; };
    return p;
}

// Both kinds of row take the outbound cost, and so do the loan's lines.
LedgerRowKind loanLineSync(LedgerRowKind k)
{
    k.syncedAt(
        QStringLiteral("qmv_khjhsp"), QStringLiteral("jh_dj"), QStringLiteral("jh_zje"), QStringLiteral("jh_sl"));
    return k;
}

// A loan's rows take the goods out of stock and keep the average; the rows
// of a settlement move stock by their amount. Neither is revalued.
LedgerRowKind loanLedgerRow()
{
    StockKindRule r;
    r.qty = StockKindRule::Qty::Subtract;
    return loanLineSync(ledgerRowKind(QStringLiteral("jh"), r));
}

LedgerRowKind settlementLedgerRow()
{
    return loanLineSync(ledgerRowKind(QStringLiteral("hh"), StockKindRule::adjusting()));
}

PostingKind loanTables(const QString& code)
{
    PostingKind k = basePostingKind(
        code, QStringLiteral("qmv_khjh"), QStringLiteral("qmv_khjhsp"), QStringLiteral("jh_"), QStringLiteral("jh_rq"));
    k.printing = printing();
    return k;
}

} // namespace

PostingKind loanPosting()
{
    PostingKind k = loanTables(QStringLiteral("JH"));
    k.dateChange = DateChange::Numbered;
    k.docName = QStringLiteral("借货");
    k.ledgerRows = { loanLedgerRow() };
    k.unapprove = unapproval::stockRules(k, QStringLiteral("rcgl"), 4, QStringLiteral("客户借货单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::loanRow, false);
    return k;
}

PostingKind settlementPosting()
{
    PostingKind k = loanTables(QStringLiteral("HH"));
    k.docName = QStringLiteral("还货");
    k.ledgerRows = { settlementLedgerRow() };
    k.unapprove = unapproval::stockRules(k, QStringLiteral("rcgl"), 4, QStringLiteral("客户还货单"));
    // Goods returned ("hh") count in the loan line's returned quantity, goods
    // sold ("xs") in its sold quantity.
    k.unapprove.reverse = unapproval::loanSettlementReversal(
        { { QStringLiteral("hh"), QStringLiteral("jh_hhsl") }, { QStringLiteral("xs"), QStringLiteral("jh_xssl") } });
    return k;
}

} // namespace kav::khjh
