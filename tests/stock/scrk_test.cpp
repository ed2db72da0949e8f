#include "kcdb_fixture.h"

#include "posting/approval/unapprove.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "stock/scrk_doc.h"
#include "test_data.h"

namespace kavtest {
namespace {

using kav::ApproveResult;
using kav::DocumentService;

// Production receipts and returns of the default department 100001.
class ScrkTest : public StockDocTest {
protected:
    DocumentService& sc() { return sc_; }
    DocumentService& st() { return st_; }

    kav::DocHeaderInput deptInput(const QString& djh, const QString& warehouse = W1)
    {
        kav::DocHeaderInput in = input(djh, warehouse);
        in.party = QStringLiteral("100001");
        in.partyName = QStringLiteral("默认部门");
        return in;
    }
    // A saved production document of one line; approved when `approve`.
    QString produce(DocumentService& service, const QString& goods, double qty, double price, bool approve = true,
        const QString& warehouse = W1)
    {
        const QString n = save(service, deptInput(draft(service, goods, qty, price), warehouse));
        if (approve) {
            kav::ScriptedPrompt p;
            EXPECT_EQ(service.approve(p.yes(), n), ApproveResult::Posted) << p.last().toStdString();
        }
        return n;
    }
    // The posting tables and the headers, which go back to pending; the lines
    // keep the link the approval gave them.
    QMap<QString, QStringList> withHeaders() { return postingTables({ "qmv_scrkd" }); }

    DocumentService sc_ { s(), kav::productionReceiptKind() };
    DocumentService st_ { s(), kav::productionReturnKind() };
};

TEST_F(ScrkTest, AReceiptOfFiveAtSevenReaveragesTheCost)
{
    receive("A", 10, 5);
    const QString n = produce(sc(), "A", 5, 7, false);
    EXPECT_TRUE(n.startsWith("SC"));
    EXPECT_EQ(
        row("select sc_flag,sc_yfje,sc_sfje,de_sn,sc_status from qmv_scrkd where gl_djh=?", { n }), "1|35|35|100001|0");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核生产入库单%1，共1种商品").arg(n));
    kav::ScriptedPrompt p;
    ASSERT_EQ(sc().approveSelected(p.yes(), n), ApproveResult::Posted);
    EXPECT_EQ(stock("A", W1), 15);
    EXPECT_EQ(text("select round(kc_cbj,2) from qmv_kcsp where g_sn='A' and ck_sn=?", { W1 }), "5.67");
    EXPECT_EQ(text("select round(g_pjjj,2) from qmv_goods where g_sn='A'"), "5.67");
    EXPECT_EQ(
        row("select gl_flag,gl_sl,ghs_sn,ghs_name from qmv_goodslist where gl_djh=?", { n }), "sc|5|100001|默认部门");
}

TEST_F(ScrkTest, SaveRefusalsAndAReturnStoredNegative)
{
    const QString n = sc().newNumber(today);
    draft(sc(), "A", 1, 7, n);
    kav::ScriptedPrompt p;
    p.yes();
    kav::DocHeaderInput in = deptInput(n);
    in.party.clear();
    EXPECT_FALSE(sc().save(p, in).saved);
    EXPECT_EQ(p.last(), "请选择生产部门！");

    receive("A", 10, 5);
    produce(sc(), "A", 10, 15);
    const QString ret = produce(st(), "A", 10, 15, false);
    EXPECT_TRUE(ret.startsWith("ST"));
    EXPECT_EQ(row("select sc_flag,sc_yfje,sc_sfje from qmv_scrkd where gl_djh=?", { ret }), "-1|-150|-150");
    EXPECT_EQ(row("select sc_flag,sc_sl,sc_zje from qmv_scrksp where gl_djh=?", { ret }), "-1|10|150");
    // Each pending list shows its own kind only.
    const auto q = sc().pendingQuery({});
    EXPECT_TRUE(db().rows(q.sql, q.params).empty());
    const auto r = st().pendingQuery({});
    EXPECT_EQ(db().rows(r.sql, r.params).text(0, "gl_djh"), ret);
    EXPECT_EQ(st().approve(p.yes(), ret), ApproveResult::Posted);
    const auto d = st().docViewQuery({ "2000-01-01", "9999-12-31", {}, {} });
    const kav::Rows view = db().rows(d.sql, d.params);
    ASSERT_EQ(view.size(), 1);
    EXPECT_EQ(view.text(0, "gl_djh"), ret);
    EXPECT_EQ(view.text(0, "zsl"), "-10");
}

TEST_F(ScrkTest, TheReturnPickerListsGoodsOfApprovedReceiptsIntoItsWarehouse)
{
    produce(sc(), "A", 2, 7);
    produce(sc(), "B", 2, 3, false); // pending: not enough
    produce(sc(), "B", 2, 3, true, W2); // another warehouse
    kav::GoodsPicker picker(s(), kav::productionReturnKind());
    kav::PickerTarget t;
    t.warehouse = W1;
    const auto list = picker.listQuery(false, false, t);
    const kav::Rows r = db().rows(list.query.sql, list.query.params);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "g_sn"), "A");
    EXPECT_EQ(r.text(0, "kc_sl"), "2");
    t.warehouse = W2;
    const auto list2 = picker.listQuery(false, false, t);
    EXPECT_EQ(db().rows(list2.query.sql, list2.query.params).text(0, "g_sn"), "B");
}

TEST_F(ScrkTest, ApprovalAndUnapprovalLeaveThePostingTablesAsBefore)
{
    receive("A", 10, 5);
    for (DocumentService* service : { &sc(), &st() }) {
        const QString n = produce(*service, "A", 3, 9, false);
        const auto before = withHeaders();
        kav::ScriptedPrompt p;
        ASSERT_EQ(service->approve(p.yes(), n), ApproveResult::Posted) << p.last().toStdString();
        EXPECT_NE(withHeaders(), before);
        ASSERT_EQ(service->unapprove(p.yes(), n), kav::UnapproveResult::Done) << p.last().toStdString();
        const auto after = withHeaders();
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << n.toStdString() << " " << it.key().toStdString();
    }
}

// The header's cost is the total box's: every line, a line of the pseudo
// goods too (3 less 10 is -7), saved and after a pending line goes.
TEST_F(ScrkTest, TheHeaderTotalCountsAPseudoGoodsLine)
{
    const QString n = draft(sc(), "A", 1, 3);
    draft(sc(), "00000000", 1, -10, n);
    ASSERT_EQ(save(sc(), deptInput(n)), n);
    EXPECT_EQ(row("select sc_yfje,sc_sfje from qmv_scrkd where gl_djh=?", { n }), "-7|-7");
    const qint64 a = text("select id from qmv_scrksp where gl_djh=? and g_sn='A'", { n }).toLongLong();
    kav::ScriptedPrompt p;
    // A change of the pending lines rewrites the header without the pseudo
    // goods' lines.
    sc().deletePendingLine(p.yes(), n, a);
    EXPECT_EQ(row("select sc_yfje,sc_sfje from qmv_scrkd where gl_djh=?", { n }), "0|0");
}

// The summary counts approved documents; the lines below its row list the
// pending documents' lines of the period too, each line with its own cost.
TEST_F(ScrkTest, TheLinesBelowTheSummaryIncludePendingOnesWithTheirOwnCost)
{
    const QString a = produce(sc(), "A", 2, 7);
    // A second line of the same document is not its total. (Entered under
    // a saved number, a line begins a fresh draft: it is moved in.)
    db().exec("update qmv_scrksp set gl_djh=? where gl_djh=?", { a, draft(sc(), "A", 1, 4) });
    db().exec("update qmv_scrksp set a_name='admin'");
    const QString pending = produce(sc(), "A", 5, 9, false);
    kav::QueryFilter f { "2000-01-01", "9999-12-31", {}, {} };
    const auto sum = sc().summaryQuery(f);
    const kav::Rows total = db().rows(sum.sql, sum.params);
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total.text(0, "zsl"), "3");
    EXPECT_EQ(total.text(0, "zje"), "18");
    EXPECT_EQ(total.text(0, "de_name"), "默认部门");
    f.partyCode = total.text(0, "de_sn");
    const auto lines = sc().goodsLedgerQuery("A", f);
    const kav::Rows r = db().rows(lines.sql, lines.params);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.text(0, "gl_djh") + ":" + r.text(0, "sczje"), a + ":14");
    EXPECT_EQ(r.text(1, "gl_djh") + ":" + r.text(1, "sczje"), a + ":4");
    EXPECT_EQ(r.text(2, "gl_djh") + ":" + r.text(2, "sczje"), pending + ":45");
}

// The summary of either kind asks nothing of the handler: a document whose
// handler is no longer listed is still summed (the document view and the
// lines below a summary row name the handler and so leave it out).
TEST_F(ScrkTest, TheSummaryCountsADocumentWhoseHandlerIsGone)
{
    receive("A", 10, 5);
    const struct {
        DocumentService* service;
        double qty;
        const char* zsl;
        const char* zje;
    } kinds[] = { { &sc(), 3, "3", "27" }, { &st(), 1, "-1", "-9" } };
    for (const auto& k : kinds) {
        const QString n = produce(*k.service, "A", k.qty, 9);
        db().exec("update qmv_scrkd set u_sn='gone' where gl_djh=?", { n });
        SCOPED_TRACE(n.toStdString());
        const kav::QueryFilter f { "2000-01-01", "9999-12-31", {}, {} };
        const auto sum = k.service->summaryQuery(f);
        const kav::Rows r = db().rows(sum.sql, sum.params);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.text(0, "g_sn") + "|" + r.text(0, "zsl") + "|" + r.text(0, "zje"),
            QStringLiteral("A|%1|%2").arg(k.zsl, k.zje));
        const auto docs = k.service->docViewQuery(f);
        EXPECT_TRUE(db().rows(docs.sql, docs.params).empty());
    }
}

TEST_F(ScrkTest, TheReturnEditorChecksTheWarehouseStock)
{
    produce(sc(), "A", 3, 7);
    const QString n = draft(st(), "A", 1, 7);
    kav::LineEditorTarget t;
    t.mode = kav::LineEditMode::Draft;
    t.goods = "A";
    t.rowId = text("select id from qmv_scrksp where gl_djh=?", { n }).toLongLong();
    t.djh = n;
    t.date = today;
    t.warehouse = W1;
    setting("cs_kc", "0");
    kav::LineEditor e(s(), kav::productionReturnKind(), t);
    e.quantityChanged(5);
    kav::ScriptedPrompt p;
    EXPECT_FALSE(e.confirm(p));
    EXPECT_EQ(p.last(), kav::scrk::kReturnStockRefused);
    setting("cs_kc", "1");
    EXPECT_TRUE(e.confirm(p.yes()));
    EXPECT_TRUE(p.said(kav::scrk::kReturnStockAsk));
    EXPECT_EQ(text("select sc_sl from qmv_scrksp where id=?", { t.rowId }), "5");
}

// The editor stores the cost rounded to the amount decimals and the line's
// cost as that price times the quantity, rounded to the total decimals only
// when totals keep their own: 7.126 x 3 at 2 decimals is 7.13 and 21.39, and
// 21 with totals of no decimals.
TEST_F(ScrkTest, TheEditorRoundsThePriceAndTheTotalByTheSettings)
{
    const struct {
        const char* zjews;
        const char* total;
    } cases[] = { { "0", "21.39" }, { "1", "21" } };
    for (const auto& c : cases) {
        setting("cs_zjews", c.zjews);
        setting("cs_jews", "0");
        const QString n = draft(sc(), "A", 1, 7);
        kav::LineEditorTarget t;
        t.mode = kav::LineEditMode::Draft;
        t.goods = "A";
        t.rowId = text("select id from qmv_scrksp where gl_djh=? order by id desc limit 1", { n }).toLongLong();
        t.djh = n;
        t.date = today;
        t.warehouse = W1;
        kav::LineEditor e(s(), kav::productionReceiptKind(), t);
        e.priceChanged(7.126);
        e.quantityChanged(3);
        kav::ScriptedPrompt p;
        ASSERT_TRUE(e.confirm(p)) << p.last().toStdString();
        EXPECT_EQ(row("select sc_dj,sc_sl,sc_zje from qmv_scrksp where id=?", { t.rowId }),
            QStringLiteral("7.13|3|%1").arg(c.total))
            << c.zjews;
        db().exec("delete from qmv_scrksp");
    }
}

// A changed line, of the entry tab or of a pending document, writes its
// source number and serial ids back as it had them, as text: a line without
// them gets them empty.
TEST_F(ScrkTest, AChangedLineWritesItsSourceAndSerialIdsBack)
{
    const struct {
        const char* what;
        kav::LineEditMode mode;
        const char* before; // update of the line before the change
        const char* after; // gl_djh2|ids|a_name, '-' for none
    } cases[] = {
        { "draft, none", kav::LineEditMode::Draft, "gl_djh2=null,ids=null", "||admin" },
        { "draft, kept", kav::LineEditMode::Draft, "gl_djh2='SC2601010001',ids='7'", "SC2601010001|7|admin" },
        { "pending, none", kav::LineEditMode::PendingModi, "gl_djh2=null,ids=null,a_name='other'", "||admin" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("delete from qmv_scrksp");
        db().exec("delete from qmv_scrkd");
        const QString n = c.mode == kav::LineEditMode::Draft ? draft(sc(), "A", 1, 7) : produce(sc(), "A", 1, 7, false);
        kav::LineEditorTarget t;
        t.mode = c.mode;
        t.goods = "A";
        t.rowId = text("select id from qmv_scrksp where gl_djh=? order by id desc limit 1", { n }).toLongLong();
        t.djh = n;
        t.date = today;
        t.warehouse = W1;
        db().exec(QStringLiteral("update qmv_scrksp set %1 where id=?").arg(QString::fromUtf8(c.before)), { t.rowId });
        kav::LineEditor e(s(), kav::productionReceiptKind(), t);
        e.quantityChanged(2);
        kav::ScriptedPrompt p;
        ASSERT_TRUE(e.confirm(p)) << p.last().toStdString();
        EXPECT_EQ(row("select coalesce(gl_djh2,'-'),coalesce(ids,'-'),a_name from qmv_scrksp where id=?", { t.rowId }),
            QString::fromUtf8(c.after));
        EXPECT_EQ(text("select sc_sl from qmv_scrksp where id=?", { t.rowId }), "2");
    }
}

// A negative cost is imported as the workbook gives it, at its amount.
TEST_F(ScrkTest, ImportTakesNegativeCosts)
{
    kav::ScriptedPrompt p;
    kav::DocLinesImport imp(s(), p, kav::productionReceiptKind(), kav::scrk::receiptLineImport());
    const QString book = writeSheet(prog.path("sc.xlsx"), { "商品编号", "商品名称", "单价", "数量", "批号" },
        { { "A", "", "7", "2", "P1" }, { "A", "", "-1.5", "2", "" }, { "", "商品B", "3", "4", "P2" } });
    const kav::DocImportTarget target { sc().newNumber(today), today, W1 };
    ASSERT_TRUE(imp.read(book, target));
    ASSERT_TRUE(imp.import(target));
    const kav::Rows r = db().rows(
        "select g_sn,sc_sl,sc_dj,sc_zje,sc_bz,sc_flag from qmv_scrksp where gl_djh=? order by id", { imp.djh() });
    QStringList lines;
    for (int i = 0; i < r.size(); ++i)
        lines << QStringList({ r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4), r.text(i, 5) })
                     .join(':');
    EXPECT_EQ(lines.join(','), "A:2:7:14:P1:1,A:2:-1.5:-3::1,B:4:3:12:P2:1");
}

// A cost or a quantity that is no number stops the reading at its row, with
// the text that names it: the rows before it stay staged, the workbook is
// not taken, and nothing reaches the receipt.
TEST_F(ScrkTest, ImportStopsReadingAtACellThatIsNoNumber)
{
    const struct {
        const char* price;
        const char* qty;
        const char* cell;
    } cases[] = { { "x", "1", "x" }, { "3", "y", "y" }, { "3", "nan", "nan" } };
    for (const auto& c : cases) {
        kav::ScriptedPrompt p;
        kav::DocLinesImport imp(s(), p, kav::productionReceiptKind(), kav::scrk::receiptLineImport());
        const QString book = writeSheet(prog.path("stop.xlsx"), { "商品编号", "商品名称", "单价", "数量", "批号" },
            { { "A", "", "7", "2", "P1" }, { "B", "", c.price, c.qty, "" }, { "A", "", "7", "3", "" } });
        const kav::DocImportTarget target { sc().newNumber(today), today, W1 };
        EXPECT_FALSE(imp.read(book, target)) << c.cell;
        EXPECT_EQ(p.last(),
            QStringLiteral("第3行“%1”列（%2列）的“%3”不是有效的数值！")
                .arg(QString::fromUtf8(*c.price == '3' ? "数量" : "单价"), *c.price == '3' ? "D" : "C", c.cell));
        EXPECT_EQ(imp.staging().rows().size(), 1u) << c.cell;
        EXPECT_EQ(text("select count(*) from qmv_scrksp"), "0") << c.cell;
    }
}

// Every pick is one piece: the same goods as often as picked, without a
// question about goods staged before; a return's batch pick takes the first
// serial number in stock; a receipt lists every goods item with its stock
// over all warehouses; no search by colour; more than 300 at once refused.
TEST_F(ScrkTest, ThePickerStagesEachPickAsOnePieceWithoutQuestions)
{
    receive("A", 10, 5);
    receive("A", 4, 5, W2);
    db().exec("update qmv_goods set color_name='红色' where g_sn='B'");
    kav::PickerTarget t;
    t.djh = sc().newNumber(today);
    t.date = today;
    t.warehouse = W1;
    t.party = QStringLiteral("100001");
    kav::GoodsPicker receipt(s(), kav::productionReceiptKind());
    const auto list = receipt.listQuery(false, false, t);
    const kav::Rows goods = db().rows(list.query.sql, list.query.params);
    ASSERT_EQ(goods.size(), 2);
    EXPECT_EQ(goods.text(0, "g_sn") + "/" + goods.text(0, "kc_sl") + "/" + goods.text(0, "kc_cbj"), "A/14/7");
    kav::ScriptedPrompt p;
    EXPECT_EQ(receipt.addSelection(p, { "A", "A" }, 5, t).staged, 2);
    EXPECT_EQ(receipt.addSelection(p, { "A", "B" }, 5, t).staged, 2);
    EXPECT_TRUE(p.log.empty()) << p.last().toStdString();
    EXPECT_EQ(text("select group_concat(g_sn||':'||ts_sl||':'||ts_dzl,',') from qmv_tempspxf where a_name='admin'"),
        "A:1.0:1.0,A:1.0:1.0,A:1.0:1.0,B:1.0:1.0");
    // One goods item goes through the line editor, staged before or not.
    EXPECT_EQ(receipt.addSelection(p, { "A" }, 5, t).editGoods, "A");
    EXPECT_TRUE(p.log.empty()) << p.last().toStdString();
    QStringList many;
    for (int i = 0; i < 301; ++i)
        many << "A";
    EXPECT_EQ(receipt.addSelection(p, many, 1, t).staged, 0);
    EXPECT_EQ(p.last(), "批量添加不能超过300行！");
    EXPECT_FALSE(kav::productionReceiptKind().picker.searchesColour);
    EXPECT_FALSE(kav::productionReturnKind().picker.searchesColour);
    receipt.clearStaging();

    produce(sc(), "A", 2, 7);
    db().exec(
        "insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_jhrq,t_sl,t_sele) values ('A',?,'SN-1',?,1,0),('A',?,'SN-2',?,1,0)",
        { W1, today, W1, today });
    kav::GoodsPicker ret(s(), kav::productionReturnKind());
    t.djh = st().newNumber(today);
    p.clear();
    EXPECT_EQ(ret.addSelection(p, { "A", "A" }, 1, t).staged, 2);
    EXPECT_TRUE(p.log.empty()) << p.last().toStdString();
    EXPECT_EQ(text("select group_concat(g_xlh,',') from qmv_tempspxf where a_name='admin'"), "SN-1,SN-1");
    ret.clearStaging();

    // Confirmed, a receipt's picked lines name no source (no source number,
    // stock-out link or serial ids); a return's keep the staged source number
    // and serial ids, without a stock-out link.
    const struct {
        const kav::DocKind& (*kind)();
        const char* marks;
    } copies[] = { { &kav::productionReceiptKind, "-|-|-" }, { &kav::productionReturnKind, "|-|0" } };
    for (const auto& c : copies) {
        kav::GoodsPicker picker(s(), c.kind());
        kav::PickerTarget to = t;
        to.djh = kav::DocumentService(s(), c.kind()).newNumber(today);
        ASSERT_EQ(picker.addSelection(p, { "A", "B" }, 1, to).staged, 2);
        // A staged row, picked or typed, names an empty source and serial ids
        // "0"; a picked one has no note.
        kav::LineEditor typed(s(), c.kind(), { kav::LineEditMode::StageAdd, "A", 0, to.djh, today, W1, QString() });
        ASSERT_TRUE(typed.confirm(p.yes())) << p.last().toStdString();
        EXPECT_EQ(text("select group_concat(ifnull(gl_djh2,'-')||'|'||ifnull(ids,'-')||'|'||ifnull(ts_note,'-'),',') "
                       "from qmv_tempspxf"),
            "|0|-,|0|-,|0|")
            << c.kind().code.toStdString();
        const QString n = picker.confirm(to);
        EXPECT_EQ(text("select group_concat(ifnull(gl_djh2,'-')||'|'||case when idck is null then '-' else 'set' "
                       "end||'|'||ifnull(ids,'-'),',') "
                       "from qmv_scrksp where gl_djh=?",
                      { n }),
            QString::fromLatin1(c.marks) + "," + QString::fromLatin1(c.marks) + "," + QString::fromLatin1(c.marks))
            << c.kind().code.toStdString();
    }
}

// A receipt line scanned at the barcode box or read from a workbook names no
// source document, stock-out link, serial ids or serial numbers: those
// columns stay empty (NULL), as a picked receipt line leaves the first three.
TEST_F(ScrkTest, ScannedAndImportedReceiptLinesNameNoSource)
{
    db().exec("update qmv_goods set g_sptm='6900001' where g_sn='A'");
    const struct {
        const char* way;
        bool scan;
    } ways[] = { { "scan", true }, { "import", false } };
    for (const auto& w : ways) {
        kav::ScriptedPrompt p;
        QString n = sc().newNumber(today);
        if (w.scan) {
            const auto r = sc().scanBarcode(p, n, today, "6900001", W1, {}, QStringLiteral("100001"));
            ASSERT_TRUE(r.added) << p.last().toStdString();
            n = r.djh;
        } else {
            kav::DocLinesImport imp(s(), p, kav::productionReceiptKind(), kav::scrk::receiptLineImport());
            const QString book = writeSheet(prog.path("marks.xlsx"), { "商品编号", "商品名称", "单价", "数量", "批号" },
                { { "A", "", "7", "2", "P1" } });
            const kav::DocImportTarget target { n, today, W1 };
            ASSERT_TRUE(imp.read(book, target));
            ASSERT_TRUE(imp.import(target));
            n = imp.djh();
        }
        EXPECT_EQ(text("select group_concat(ifnull(gl_djh2,'-')||'|'||ifnull(cast(idck as text),'-')||'|'||"
                       "ifnull(cast(ids as text),'-')||'|'||ifnull(g_xlh,'-')||'|'||cast(sc_flag as text),',') from "
                       "qmv_scrksp where gl_djh=?",
                      { n }),
            "-|-|-|-|1")
            << w.way;
        // A scanned line has no remark at all.
        if (w.scan)
            EXPECT_EQ(text("select count(*) from qmv_scrksp where gl_djh=? and sc_bz is null", { n }), "1") << w.way;
        db().exec("delete from qmv_scrksp");
    }
}

} // namespace
} // namespace kavtest
