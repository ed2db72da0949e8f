#include "kcdb_fixture.h"

#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"

#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/kcdb_doc.h"
#include "stock/scrk_doc.h"

using kav::ApproveResult;
using kav::DocumentService;

namespace kavtest {

namespace {

class LossOverflowTest : public StockDocTest {
protected:
    DocumentService loss { s(), kav::lossKind() };
    DocumentService overflow { s(), kav::overflowKind() };

    kav::Rows rows(const kav::SqlQuery& q) { return db().rows(q.sql, q.params); }
    // An approved document of `qty` pieces of A in W1 with the header note `note`.
    QString approved(DocumentService& service, double qty, const QString& note)
    {
        kav::DocHeaderInput in = input(draft(service, "A", qty), W1);
        in.note = note;
        const QString n = save(service, in);
        kav::ScriptedPrompt p;
        EXPECT_EQ(service.approve(p, n), ApproveResult::Posted) << p.last().toStdString();
        return n;
    }
};

} // namespace

TEST_F(LossOverflowTest, SaveRefusals)
{
    kav::ScriptedPrompt p;
    EXPECT_FALSE(loss.save(p, input(loss.newNumber(today), W1)).saved);
    EXPECT_EQ(p.last(), QStringLiteral("请选择商品！"));
    const QString n = draft(loss, "A", 1);
    EXPECT_FALSE(loss.save(p, input(n, QString())).saved);
    EXPECT_EQ(p.last(), QStringLiteral("请选择仓库！"));
    kav::DocHeaderInput in = input(n, W1);
    in.handler.clear();
    EXPECT_FALSE(loss.save(p, in).saved);
    EXPECT_EQ(p.last(), QStringLiteral("请选择经办人！"));
    EXPECT_EQ(number("select count(*) from qmv_bsd"), 0);
}

// Each kind numbers, stores and posts in its own tables: the loss takes stock
// out under "bs", the overflow brings it in under "by"; lines at price 0 book
// no expense or income.
TEST_F(LossOverflowTest, PostWithTheirLedgerFlags)
{
    receive("A", 10, 5);
    const QString bs = approved(loss, 2, "破损");
    const QString by = approved(overflow, 3, "盘盈");
    EXPECT_TRUE(bs.startsWith("BS"));
    EXPECT_TRUE(by.startsWith("BY"));
    EXPECT_EQ(row("select gl_flag,gl_sl,ghs_name,ck_sn,gl_note from qmv_goodslist where gl_djh=?", { bs }),
        "bs|-2|商品报损|" + W1 + "|破损");
    EXPECT_EQ(row("select gl_flag,gl_sl,ghs_name from qmv_goodslist where gl_djh=?", { by }), "by|3|商品报溢");
    EXPECT_EQ(stock("A", W1), 11);
    EXPECT_EQ(number("select g_kc from qmv_goods where g_sn='A'"), 11);
    EXPECT_EQ(number("select count(*) from qmv_yyfy"), 0);
    EXPECT_EQ(text("select bs_status||'|'||bs_checker from qmv_bsd where gl_djh=?", { bs }), "1|admin");
}

// The loss totals leave out the stocktake's own loss documents and those
// without a note (NULL); the overflow totals and the document and detail
// views keep everything.
TEST_F(LossOverflowTest, SummaryLeavesOutStocktakeLosses)
{
    receive("A", 100, 5);
    approved(loss, 1, "");
    const QString nullNote = approved(loss, 2, "x");
    db().exec("update qmv_bsd set bs_note=null where gl_djh=?", { nullNote });
    approved(loss, 4, kav::bsby::kStocktakeLossNote);
    approved(overflow, 8, kav::bsby::kStocktakeLossNote);
    const kav::QueryFilter f { today, today, {}, {} };
    const kav::Rows sum = rows(loss.summaryQuery(f));
    ASSERT_EQ(sum.size(), 1);
    EXPECT_EQ(sum.text(0, "g_sn") + ":" + sum.text(0, "sl"), "A:1");
    EXPECT_EQ(rows(overflow.summaryQuery(f)).text(0, "sl"), "8");
    EXPECT_EQ(rows(loss.docViewQuery(f)).size(), 3);
    EXPECT_EQ(rows(loss.detailQuery(f)).size(), 3);
    EXPECT_EQ(rows(loss.goodsLedgerQuery("A", f)).size(), 3);
}

// The goods totals read no handler: a document whose handler row is gone
// still counts, for each kind; the lines below a goods row and the detail
// list the handler and keep their join.
TEST_F(LossOverflowTest, TotalsCountDocumentsWhoseHandlerIsGone)
{
    receive("A", 100, 5);
    approved(loss, 1, "");
    approved(overflow, 2, "");
    db().exec("update qmv_bsd set u_sn='900009'");
    db().exec("update qmv_byd set u_sn='900009'");
    const kav::QueryFilter f { today, today, {}, {} };
    for (auto [service, sl] : { std::pair { &loss, "1" }, std::pair { &overflow, "2" } }) {
        const kav::Rows sum = rows(service->summaryQuery(f));
        ASSERT_EQ(sum.size(), 1) << sl;
        EXPECT_EQ(sum.text(0, "g_sn") + ":" + sum.text(0, "sl"), QString("A:") + sl);
        EXPECT_EQ(rows(service->goodsLedgerQuery("A", f)).size(), 0) << sl;
        EXPECT_EQ(rows(service->detailQuery(f)).size(), 0) << sl;
    }
}

// A document's lines are listed with the class of their goods, for each
// kind; goods whose class row is gone have no class to list them with.
TEST_F(LossOverflowTest, DocumentLinesComeWithTheirGoodsClass)
{
    receive("A", 100, 5);
    const QString bs = approved(loss, 1, "");
    const QString by = approved(overflow, 2, "");
    const QString cls = text("select c.gc_name from qmv_goods g join qmv_goodsclass c on c.gc_sn=g.gc_sn "
                             "where g.g_sn='A'");
    ASSERT_FALSE(cls.isEmpty());
    for (const bool classGone : { false, true }) {
        if (classGone)
            db().exec("delete from qmv_goodsclass where gc_sn=(select gc_sn from qmv_goods where g_sn='A')");
        for (auto [service, djh] : { std::pair { &loss, bs }, std::pair { &overflow, by } }) {
            const kav::Rows lines = rows(service->docLedgerQuery(djh));
            ASSERT_EQ(lines.size(), classGone ? 0 : 1) << djh.toStdString();
            if (!classGone) {
                EXPECT_EQ(lines.text(0, "g_sn") + ":" + lines.text(0, "gc_name"), "A:" + cls);
            }
        }
    }
}

// Approve then un-approve, for each kind: the posting tables are as before.
TEST_F(LossOverflowTest, ApproveUnapproveRoundTrip)
{
    receive("A", 10, 5);
    for (DocumentService* service : { &loss, &overflow }) {
        const QString n = save(*service, input(draft(*service, "A", 2), W1));
        const auto before = postingTables();
        kav::ScriptedPrompt p;
        ASSERT_EQ(service->approve(p, n), ApproveResult::Posted);
        EXPECT_NE(postingTables(), before);
        p.yes();
        ASSERT_EQ(service->unapprove(p, n), kav::UnapproveResult::Done) << p.last().toStdString();
        EXPECT_EQ(postingTables(), before) << n.toStdString();
    }
}

// A loss the warehouse cannot serve with negative stock forbidden is refused
// and leaves nothing behind.
TEST_F(LossOverflowTest, LossWithoutStockWritesNothing)
{
    receive("A", 1, 5);
    const QString n = save(loss, input(draft(loss, "A", 3), W1));
    setting(QStringLiteral("cs_kc"), QStringLiteral("0"));
    const auto before = postingTables();
    kav::ScriptedPrompt p;
    EXPECT_EQ(loss.approve(p, n), ApproveResult::Refused);
    EXPECT_EQ(postingTables(), before);
}

// One pending list for both kinds; the kind of a number follows its prefix.
TEST_F(LossOverflowTest, PendingListOfBothKinds)
{
    const QString bs = save(loss, input(draft(loss, "A", 1), W1));
    const QString by = save(overflow, input(draft(overflow, "B", 1), W1));
    const kav::Rows r = rows(kav::bsby::pendingBoth(s(), {}));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, "gl_djh") + ":" + r.text(0, "djlx"), bs + ":商品报损");
    EXPECT_EQ(r.text(1, "gl_djh") + ":" + r.text(1, "djlx"), by + ":商品报溢");
    EXPECT_EQ(rows(kav::bsby::pendingBoth(s(), by)).size(), 1);
    EXPECT_EQ(kav::bsby::kindOf(bs), &kav::lossKind());
    EXPECT_EQ(kav::bsby::kindOf(by), &kav::overflowKind());
    EXPECT_EQ(kav::bsby::kindOf("DB2601010001"), nullptr);
    EXPECT_EQ(text("select count(*) from qmv_log where log_note like ?", { "增加未审核商品报溢单" + by + "%" }), "1");
}

// A loss line's serial numbers that the warehouse does not hold are asked
// about (No writes nothing, Yes counts the serials); an overflow brings
// serials in and asks nothing. Both stage at price 0.
TEST_F(LossOverflowTest, LineEditorAsksAboutLossSerialsOnly)
{
    receive("A", 10, 5);
    const struct {
        const kav::DocKind* kind;
        QStringList answers; // "n" / "y"
        bool written;
        int questions;
    } cases[] = {
        { &kav::lossKind(), { "n" }, false, 1 },
        { &kav::lossKind(), { "y" }, true, 1 },
        { &kav::overflowKind(), {}, true, 0 },
    };
    for (const auto& c : cases) {
        db().exec("delete from qmv_tempspxf");
        kav::LineEditor editor(s(), *c.kind, { kav::LineEditMode::StageAdd, "A", 0, "X", today, W1, QString() });
        editor.serialsChanged("S-1\nS-2");
        kav::ScriptedPrompt p;
        for (const QString& a : c.answers)
            a == "y" ? p.yes() : p.no();
        EXPECT_EQ(editor.confirm(p), c.written) << c.kind->code.toStdString();
        EXPECT_EQ(int(p.texts().size()), c.questions);
        if (c.questions) {
            EXPECT_EQ(p.texts().front(),
                QStringLiteral("串号：S-1\r\nS-2\r\n\r\n在仓库中不存在。\r\n确定要把他们保存在仓库中吗？"));
        }
        EXPECT_EQ(number("select count(*) from qmv_tempspxf"), c.written ? 1 : 0);
        if (c.written) {
            EXPECT_EQ(row("select ts_sl,ts_dj,ts_zje from qmv_tempspxf"), "2|0|0");
        }
    }
}

// The pickers list the goods with a stock row in the document's warehouse,
// whatever the quantity; goods without one are not offered.
TEST_F(LossOverflowTest, PickerListsStockedGoods)
{
    receive("A", 10, 5);
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name) values ('C','无库存商品',0,'个')");
    for (const kav::DocKind* k : { &kav::lossKind(), &kav::overflowKind() }) {
        kav::GoodsPicker picker(s(), *k);
        const kav::GoodsPicker::List l = picker.listQuery(false, false, { false, "X", today, W1, QString() });
        const kav::Rows r = db().rows(l.query.sql, l.query.params);
        QStringList goods;
        for (int i = 0; i < r.size(); ++i)
            goods << r.text(i, "g_sn") + ":" + r.text(i, "kc_sl");
        EXPECT_EQ(goods, (QStringList { "A:10", "B:0" }));
        EXPECT_FALSE(k->picker.newGoods);
    }
}

// Loss and overflow picks are staged in qmv_tempspxf (the table without
// units: their lines are in base units), shown with the goods' unit, and
// copied into the kind's lines at price 0; the other staging table stays empty.
TEST_F(LossOverflowTest, PicksAreStagedWithoutUnits)
{
    receive("A", 10, 5);
    for (const kav::DocKind* k : { &kav::lossKind(), &kav::overflowKind() }) {
        DocumentService service(s(), *k);
        const QString n = service.newNumber(today);
        kav::LineEditor editor(s(), *k, { kav::LineEditMode::StageAdd, "A", 0, n, today, W1, QString() });
        editor.quantityChanged(2);
        editor.noteChanged(QStringLiteral("破损"));
        kav::ScriptedPrompt p;
        ASSERT_TRUE(editor.confirm(p)) << p.last().toStdString();
        EXPECT_EQ(row("select g_sn,ts_sl,ts_dj,ts_zje,ts_note,ts_dzl from qmv_tempspxf"), "A|2|0|0|破损|0");
        EXPECT_EQ(number("select count(*) from qmv_tempspxf2"), 0);
        kav::GoodsPicker picker(s(), *k);
        EXPECT_EQ(picker.stagedCount(), 1);
        const kav::Rows staged = rows(picker.stagingQuery());
        ASSERT_EQ(staged.size(), 1);
        EXPECT_EQ(staged.text(0, "dw_name"), QStringLiteral("个"));
        // A change of the staged row stays in the same table.
        const qint64 id = text("select id from qmv_tempspxf").toLongLong();
        kav::LineEditor modi(s(), *k, { kav::LineEditMode::StageModi, "A", id, n, today, W1, QString() });
        EXPECT_EQ(modi.figures().qty, 2);
        modi.quantityChanged(3);
        ASSERT_TRUE(modi.confirm(p)) << p.last().toStdString();
        const QString to = picker.confirm({ false, n, today, W1, QString() });
        const QString p2 = k->line.qty.left(2);
        EXPECT_EQ(
            row(QStringLiteral("select g_sn,%1_sl,%1_dj,%1_zje,%1_note from %2 where gl_djh=?").arg(p2, k->lineTable),
                { to }),
            "A|3|0|0|破损");
        // The picked line names no source: no source number, stock-out link or serial ids.
        EXPECT_EQ(row(QStringLiteral("select ifnull(gl_djh2,'-'),case when idck is null then '-' else 'set' "
                                     "end,ifnull(ids,'-') from %1 where "
                                     "gl_djh=?")
                          .arg(k->lineTable),
                      { to }),
            "-|-|-");
        EXPECT_EQ(number("select count(*) from qmv_tempspxf"), 0);
    }
}

} // namespace kavtest

namespace kavtest {

// The transfer and loss/overflow pickers list staged rows in the order they
// were staged; the other pickers put the last one on top.
TEST_F(LossOverflowTest, StagedRowsInTheOrderEachPickerShowsThem)
{
    receive("A", 10, 5);
    receive("B", 10, 5);
    const struct {
        const kav::DocKind* kind;
        QStringList order;
    } cases[] = { { &kav::stockTransferKind(), { "A", "B" } }, { &kav::lossKind(), { "A", "B" } },
        { &kav::overflowKind(), { "A", "B" } }, { &kav::requisitionKind(), { "B", "A" } },
        { &kav::productionReceiptKind(), { "B", "A" } } };
    for (const auto& c : cases) {
        const QString table = c.kind->stagingTable;
        db().exec(QStringLiteral("delete from %1").arg(table));
        for (const char* g : { "A", "B" })
            db().exec(QStringLiteral("insert into %1 (g_sn,ts_sl,ts_dj,ts_zje,ts_dzl,a_name) values (?,1,1,1,1,?)")
                          .arg(table),
                { QString::fromLatin1(g), s().login.a_name });
        kav::GoodsPicker picker(s(), *c.kind);
        const kav::Rows staged = rows(picker.stagingQuery());
        QStringList goods;
        for (int i = 0; i < staged.size(); ++i)
            goods << staged.text(i, "g_sn");
        EXPECT_EQ(goods, c.order) << c.kind->code.toStdString();
    }
}

} // namespace kavtest
