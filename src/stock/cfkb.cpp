/*
 * Builds the posting descriptions of splits and bundles, two documents of one shape whose own
 * columns differ by a two-letter prefix. Each public function starts from basePostingKind and then
 * fills in the date change, the ledger rows, un-approval and printing. The base has to come first,
 * because the printing helper takes its tables, prefix and date column from it. No query runs
 * here: the SQL text and the head callback are stored in the returned kind for later use.
 */
#include "stock/cfkb.h"

#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/print/print_head.h"

namespace kav::cfkb {

namespace {

PostingKind::Printing splitOrBundlePrinting(const PostingKind& k, const QString& headKey, const QString& log)
{
    PostingKind::Printing out;
    out.headKey = headKey;
    const QString p = k.prefix.left(2), table = k.headerTable, date = k.dateCol;
    // The callback is run after the caller's local k is gone, so it captures copies of the three
    // strings; a captured reference to k would dangle.
    out.head = [p, table, date](PrintHead& h) {
        h.company();
        // The amount zje is worked out here as cost price times quantity, so 3 pieces at 20 give
        // 60. The joins are inner: a header row whose goods, warehouse or user is not found drops
        // out of the result.
        h.open(QStringLiteral("select a.*,b.g_name,b.g_jm,c.ck_name,b.dw_name,b.gg_name,b.color_name,"
                              "a.%1_cbj*a.%1_sl as zje,d.u_name,b.g_sccs from %2 a,qmv_goods b,"
                              "qmv_ckxx c,qmv_user d where a.g_sn=b.g_sn and a.ck_sn=c.ck_sn "
                              "and a.u_sn=d.u_sn and a.gl_djh=? order by a.id desc")
                   .arg(p, table));
        h.vars.set(QStringLiteral("jhDate"), h.col(date));
        h.fields({ { "aName", "a_name" }, { "ckName", "ck_name" }, { "uName", "u_name" }, { "gName", "g_name" },
            { "gSn", "g_sn" }, { "dwName", "dw_name" }, { "ggName", "gg_name" }, { "colorName", "color_name" },
            { "cfZje", "zje" } });
        // These three columns carry the kind's prefix, so they cannot stand in the fixed list
        // above; the variable names stay the same for both kinds.
        h.vars.set(QStringLiteral("cfCbj"), h.col(p + QStringLiteral("_cbj")));
        h.vars.set(QStringLiteral("cfSl"), h.col(p + QStringLiteral("_sl")));
        h.vars.set(QStringLiteral("cfNote"), h.col(p + QStringLiteral("_note")));
    };
    out.linesSql = QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name from %1 a,"
                                  "qmv_goods b,qmv_ckxx c where a.g_sn=b.g_sn and a.ck_sn=c.ck_sn and a.gl_djh=? "
                                  "order by a.id")
                       .arg(k.lineTable);
    out.linesLog = log;
    out.prices = [](const Session&) { return PriceBasis::Cost; };
    return out;
}

// A split's rows (the goods taken apart stored negative, the parts positive)
// re-average only where stock comes in; rows flagged "bh" move the same way.
// Revalued, they move at the average before them.
std::vector<LedgerRowKind> splitLedgerRows()
{
    StockKindRule r = StockKindRule::adjusting();
    // With one piece taken apart into four, the row of -1 leaves the average alone and the row of
    // +4 re-averages.
    r.averageFromSums = r.averageFromPrice = StockKindRule::When::PositiveQty;
    std::vector<LedgerRowKind> rows { ledgerRowKind(QStringLiteral("cf"), r), ledgerRowKind(QStringLiteral("bh"), r) };
    // By reference, or the setting would land on copies and be lost.
    for (LedgerRowKind& k : rows)
        k.rewrites = LedgerRowKind::CostColumns::LineValue;
    return rows;
}

// A bundle's rows move stock at their price and re-average; revalued, they
// move at the average before them.
std::vector<LedgerRowKind> bundleLedgerRows()
{
    LedgerRowKind k = ledgerRowKind(QStringLiteral("kb"), StockKindRule::inbound());
    k.rewrites = LedgerRowKind::CostColumns::LineValue;
    return { k };
}

} // namespace

PostingKind splitPosting()
{
    PostingKind k = basePostingKind(QStringLiteral("CF"), QStringLiteral("qmv_cfd"), QStringLiteral("qmv_cfsp"),
        QStringLiteral("cf_"), QStringLiteral("cf_cfrq"));
    k.dateChange = DateChange::Numbered;
    k.ledgerRows = splitLedgerRows();
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 15, QStringLiteral("商品拆分单"));
    // Set after stockRules, whose result replaces the whole of unapprove and would wipe an earlier
    // reverse.
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::splitRow, true);
    k.printing = splitOrBundlePrinting(k, QStringLiteral("spcf"), QStringLiteral("打印商品拆分单"));
    return k;
}

PostingKind bundlePosting()
{
    PostingKind k = basePostingKind(QStringLiteral("KB"), QStringLiteral("qmv_kbd"), QStringLiteral("qmv_kbsp"),
        QStringLiteral("kb_"), QStringLiteral("kb_kbrq"));
    k.dateChange = DateChange::Numbered;
    k.ledgerRows = bundleLedgerRows();
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 15, QStringLiteral("商品捆绑单"));
    // As for a split, this must follow the assignment above; only the row routine differs.
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::bundleRow, true);
    k.printing = splitOrBundlePrinting(k, QStringLiteral("spkb"), QStringLiteral("打印商品捆绑单"));
    return k;
}

} // namespace kav::cfkb
