#include "kcdb_fixture.h"

#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"

#include "purchase/cgjh.h"
#include "stock/bmly_doc.h"
#include "stock/kcdb_doc.h"

using kav::ApproveResult;
using kav::DocumentService;

namespace kavtest {

namespace {

class TransferTest : public StockDocTest {
protected:
    DocumentService service { s(), kav::stockTransferKind() };

    DocumentService::ScanResult scan(const QString& djh, const QString& code, const QString& warehouse = W1)
    {
        return service.scanBarcode(prompt, djh, today, code, warehouse, {});
    }
};

} // namespace

// The two sides are told apart by the names the combos show: one warehouse
// on both sides, or two warehouses that share a name, are refused before the
// stock is looked at.
TEST_F(TransferTest, SameWarehouseNameRefused)
{
    receive("A", 10, 5);
    const QString n = draft(service, "A", 2, 5);
    kav::ScriptedPrompt p;
    EXPECT_FALSE(service.save(p, input(n, W1, W1)).saved);
    EXPECT_EQ(p.texts(), QStringList { kav::kcdb::kSameWarehouse });
    EXPECT_EQ(number("select count(*) from qmv_kcdbd"), 0);

    const struct {
        kav::DocHeaderInput in;
        QString refusal;
    } refusals[] = {
        { input(n, QString(), W2), QStringLiteral("请选择调出仓库！") },
        { input(n, W1, QString()), QStringLiteral("请选择调入仓库！") },
    };
    for (const auto& r : refusals) {
        kav::ScriptedPrompt q;
        EXPECT_FALSE(service.save(q, r.in).saved);
        EXPECT_EQ(q.last(), r.refusal);
    }
    kav::DocHeaderInput noHandler = input(n, W1, W2);
    noHandler.handler.clear();
    kav::ScriptedPrompt q;
    EXPECT_FALSE(service.save(q, noHandler).saved);
    EXPECT_EQ(q.last(), QStringLiteral("请选择经办人！"));

    const QString w2Name = text("select ck_name from qmv_ckxx where ck_sn=?", { W2 });
    const struct {
        QString w2Name;
        bool saved;
    } names[] = { { text("select ck_name from qmv_ckxx where ck_sn=?", { W1 }), false }, { w2Name, true } };
    for (const auto& c : names) {
        db().exec("update qmv_ckxx set ck_name=? where ck_sn=?", { c.w2Name, W2 });
        kav::ScriptedPrompt r;
        r.yes().yes();
        EXPECT_EQ(service.save(r, input(n, W1, W2)).saved, c.saved) << c.w2Name.toStdString();
        if (!c.saved) {
            EXPECT_EQ(r.texts(), QStringList { kav::kcdb::kSameWarehouse });
        }
    }
    EXPECT_EQ(
        text("select ck_out||'>'||ck_in||'|'||db_status from qmv_kcdbd where gl_djh=?", { n }), W1 + ">" + W2 + "|0");
}

// The note is stored cleaned as a name, as typed otherwise: its spaces stay.
TEST_F(TransferTest, TheNoteIsStoredUntrimmed)
{
    receive("A", 10, 5);
    kav::DocHeaderInput in = input(draft(service, "A", 1, 5), W1, W2);
    in.note = QStringLiteral(" 调往门店 ");
    const QString n = save(service, in);
    EXPECT_EQ(text("select db_note from qmv_kcdbd where gl_djh=?", { n }), QStringLiteral(" 调往门店 "));
}

TEST_F(TransferTest, EmptyDraftIsRefused)
{
    kav::ScriptedPrompt p;
    EXPECT_FALSE(service.save(p, input(service.newNumber(today), W1, W2)).saved);
    EXPECT_EQ(p.last(), QStringLiteral("没有调拨商品，不能保存！"));
}

// Repeated scans add up on one line priced at the sending warehouse's cost; a
// carton's barcode gives a line in cartons with twelve base units each.
TEST_F(TransferTest, ThreeScansGiveOneLineOfThree)
{
    receive("A", 30, 5);
    const QString n0 = service.newNumber(today);
    QString n = n0;
    for (int i = 0; i < 3; ++i) {
        const auto r = scan(n, "6900001");
        ASSERT_TRUE(r.added) << prompt.last().toStdString();
        n = r.djh;
    }
    EXPECT_EQ(n, n0);
    EXPECT_EQ(row("select count(*),db_sl,db_zsl,db_dj,db_zje,db_sj,dw_name from qmv_dbsp where gl_djh=?", { n }),
        "1|3|3|5|15|20|个");

    ASSERT_TRUE(scan(n, "6900012").added);
    EXPECT_EQ(row("select db_sl,db_zsl,db_dj,db_sj,dw_name,idck,ids from qmv_dbsp where gl_djh=? and g_sptm='6900012'",
                  { n }),
        "1|12|60|230|箱|0|0");

    // Without adding up, every scan is a line of its own.
    setting(QStringLiteral("cs_possk"), QStringLiteral("0"));
    ASSERT_TRUE(scan(n, "6900001").added);
    EXPECT_EQ(number("select count(*) from qmv_dbsp where gl_djh=? and g_sptm='6900001'", { n }), 2);
}

// A scanned line keeps the price as found: the cost in the sending warehouse
// times the unit's factor (a carton of an eighth here), or with the
// sale-price setting the amount at the sale price as preset; neither is
// rounded while totals keep no decimals of their own.
TEST_F(TransferTest, AScannedLineKeepsItsPriceAsFound)
{
    receive("A", 30, 5);
    db().exec("update qmv_goodsdw set g_zhxs=0.125 where g_sn='A'");
    db().exec("update qmv_goods set g_sj=20.125 where g_sn='A'");
    const struct {
        const char* setting;
        const char* code;
        double price, sale, amount;
    } cases[] = {
        { "0", "6900012", 0.625, 230, 0.625 },
        { "0", "6900001", 5, 20.125, 5 },
        { "1", "6900001", 5, 20.125, 20.125 },
    };
    for (const auto& c : cases) {
        setting(QStringLiteral("cs_dbdj"), QString::fromLatin1(c.setting));
        const auto r = scan(service.newNumber(today), QString::fromLatin1(c.code));
        ASSERT_TRUE(r.added) << prompt.last().toStdString();
        const kav::Rows line = db().rows("select db_dj,db_sj,db_zje from qmv_dbsp where id=?", { r.lineId });
        EXPECT_DOUBLE_EQ(line.number(0, "db_dj"), c.price) << c.setting << c.code;
        EXPECT_DOUBLE_EQ(line.number(0, "db_sj"), c.sale) << c.setting << c.code;
        EXPECT_DOUBLE_EQ(line.number(0, "db_zje"), c.amount) << c.setting << c.code;
        // No serial numbers at all; the link and stock-out marks as written.
        EXPECT_EQ(row("select g_xlh is null,gl_djh2='',idck,ids from qmv_dbsp where id=?", { r.lineId }), "1|1|0|0")
            << c.code;
        db().exec("delete from qmv_dbsp");
    }
}

// Valued at the sale price, the amount follows the sale price as scans add up.
TEST_F(TransferTest, ScansValuedAtSalePrice)
{
    setting(QStringLiteral("cs_dbdj"), QStringLiteral("1"));
    receive("A", 30, 5);
    QString n = service.newNumber(today);
    for (int i = 0; i < 2; ++i)
        n = scan(n, "6900001").djh;
    EXPECT_EQ(row("select db_sl,db_dj,db_sj,db_zje from qmv_dbsp where gl_djh=?", { n }), "2|5|20|40");
    EXPECT_EQ(kav::kcdb::documentTemplate(s()), "kcdbd2.fr3");
}

// With the preset purchase price setting a scanned line carries that price
// (of the carton for a carton's barcode), as the line editor proposes it.
TEST_F(TransferTest, ScanAtPresetPurchasePrice)
{
    setting(QStringLiteral("cs_dbdj"), QStringLiteral("2"));
    receive("A", 30, 5);
    const QString n = scan(service.newNumber(today), "6900001").djh;
    ASSERT_TRUE(scan(n, "6900012").added);
    const kav::Rows r = db().rows("select db_dj,db_zje from qmv_dbsp where gl_djh=? order by id", { n });
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, 0) + "/" + r.text(0, 1) + " " + r.text(1, 0) + "/" + r.text(1, 1), "7/7 80/80");
    EXPECT_EQ(kav::kcdb::proposedPrice(s(), "A", QString(), W1, today), 7);
}

TEST_F(TransferTest, ScanRefusals)
{
    // Not stocked in the sending warehouse with negative stock forbidden: not found.
    setting(QStringLiteral("cs_kc"), QStringLiteral("0"));
    const QString n = service.newNumber(today);
    EXPECT_FALSE(scan(n, "6900001").added);
    EXPECT_EQ(prompt.last(), QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！"));

    // Five in stock: one carton of twelve is refused, or asked with negative stock allowed.
    receive("A", 5, 5);
    EXPECT_FALSE(scan(n, "6900012").added);
    EXPECT_EQ(prompt.last(), QStringLiteral("库存数量小于出库数量，不能出库！"));
    setting(QStringLiteral("cs_kc"), QStringLiteral("1"));
    prompt.no();
    EXPECT_FALSE(scan(n, "6900012").added);
    EXPECT_EQ(prompt.last(), QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨??"));
    EXPECT_EQ(number("select count(*) from qmv_dbsp"), 0);

    // A text with a full-width comma is read up to it.
    EXPECT_TRUE(scan(n, "6900001，abc").added);

    // Goods already on the transfer are refused as such before their stock is looked at.
    setting(QStringLiteral("cs_kc"), QStringLiteral("0"));
    kav::DocumentService::ScanOptions once;
    once.noDuplicates = true;
    EXPECT_FALSE(service.scanBarcode(prompt, n, today, "6900012", W1, once).added);
    EXPECT_EQ(prompt.last(), QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
}

// Approving a transfer of four moves four at the sending warehouse's cost:
// both stock cards are replayed, the goods' total and the value over all
// warehouses stay as they were.
TEST_F(TransferTest, TransferOfFourAtTheSourcesCost)
{
    receive("A", 4, 5);
    receive("A", 6, 8);
    const double before = value("A");
    EXPECT_DOUBLE_EQ(before, 68);
    QString n = scan(service.newNumber(today), "6900001").djh;
    const qint64 line = text("select id from qmv_dbsp where gl_djh=?", { n }).toLongLong();
    ASSERT_TRUE(service.setChange(line, "sl", "4"));
    EXPECT_EQ(row("select db_sl,db_zsl,db_dj,db_zje from qmv_dbsp where id=?", { line }), "4|4|6.8|27.2");
    n = save(service, input(n, W1, W2));
    ASSERT_FALSE(n.isEmpty());
    EXPECT_EQ(stock("A", W1), 10);
    prompt.yes();
    ASSERT_EQ(service.approveSelected(prompt, n), ApproveResult::Posted) << prompt.last().toStdString();
    EXPECT_EQ(prompt.log.front().text, QStringLiteral("您确定要审核当前选中的单据吗！"));

    EXPECT_EQ(stock("A", W1), 6);
    EXPECT_EQ(stock("A", W2), 4);
    EXPECT_EQ(number("select g_kc from qmv_goods where g_sn='A'"), 10);
    EXPECT_EQ(number("select kc_cbj from qmv_kcsp where g_sn='A' and ck_sn=?", { W2 }), 6.8);
    EXPECT_EQ(number("select kc_cbj from qmv_kcsp where g_sn='A' and ck_sn=?", { W1 }), 6.8);
    EXPECT_NEAR(value("A"), before, 1e-9);
    const kav::Rows r
        = db().rows("select ck_sn,gl_sl,gl_zje,ghs_name from qmv_goodslist where gl_djh=? order by id", { n });
    ASSERT_EQ(r.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(QStringList({ r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3) }).join(':'),
            i == 0 ? W2 + ":4:27.2:调拨入库" : W1 + ":-4:-27.2:调拨出库");
    EXPECT_EQ(text("select db_status from qmv_kcdbd where gl_djh=?", { n }), "1");
}

// With negative stock forbidden, an approval the sending warehouse cannot
// serve is refused and leaves every posting table as it was.
TEST_F(TransferTest, ApprovalWithoutStockWritesNothing)
{
    receive("A", 2, 5);
    const QString n = save(service, input(draft(service, "A", 5, 5), W1, W2));
    ASSERT_FALSE(n.isEmpty());
    setting(QStringLiteral("cs_kc"), QStringLiteral("0"));
    const auto before = postingTables();
    kav::ScriptedPrompt p;
    EXPECT_EQ(service.approve(p, n), ApproveResult::Refused);
    ASSERT_EQ(p.log.size(), 1u);
    EXPECT_NE(p.log.front().kind, "ask");
    EXPECT_EQ(postingTables(), before);
}

// The save's own stock check: with negative stock forbidden the shortage is a
// refusal, otherwise a question.
TEST_F(TransferTest, SaveChecksTheSendingWarehousesStock)
{
    receive("A", 2, 5);
    const QString n = draft(service, "A", 5, 5);
    setting(QStringLiteral("cs_kc"), QStringLiteral("0"));
    kav::ScriptedPrompt p;
    EXPECT_FALSE(service.save(p, input(n, W1, W2)).saved);
    ASSERT_EQ(p.log.size(), 1u);
    EXPECT_NE(p.log.front().kind, "ask");
    setting(QStringLiteral("cs_kc"), QStringLiteral("1"));
    kav::ScriptedPrompt q;
    q.no();
    EXPECT_FALSE(service.save(q, input(n, W1, W2)).saved);
    EXPECT_EQ(q.log.front().kind, "ask");
    EXPECT_EQ(number("select count(*) from qmv_kcdbd"), 0);
}

// Approve then un-approve: the posting tables are as before the approval.
TEST_F(TransferTest, ApproveUnapproveRoundTrip)
{
    receive("A", 10, 5);
    const QString n = save(service, input(draft(service, "A", 3, 5), W1, W2));
    const auto before = postingTables();
    kav::ScriptedPrompt p;
    ASSERT_EQ(service.approve(p, n), ApproveResult::Posted);
    EXPECT_NE(postingTables(), before);
    p.yes();
    ASSERT_EQ(service.unapprove(p, n), kav::UnapproveResult::Done) << p.last().toStdString();
    EXPECT_EQ(postingTables(), before);
}

// A line in a unit stored without a factor (0, as an import or an older data
// set may leave one) has base quantity 0: the transfer is approved on every
// engine, its ledger rows without a price per base unit.
TEST_F(TransferTest, ALineInAUnitWithoutAFactorIsApprovedWithoutALedgerPrice)
{
    receive("A", 10, 5);
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj) values ('A','盒','6900006',0,10,40)");
    kav::LineEditor e(s(), kav::stockTransferKind(), { kav::LineEditMode::New, "A", 0, service.newNumber(today), today,
                                                         W1, QString() });
    e.unitChanged(QStringLiteral("盒"));
    e.priceChanged(10);
    e.quantityChanged(2);
    kav::ScriptedPrompt p;
    ASSERT_TRUE(e.confirm(p.yes())) << p.last().toStdString();
    EXPECT_EQ(row("select db_sl,db_zsl,dw_name from qmv_dbsp where gl_djh=?", { e.djh() }), "2|0|盒");
    const QString n = save(service, input(e.djh(), W1, W2));
    ASSERT_FALSE(n.isEmpty());
    ASSERT_EQ(service.approve(p, n), ApproveResult::Posted) << p.last().toStdString();
    EXPECT_EQ(row("select count(*),max(gl_sl),min(gl_sl),count(gl_dj) from qmv_goodslist where gl_djh=?", { n }),
        "2|0|0|0");
    EXPECT_EQ(stock("A", W1), 10);
}

// Pending list with both warehouse names; query views of approved transfers
// with the advanced filters.
TEST_F(TransferTest, PendingAndQueryViews)
{
    receive("A", 10, 5);
    receive("B", 10, 2);
    const QString n1 = save(service, input(draft(service, "A", 3, 5), W1, W2));
    const QString n2 = save(service, input(draft(service, "B", 2, 2), W1, W2));
    const kav::Rows pending = db().rows(service.pendingQuery({}).sql, service.pendingQuery({}).params);
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending.text(0, "dcck") + ">" + pending.text(0, "drck"),
        text("select ck_name from qmv_ckxx where ck_sn=?", { W1 }) + ">分仓库");
    kav::ScriptedPrompt p;
    ASSERT_EQ(service.approve(p, n1), ApproveResult::Posted);
    ASSERT_EQ(service.approve(p, n2), ApproveResult::Posted);

    auto rows = [&](const kav::SqlQuery& q) { return db().rows(q.sql, q.params); };
    kav::QueryFilter f { today, today, {}, {} };
    EXPECT_EQ(rows(service.docViewQuery(f)).size(), 2);
    const kav::Rows sum = rows(service.summaryQuery(f));
    ASSERT_EQ(sum.size(), 2);
    EXPECT_EQ(sum.text(0, "g_sn") + ":" + sum.text(0, "sl") + ":" + sum.text(0, "zje"), "A:3:15");
    EXPECT_EQ(rows(service.goodsLedgerQuery("A", f)).size(), 1);
    EXPECT_EQ(rows(service.detailQuery(f)).size(), 2);
    f.warehouse2 = W1;
    EXPECT_EQ(rows(service.docViewQuery(f)).size(), 0);
    f.warehouse2 = "-1";
    f.handler = "999";
    EXPECT_EQ(rows(service.detailQuery(f)).size(), 0);
    f.handler = "-1";
    f.key = n2;
    EXPECT_EQ(rows(service.docViewQuery(f)).size(), 1);
    // The goods totals read no handler: a transfer whose handler is gone
    // from the staff list still counts.
    f.key.clear();
    db().exec("update qmv_kcdbd set u_sn='gone' where gl_djh=?", { n1 });
    const kav::Rows without = rows(service.summaryQuery(f));
    ASSERT_EQ(without.size(), 2);
    EXPECT_EQ(without.text(0, "g_sn") + ":" + without.text(0, "sl"), "A:3");
}

// The pending list is searched by either warehouse: the receiving one's name
// finds the transfer as well as the sending one's.
TEST_F(TransferTest, PendingSearchByEitherWarehouse)
{
    receive("A", 10, 5);
    const QString n = save(service, input(draft(service, "A", 2, 5), W1, W2));
    const struct {
        QString key;
        int rows;
    } cases[] = { { QStringLiteral("分仓"), 1 }, { W2, 1 }, { QStringLiteral("主仓库"), 1 },
        { QStringLiteral("无此"), 0 }, { QString(), 1 } };
    for (const auto& c : cases) {
        const kav::SqlQuery q = kav::kcdb::pendingQuery(s(), c.key);
        const kav::Rows r = db().rows(q.sql, q.params);
        EXPECT_EQ(int(r.size()), c.rows) << c.key.toStdString();
        if (!r.empty()) {
            EXPECT_EQ(r.text(0, "gl_djh") + "|" + r.text(0, "drck"), n + "|分仓库");
        }
    }
}

// Valued at the sale price, a picked line keeps the cost as its transfer
// price and is valued at the sale price of its unit, as a scanned one is;
// at cost it is valued at the cost. A default tax rate never enters the
// amount (transfers carry no tax).
TEST_F(TransferTest, PickedLinesValuedAtSalePrice)
{
    receive("A", 10, 5);
    setting(QStringLiteral("cs_tax"), QStringLiteral("13"));
    for (const auto& [setting_, staged, line] :
        { std::tuple { "1", "5|20|40", "5|20|40|2" }, std::tuple { "0", "5|20|10", "5|20|10|2" } }) {
        db().exec("delete from qmv_dbsp");
        setting(QStringLiteral("cs_dbdj"), QString::fromLatin1(setting_));
        const QString n = service.newNumber(today);
        kav::LineEditor editor(
            s(), kav::stockTransferKind(), { kav::LineEditMode::StageAdd, "A", 0, n, today, W1, QString() });
        editor.quantityChanged(2);
        kav::ScriptedPrompt p;
        ASSERT_TRUE(editor.confirm(p)) << p.last().toStdString();
        EXPECT_EQ(row("select ts_dj,ts_dzl,ts_zje from qmv_tempspxf2"), QString::fromLatin1(staged)) << setting_;
        kav::GoodsPicker picker(s(), kav::stockTransferKind());
        EXPECT_EQ(picker.confirm({ false, n, today, W1, QString() }), n);
        EXPECT_EQ(row("select db_dj,db_sj,db_zje,db_sl from qmv_dbsp where gl_djh=?", { n }), QString::fromLatin1(line))
            << setting_;
    }
}

// Serials not in the sending warehouse are asked about one per line, each
// ending its line as the check lists it, and a blank line before the
// question's text; No writes nothing.
TEST_F(TransferTest, SerialsNotInTheSendingWarehouseAreAskedAboutOnePerLine)
{
    receive("A", 10, 5);
    const QString n = service.newNumber(today);
    kav::LineEditor editor(
        s(), kav::stockTransferKind(), { kav::LineEditMode::StageAdd, "A", 0, n, today, W1, QString() });
    editor.serialsChanged("S1\nS2");
    kav::ScriptedPrompt p;
    p.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(editor.confirm(p));
    EXPECT_EQ(p.last(), "串号：S1\r\nS2\r\n\r\n在仓库中不存在。\r\n确定要通过调拨操作，把他们保存在仓库中吗？");
    EXPECT_EQ(row("select count(*) from qmv_tempspxf2"), "0");
}

// The transfer picker lists the goods stocked in the sending warehouse, also
// at stock 0, in the order of their stock rows; a category's goods by code
// from the highest. It offers new goods.
TEST_F(TransferTest, PickerListsTheSendingWarehousesGoods)
{
    receive("A", 10, 5);
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name,gc_sn) values ('C','后建商品',0,'个','K1')");
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name) values ('D','无库存商品',0,'个')");
    // Stock rows in the order B, C, A (A's row moved last by its id).
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values ('C',?,0,0,0)", { W1 });
    db().exec("update qmv_goods set gc_sn='K1' where g_sn in ('A','B')");
    db().exec("update qmv_kcsp set id=id+1000 where g_sn='A'");
    kav::GoodsPicker picker(s(), kav::stockTransferKind());
    auto listed = [&](const QString& category) {
        const kav::GoodsPicker::List l
            = picker.listQuery(false, false, { false, "DB1", today, W1, QString() }, category);
        const kav::Rows r = db().rows(l.query.sql, l.query.params);
        QStringList goods;
        for (int i = 0; i < r.size(); ++i)
            goods << r.text(i, "g_sn") + ":" + r.text(i, "kc_sl");
        return goods;
    };
    EXPECT_EQ(listed(QString()), (QStringList { "B:0", "C:0", "A:10" }));
    EXPECT_EQ(listed(QStringLiteral("K1")), (QStringList { "C:0", "B:0", "A:10" }));
    EXPECT_TRUE(kav::stockTransferKind().picker.newGoods);
}

// The line editor's sale-price box: proposed from the goods' preset sale
// price, kept as typed through the staged row into the line and valued,
// rounded to the price decimals, under "1" (4 × 21.5 = 86), beside the cost.
// A change of a draft line reads the stored sale price back and keeps it
// rounded. Another unit changes neither price: 2 boxes of 12 stay at the
// cost 5 and the typed sale price.
TEST_F(TransferTest, SalePriceAsTyped)
{
    receive("A", 30, 5);
    setting(QStringLiteral("cs_dbdj"), QStringLiteral("1"));
    const QString n = service.newNumber(today);
    kav::LineEditor editor(
        s(), kav::stockTransferKind(), { kav::LineEditMode::StageAdd, "A", 0, n, today, W1, QString() });
    ASSERT_TRUE(editor.saleKept());
    EXPECT_EQ(editor.figures().salePrice, 20);
    editor.unitChanged(QStringLiteral("箱"));
    EXPECT_EQ(editor.figures().salePrice, 20);
    EXPECT_EQ(editor.figures().price, 5);
    editor.unitChanged(QStringLiteral("个"));
    editor.quantityChanged(4);
    editor.salePriceChanged(21.499);
    kav::ScriptedPrompt p;
    ASSERT_TRUE(editor.confirm(p)) << p.last().toStdString();
    EXPECT_EQ(row("select ts_dj,ts_dzl,ts_zje from qmv_tempspxf2"), "5|21.499|86");
    kav::GoodsPicker picker(s(), kav::stockTransferKind());
    picker.confirm({ false, n, today, W1, QString() });
    EXPECT_EQ(row("select db_dj,db_sj,db_zje from qmv_dbsp where gl_djh=?", { n }), "5|21.499|86");

    const qint64 line = text("select id from qmv_dbsp where gl_djh=?", { n }).toLongLong();
    kav::LineEditor modi(
        s(), kav::stockTransferKind(), { kav::LineEditMode::Draft, "A", line, n, today, W1, QString() });
    EXPECT_EQ(modi.figures().salePrice, 21.499);
    modi.quantityChanged(2);
    ASSERT_TRUE(modi.confirm(p)) << p.last().toStdString();
    EXPECT_EQ(row("select db_dj,db_sj,db_zje,db_sl from qmv_dbsp where id=?", { line }), "5|21.5|43|2");

    kav::LineEditor boxes(
        s(), kav::stockTransferKind(), { kav::LineEditMode::StageAdd, "A", 0, n, today, W1, QString() });
    boxes.unitChanged(QStringLiteral("箱"));
    boxes.quantityChanged(2);
    boxes.salePriceChanged(12.3456);
    ASSERT_TRUE(boxes.confirm(p)) << p.last().toStdString();
    EXPECT_EQ(row("select ts_dj,ts_zje,ts_dzl,ts_zsl,dw_name from qmv_tempspxf2"), "5|24.7|12.3456|24|箱");
    picker.confirm({ false, n, today, W1, QString() });
    EXPECT_EQ(row("select db_dj,db_zje,db_sj,db_zsl from qmv_dbsp where gl_djh=? order by id desc", { n }),
        "5|24.7|12.3456|24");

    // Valued at cost, the typed sale price is kept and the amount is price × quantity.
    setting(QStringLiteral("cs_dbdj"), QStringLiteral("0"));
    kav::LineEditor cost(
        s(), kav::stockTransferKind(), { kav::LineEditMode::Draft, "A", line, n, today, W1, QString() });
    cost.salePriceChanged(19);
    ASSERT_TRUE(cost.confirm(p)) << p.last().toStdString();
    EXPECT_EQ(row("select db_dj,db_sj,db_zje from qmv_dbsp where id=?", { line }), "5|19|10");
}

// Which price columns the picker and the editor show, by the price setting
// and the rights to see costs and sale prices.
TEST_F(TransferTest, PriceColumnsBySetting)
{
    const struct {
        QString setting;
        bool canSeeCbj, canSeeXsj;
        QString shown; // cost sale purchase editorPrice editorSale as 0/1
    } cases[] = {
        { "0", true, true, "10010" },
        { "0", false, true, "00000" },
        { "1", true, true, "01001" },
        { "1", true, false, "00001" },
        { "2", true, true, "00110" },
        { "2", false, true, "00000" },
    };
    for (const auto& c : cases) {
        setting(QStringLiteral("cs_dbdj"), c.setting);
        s().settings.canSeeCbj = c.canSeeCbj;
        s().settings.canSeeXsj = c.canSeeXsj;
        const kav::kcdb::PriceColumns p = kav::kcdb::priceColumns(s());
        QString shown;
        for (bool b : { p.cost, p.sale, p.purchase, p.editorPrice, p.editorSale })
            shown += b ? '1' : '0';
        EXPECT_EQ(shown, c.shown) << c.setting.toStdString() << c.canSeeCbj << c.canSeeXsj;
    }
}

// Approving one pending transfer asks first and then posts it (the date
// check passes); No leaves it pending.
TEST_F(TransferTest, ApproveOneAsksThenPosts)
{
    receive("A", 10, 5);
    const QString n = save(service, input(draft(service, "A", 2, 5), W1, W2));
    kav::ScriptedPrompt p;
    p.no();
    EXPECT_EQ(service.approveSelected(p, n, today + " 09:00"), ApproveResult::Declined);
    EXPECT_EQ(text("select db_status from qmv_kcdbd where gl_djh=?", { n }), "0");
    p.clear();
    p.yes();
    EXPECT_EQ(service.approveSelected(p, n, today + " 09:00"), ApproveResult::Posted) << p.last().toStdString();
    EXPECT_EQ(p.texts().front(), QStringLiteral("您确定要审核当前选中的单据吗！"));
    EXPECT_EQ(stock("A", W2), 2);
}

} // namespace kavtest

namespace kavtest {

// How each picker takes a selection: the transfer picker takes one goods item
// into its line editor without asking about goods staged before; the
// requisition picker refuses more than 300 rows at once; the purchase
// receipt picker asks about goods staged before.
TEST_F(TransferTest, PickersTakeASelectionTheirOwnWay)
{
    receive("A", 10, 5);
    for (const char* g : { "A", "B" })
        for (const char* table : { "qmv_tempspxf2", "qmv_tempspxf" })
            db().exec(
                QStringLiteral("insert into %1 (g_sn,ts_sl,a_name) values (?,1,?)").arg(QString::fromLatin1(table)),
                { QString::fromLatin1(g), s().login.a_name });
    const kav::PickerTarget t { false, "X1", today, W1, QString() };
    {
        kav::GoodsPicker picker(s(), kav::stockTransferKind());
        kav::ScriptedPrompt p;
        const kav::GoodsPicker::AddResult r = picker.addSelection(p, { "A", "B" }, 1, t);
        EXPECT_EQ(r.editGoods, "A");
        EXPECT_EQ(r.staged, 0);
        EXPECT_TRUE(p.last().isEmpty());
    }
    {
        kav::GoodsPicker picker(s(), kav::requisitionKind());
        kav::ScriptedPrompt p;
        QStringList many;
        for (int i = 0; i < 301; ++i)
            many << QStringLiteral("A");
        EXPECT_EQ(picker.addSelection(p, many, 1, t).staged, 0);
        EXPECT_EQ(p.last(), QString::fromUtf8("批量添加不能超过300行！"));
    }
    {
        kav::GoodsPicker picker(s(), kav::purchaseReceiptKind());
        kav::ScriptedPrompt p;
        p.answers.push_back(kav::Prompt::Answer::No);
        EXPECT_TRUE(picker.addSelection(p, { "A" }, 1, t).editGoods.isEmpty());
        EXPECT_EQ(p.last(), QString::fromUtf8("该商品已添加，需要重复添加吗？"));
    }
}

} // namespace kavtest
