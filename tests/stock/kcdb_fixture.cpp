/*
 * Builds the small stock world the document tests share and the helpers that move documents
 * through it. Set-up fixes the login and settings, then adds a second warehouse and goods A and B
 * with empty stock cards. Tests draft a line, save it under a header and approve it through the
 * real services, with receipts supplying stock and cost. Results come back as plain text, one row
 * or whole tables, so that states before and after a posting can be compared directly.
 */
#include "kcdb_fixture.h"

#include "core/codes.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "posting/approval/approve_trade.h"
#include "purchase/cgjh.h"

namespace kavtest {

void StockDocTest::SetUp()
{
    s().login.a_sn = QStringLiteral("100001");
    s().login.a_name = QStringLiteral("admin");
    s().login.r_sn = QStringLiteral("100001");
    // Loaded before the assignments below, so that the fixed decimals and cost visibility have the
    // last word over what is loaded.
    kav::loadSystemSettings(s());
    for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
        setting(QString::fromLatin1(c), QStringLiteral("2"));
    s().settings.qtyDecimals = 2;
    s().settings.amountDecimals = 2;
    setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    setting(QStringLiteral("cs_xsjgts"), QStringLiteral("1"));
    setting(QStringLiteral("cs_kc"), QStringLiteral("1"));
    setting(QStringLiteral("cs_fzdw"), QStringLiteral("1"));
    setting(QStringLiteral("cs_zjews"), QStringLiteral("0"));
    setting(QStringLiteral("cs_possk"), QStringLiteral("1"));
    setting(QStringLiteral("cs_dbdj"), QStringLiteral("0"));
    setting(QStringLiteral("cs_tax"), QStringLiteral("0"));
    s().settings.canSeeCbj = true;
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_default) values (?,'分仓库',0)", { W2 });
    const struct {
        const char* code;
        double jj, sale;
        const char* barcode;
    } goods[] = { { "A", 7, 20, "6900001" }, { "B", 3, 8, "6900002" } };
    for (const auto& g : goods) {
        // Average cost and stock start at 0, so they come from what a test receives and not from
        // the purchase price of 7 or 3.
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                  "dw_name,g_sptm,gc_sn,g_gdcbj) values (?,?,?,0,?,0,?,0,0,0,0,0,'个',?,'',0)",
            { g.code, QStringLiteral("商品") + g.code, g.code, g.jj, g.sale, g.barcode });
        // Both warehouses get a card at zero. Goods that were never received are therefore still
        // listed by pickers that ask for a stock row, with quantity 0.
        for (const QString& w : { W1, W2 })
            db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,0,0,0,0,0)",
                { g.code, w });
    }
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_lsj) values "
              "('A','箱','6900012',12,80,230,280)");
    // The pseudo goods' stock rows, which every approval makes sure of.
    kav::checkYhspKc(s());
}

// Drafts and approves a one-line receipt paid in full: 10 pieces at 5 are entered with 50 paid.
void StockDocTest::receive(const QString& goods, double qty, double price, const QString& warehouse)
{
    kav::DocumentService receipts(s(), kav::purchaseReceiptKind());
    approveReceipt(draft(receipts, goods, qty, price), qty * price, warehouse);
}

// Separate from receive so that a receipt drafted by the caller can be approved with its own paid
// amount. A failed ASSERT leaves just this function; the calling test runs on with the failure
// recorded.
void StockDocTest::approveReceipt(const QString& n, double paid, const QString& warehouse)
{
    kav::DocumentService receipts(s(), kav::purchaseReceiptKind());
    kav::DocHeaderInput in;
    in.djh = n;
    in.date = today;
    in.party = QStringLiteral("100001");
    in.partyName = text("select ghs_name from qmv_ghsxx where ghs_sn=?", { in.party });
    in.warehouse = warehouse;
    in.handler = Handler;
    in.extra.insert(kav::cgjh_keys::paid, paid);
    in.extra.insert(kav::cgjh_keys::jsfs, 1);
    kav::ScriptedPrompt quiet;
    quiet.yes();
    const auto r = receipts.save(quiet, in);
    ASSERT_TRUE(r.saved) << quiet.last().toStdString();
    // Approves the number that save returned, not the one passed in.
    ASSERT_EQ(kav::checkCgjh(s(), quiet, r.djh), kav::ApproveResult::Posted);
}

// Price equals tax price, quantity equals base quantity and amount equals total, so neither tax
// nor unit conversion enters the figures. An empty djh starts a new document; passing the returned
// number again adds a further line to it.
QString StockDocTest::draft(
    kav::DocumentService& service, const QString& goods, double qty, double price, const QString& djh)
{
    kav::DocLineValues v;
    v.goods = goods;
    v.unit = QStringLiteral("个");
    v.price = v.taxPrice = price;
    v.qty = v.baseQty = qty;
    v.amount = v.total = qty * price;
    return service.insertLine(djh.isEmpty() ? service.newNumber(today) : djh, today, v);
}

kav::DocHeaderInput StockDocTest::input(const QString& djh, const QString& warehouse, const QString& warehouse2)
{
    kav::DocHeaderInput in;
    in.djh = djh;
    in.date = today;
    in.warehouse = warehouse;
    in.warehouse2 = warehouse2;
    in.handler = Handler;
    in.note = QStringLiteral("备注");
    return in;
}

// Queues two Yes answers for questions asked while saving. Failure is recorded with EXPECT, as
// ASSERT cannot be used in a function returning a value, and the caller gets an empty number.
QString StockDocTest::save(kav::DocumentService& service, const kav::DocHeaderInput& in)
{
    kav::ScriptedPrompt p;
    p.yes().yes();
    const auto r = service.save(p, in);
    EXPECT_TRUE(r.saved) << p.last().toStdString();
    return r.saved ? r.djh : QString();
}

// Joins the columns of the first row, such as "2|0|0"; further rows are ignored. No row gives an
// empty string, just like a single empty column, so an expected "" cannot tell the two apart.
QString StockDocTest::row(const QString& sql, const kav::Params& params)
{
    const kav::Rows r = db().rows(sql, params);
    QStringList out;
    for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
        out << r.text(0, c);
    return out.join('|');
}

// Takes a text copy of the tables a posting writes, plus those named in more, for comparison with
// a later copy. Row ids are included, so undoing an approval must remove its rows: a reversing
// entry, or a row put back under a new id, counts as a difference.
QMap<QString, QStringList> StockDocTest::postingTables(const QStringList& more)
{
    QMap<QString, QStringList> out;
    QStringList tables { "qmv_goodslist", "qmv_kcsp", "qmv_goods", "qmv_tkc", "qmv_yyfy", "qmv_kcdbd", "qmv_bsd",
        "qmv_byd" };
    for (const QString& t : tables + more) {
        // An empty warehouse's card carries no cost of its own: the replay
        // leaves the goods' average on it, which says nothing about stock.
        const QString sql = t == QLatin1String("qmv_kcsp")
            ? QStringLiteral("select id,g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_zcb,iif(kc_sl=0,null,kc_cbj) from qmv_kcsp "
                             "order by id")
            : QStringLiteral("select * from %1 order by id").arg(t);
        // Ordering by id keeps the lists comparable, since they are matched position by position.
        const kav::Rows r = db().rows(sql);
        QStringList rows;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cols;
            for (int c = 0; c < r.columnCount(); ++c)
                cols << r.text(i, c);
            rows << cols.join('|');
        }
        out.insert(t, rows);
    }
    return out;
}

} // namespace kavtest
