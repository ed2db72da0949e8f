#include "hostile_texts.h"
#include "interrupting_prompt.h"
#include "sales_return_fixture.h"

#include "core/db/db.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "posting/documents/line_editor.h"
#include "posting/documents/order_docs.h"
#include "posting/documents/order_import.h"
#include "posting/documents/order_modi.h"
#include "posting/ledger/cost_price.h"
#include "purchase/cgd.h"
#include "sales/spdd.h"
#include "sales/spxs.h"

using kav::ApproveResult;
using kav::DocumentService;
using kav::UnapproveResult;

namespace kavtest {
namespace {

// Sales orders on the account set of the sales tests (goods A and B, the
// default customer, handler and warehouse W), with sales orders on.
class SalesOrderTest : public SalesReturnTest {
protected:
    void SetUp() override
    {
        SalesReturnTest::SetUp();
        setting("cs_cs008", "1");
        setting("cs_shdj", "0");
        setting("cs_spck", "0");
        setting("cs_zdzk", "0");
        setting("cs_kc", "1");
        orders = std::make_unique<DocumentService>(s(), kav::salesOrderKind());
        bills = std::make_unique<DocumentService>(s(), kav::salesBillKind());
        receive("A", 50, 10);
        receive("B", 50, 4);
    }

    QString orderLine(const QString& djh, const QString& goods, double qty, double price)
    {
        kav::LineEditor e(s(), kav::salesOrderKind(), { kav::LineEditMode::New, goods, 0, djh, today, W, Customer });
        e.priceChanged(price);
        e.quantityChanged(qty);
        EXPECT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        return e.djh();
    }
    kav::DocHeaderInput header(const QString& djh, double received, int jsfs = 1)
    {
        kav::DocHeaderInput in = input(djh, received);
        in.extra.clear();
        in.extra.insert(kav::spxs_keys::received, received);
        in.extra.insert(kav::spxs_keys::jsfs, jsfs);
        in.extra.insert(kav::spxs_keys::account, QStringLiteral("现金"));
        return in;
    }
    // A saved and approved order of A 10 and B 5 to the default customer.
    QString approvedOrder(double a = 10, double b = 5)
    {
        QString n = orders->newNumber(today);
        n = orderLine(n, "A", a, 20);
        n = orderLine(n, "B", b, 8);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        const auto r = orders->save(prompt, header(n, 0));
        EXPECT_TRUE(r.saved);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        EXPECT_EQ(orders->approve(prompt, r.djh), ApproveResult::Posted);
        return r.djh;
    }
    QList<qint64> lineIds(const QString& order)
    {
        QList<qint64> ids;
        const kav::Rows r = db().rows("select id from qmv_xssp where gl_djh=? order by id", { order });
        for (int i = 0; i < r.size(); ++i)
            ids << r.integer(i, "id");
        return ids;
    }
    kav::OrderImport::Filter all()
    {
        kav::OrderImport::Filter f;
        f.from = "2000-01-01";
        f.to = "9999-12-31";
        f.warehouse = "-1";
        return f;
    }
    int listed(const kav::SqlQuery& q) { return int(db().rows(q.sql, q.params).size()); }
    QString delivered(const QString& order)
    {
        QStringList out;
        const kav::Rows r = db().rows("select ls_cksl,ls_dhbz from qmv_xssp where gl_djh=? order by id", { order });
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "ls_cksl") + ":" + r.text(i, "ls_dhbz");
        return out.join(' ');
    }
    QString saveAndApproveBill(const QString& djh)
    {
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        const auto r = bills->save(prompt, header(djh, 0));
        EXPECT_TRUE(r.saved) << prompt.last().toStdString();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        EXPECT_EQ(bills->approve(prompt, r.djh), ApproveResult::Posted) << prompt.last().toStdString();
        return r.djh;
    }

    std::unique_ptr<DocumentService> orders, bills;
    kav::OrderImport dd { s(), kav::salesOrderTables() };
};

TEST_F(SalesOrderTest, SaveWritesThePendingOrderAndApprovalOnlyChangesItsStatus)
{
    QString n = orders->newNumber(today);
    EXPECT_TRUE(n.startsWith("XD"));
    n = orderLine(n, "A", 3, 20);
    EXPECT_EQ(row("select ls_dj,ls_sl,ls_zsl,ls_zje,ls_cbj,ls_cbj2,ls_zcb,ls_lsj,g_zhxs,t_zp,ls_zhje from qmv_xssp "
                  "where gl_djh=?",
                  { n }),
        "20/3/3/60/10/10/30/25/1//20");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto saved = orders->save(prompt, header(n, 0));
    ASSERT_TRUE(saved.saved);
    EXPECT_TRUE(prompt.said(kav::salesOrderKind().askSavePending));
    EXPECT_EQ(row("select ls_yfje,ls_sfje,ls_status,ls_qk,ls_jsfs,ls_kmmc from qmv_xsd where gl_djh=?", { n }),
        "60/0/0/False/1/现金");
    // An order has no discount and no later collection: both stay empty.
    EXPECT_EQ(
        row("select ls_th,ls_dhbz,ls_yhje is null,ls_hkje is null from qmv_xsd where gl_djh=?", { n }), "0/0/1/1");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核销售订单%1，共1种商品").arg(n));

    const double stockBefore = stock("A");
    const double balanceBefore = balance();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(orders->approve(prompt, n), ApproveResult::Posted);
    EXPECT_EQ(row("select ls_status,ls_checker from qmv_xsd where gl_djh=?", { n }), "1/admin");
    EXPECT_EQ(row("select ls_cksl,ls_dhbz,id2=id from qmv_xssp where gl_djh=?", { n }), "0/0/1");
    // Nothing moves: no stock, no account, no ledger row.
    EXPECT_EQ(stock("A"), stockBefore);
    EXPECT_EQ(balance(), balanceBefore);
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "0");
}

// Order 10 + 5, approve, import both lines into a bill, approve the bill.
// A save that fails part way writes nothing: no header without its log,
// and the draft's lines stay under the number the window shows, so the
// operator saves again once the fault is gone.
TEST_F(SalesOrderTest, ASaveThatFailsPartWayWritesNothing)
{
    QString n = orders->newNumber(today);
    n = orderLine(n, "A", 3, 20);
    const bool server = db().isServer();
    if (server) {
        db().exec("create or replace function kav_log_fault() returns trigger language plpgsql as "
                  "$$ begin raise exception 'injected fault'; end $$");
        db().exec("create trigger log_fault before insert on qmv_log for each row execute function kav_log_fault()");
    } else {
        db().exec("create temp trigger log_fault before insert on qmv_log begin select raise(abort,'injected fault'); "
                  "end");
    }
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_THROW(orders->save(prompt, header(n, 0)), kav::DbError);
    db().exec(server ? "drop trigger log_fault on qmv_log" : "drop trigger temp.log_fault");
    EXPECT_EQ(text("select count(*) from qmv_xsd where gl_djh=?", { n }), "0");
    EXPECT_EQ(text("select count(*) from qmv_xssp where gl_djh=?", { n }), "1");

    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto saved = orders->save(prompt, header(n, 0));
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(text("select ls_yfje from qmv_xsd where gl_djh=?", { saved.djh }), "60");
}

TEST_F(SalesOrderTest, ABillFromTheOrderDeliversItAndItsUnapprovalOpensItAgain)
{
    const QString order = approvedOrder();
    EXPECT_EQ(listed(dd.orderQuery(all())), 1);
    const kav::OrderImport::Result r = dd.importLines({ bills->newNumber(today), today }, lineIds(order), false);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.header.partyCode, Customer);
    EXPECT_EQ(r.header.orderNo, order);
    EXPECT_EQ(row("select g_sn,ls_sl,ls_dj,ls_zje,gl_djh2,ls_cbj,ls_cbj2,ls_zcb from qmv_lsxssp where gl_djh=? "
                  "order by id",
                  { r.djh }),
        "A/10/20/200/" + order + "/10/10/100");
    EXPECT_EQ(
        text("select count(*) from qmv_lsxssp a join qmv_xssp b on a.id3=b.id2 where a.gl_djh=?", { r.djh }), "2");
    // The copied lines hold no list of stock batches; the cost step marks
    // them as lines of no source document.
    EXPECT_EQ(
        text("select count(*) from qmv_lsxssp where gl_djh=? and ids is null and gl_djh3='' and idck=0", { r.djh }),
        "2");
    // The draft does not count on the order: the lines are still open as
    // listed, and a second import takes them again.
    const kav::OrderImport::Result again = dd.importLines({ r.djh, today }, lineIds(order), false);
    EXPECT_EQ(again.lines, 2);
    EXPECT_TRUE(again.held.isEmpty());
    EXPECT_EQ(text("select count(*) from qmv_lsxssp where gl_djh=?", { r.djh }), "4");
    db().exec("delete from qmv_lsxssp where gl_djh=? and id not in (select id from qmv_lsxssp where gl_djh=? order by "
              "id limit 2)",
        { r.djh, r.djh });

    const QString billNo = saveAndApproveBill(r.djh);
    EXPECT_EQ(delivered(order), "10:1 5:1");
    EXPECT_EQ(listed(dd.orderQuery(all())), 0);
    kav::OrderImport::Filter done = all();
    done.showDone = true;
    EXPECT_EQ(listed(dd.orderQuery(done)), 1);

    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(bills->unapprove(prompt, billNo), UnapproveResult::Done);
    EXPECT_EQ(delivered(order), "0:0 0:0");
    EXPECT_EQ(listed(dd.orderQuery(all())), 1);
}

TEST_F(SalesOrderTest, AWholeOrderReplacesTheBillsLinesWithItsOpenQuantities)
{
    const QString order = approvedOrder();
    const QString n = bills->newNumber(today);
    kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "B", 0, n, today, W, Customer });
    ASSERT_TRUE(e.confirm(prompt));
    // 4 of A already delivered by an earlier bill.
    const kav::OrderImport::Result first
        = dd.importLines({ bills->newNumber(today), today }, { lineIds(order)[0] }, false);
    db().exec("update qmv_lsxssp set ls_sl=4,ls_zsl=4 where gl_djh=?", { first.djh });
    saveAndApproveBill(first.djh);
    EXPECT_EQ(delivered(order), "4:0 0:0");

    const kav::OrderImport::Result r = dd.importOrder({ e.djh(), today }, order, false);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(text("select group_concat(g_sn||':'||cast(ls_sl as integer),' ') from (select * from qmv_lsxssp where "
                   "gl_djh=? order "
                   "by id)",
                  { r.djh }),
        "A:6 B:5");
    // "导入单据的原始数量": every line at its ordered quantity, whatever was delivered.
    const kav::OrderImport::Result orig = dd.importOrder({ r.djh, today }, order, true);
    EXPECT_EQ(text("select group_concat(g_sn||':'||cast(ls_sl as integer),' ') from (select * from qmv_lsxssp where "
                   "gl_djh=? order "
                   "by id)",
                  { orig.djh }),
        "A:10 B:5");
    EXPECT_TRUE(orig.held.isEmpty());
}

// Order lines come into the bill with the order's unrounded products, even
// when totals keep fewer decimals; every line of the bill whose goods came
// with the order takes the goods' cost at the bill's date, as it is; the
// orders are listed newest first by their row, not by their number.
TEST_F(SalesOrderTest, ImportedLinesKeepTheOrdersProductsAndTheGoodsCost)
{
    setting("cs_zjews", "1");
    setting("cs_jews", "1");
    receive("A", 3, 10.5);
    const QString order = approvedOrder();
    db().exec("update qmv_xssp set ls_dj=3.96627,ls_taxdj=3.96627,ls_dzl=1 where gl_djh=? and g_sn='A'", { order });
    const QString n = bills->newNumber(today);
    kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    ASSERT_TRUE(e.confirm(prompt));
    db().exec("update qmv_lsxssp set ls_cbj2=99,ls_cbj=99,ls_zcb=99 where gl_djh=?", { e.djh() });
    const kav::OrderImport::Result r = dd.importLines({ e.djh(), today }, { lineIds(order)[0] }, false);
    ASSERT_TRUE(r.done);
    const double c = kav::getCbjAt(s(), "A", W, today);
    const QString cost = kav::numberText(kav::numeric8(c));
    EXPECT_EQ(
        row("select ls_je,ls_zje,ls_taxje,ls_cbj2,ls_cbj,ls_zcb from qmv_lsxssp where gl_djh=? and id3>0", { r.djh }),
        "39.6627/39.6627/0/" + cost + "/" + cost + "/" + kav::numberText(kav::numeric8(10 * c)));
    // The hand-typed line of the same goods takes the same cost.
    EXPECT_EQ(
        row("select ls_cbj2,ls_zcb from qmv_lsxssp where gl_djh=? and ifnull(id3,0)=0", { r.djh }), cost + "/" + cost);

    // A later order under a smaller number is listed first.
    const QString later = approvedOrder();
    db().exec("update qmv_xsd set gl_djh='XD000000000001' where gl_djh=?", { later });
    db().exec("update qmv_xssp set gl_djh='XD000000000001' where gl_djh=?", { later });
    kav::OrderImport::Filter done = all();
    done.showDone = true;
    const kav::SqlQuery q = dd.orderQuery(done);
    const kav::Rows listedOrders = db().rows(q.sql, q.params);
    ASSERT_EQ(listedOrders.size(), 2);
    EXPECT_EQ(listedOrders.text(0, "gl_djh"), "XD000000000001");
}

// A scanned order line keeps the price before its rounding as its amount
// (a carton's price of 35.555: 35.56 and 35.555); a price, tax or discount
// typed into the grid leaves the line's total cost alone, a quantity
// recomputes it; a quantity typed into the grid is to go out later with
// cs_spck, on the order as on the bill.
TEST_F(SalesOrderTest, ScannedAndGridEditedLinesOfTheBillAndTheOrder)
{
    setting("cs_zjews", "0");
    setting("cs_spck", "1");
    db().exec("update qmv_goodsdw set g_sj=35.555 where g_sn='A' and dw_name='箱'");
    const struct {
        DocumentService* doc;
        const char* lines;
        const char* scanned;
    } kinds[] = { { bills.get(), "qmv_lsxssp", nullptr }, { orders.get(), "qmv_xssp", "35.56/35.555" } };
    for (const auto& c : kinds) {
        const QString lines = QString::fromLatin1(c.lines);
        SCOPED_TRACE(c.lines);
        const auto r = c.doc->scanBarcode(prompt, c.doc->newNumber(today), today, "6900012", W, {}, Customer);
        ASSERT_TRUE(r.added) << prompt.last().toStdString();
        if (c.scanned) {
            EXPECT_EQ(row("select ls_dj,ls_je from " + lines + " where id=?", { r.lineId }), c.scanned);
            // No remark and no serial numbers at all.
            EXPECT_EQ(
                row("select ls_bz is null,g_xlh is null,g_xlh2 is null from " + lines + " where id=?", { r.lineId }),
                "1/1/1");
        }
        db().exec("update " + lines + " set ls_zcb=7.77 where id=?", { r.lineId });
        const struct {
            const char* field;
            const char* value;
            const char* zcb;
        } edits[] = { { "dj", "30", "7.77" }, { "taxdj", "31", "7.77" }, { "tax", "3", "7.77" },
            { "dzl", "0.9", "7.77" }, { "sl", "2", "240" } };
        for (const auto& e : edits) {
            ASSERT_TRUE(c.doc->setChange(r.lineId, e.field, e.value, &prompt)) << e.field;
            EXPECT_EQ(text("select ls_zcb from " + lines + " where id=?", { r.lineId }), e.zcb) << e.field;
        }
        EXPECT_EQ(text("select ls_cksl from " + lines + " where id=?", { r.lineId }), "0");
    }
}

// A code that is both a goods barcode of its own (qmv_goodstm) and an
// auxiliary unit's barcode: the order takes the unit (one box of 12 at the
// box's price 230), the bill the goods' own barcode (one piece).
TEST_F(SalesOrderTest, AUnitsBarcodeListedAmongTheGoodsBarcodes)
{
    db().exec("insert into qmv_goodstm (g_sn,g_tmbz,g_sptm) values ('A','','6900012')");
    const struct {
        DocumentService* doc;
        const char* lines;
        const char* taken; // unit, base quantity, price
    } kinds[] = { { orders.get(), "qmv_xssp", "箱/12/230" }, { bills.get(), "qmv_lsxssp", "个/1/20" } };
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.lines);
        const auto r = c.doc->scanBarcode(prompt, c.doc->newNumber(today), today, "6900012", W, {}, Customer);
        ASSERT_TRUE(r.added) << prompt.last().toStdString();
        EXPECT_EQ(
            row(QStringLiteral("select dw_name,ls_zsl,ls_dj from %1 where id=?").arg(QString::fromLatin1(c.lines)),
                { r.lineId }),
            c.taken);
    }
}

// The import takes each order line's open quantity as the order lists it
// (ordered less what approved bills delivered): what a bill not yet approved
// took, the order's void flag and its customer take nothing off and refuse
// nothing; the line view offers the lines of a void order too.
TEST_F(SalesOrderTest, TheImportTakesTheOpenQuantityAsListed)
{
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje,kt_sn,ck_sn) select '100009','二号客户',"
              "'EHKH',0,0,kt_sn,ck_sn from qmv_khxx where kh_sn=?",
        { Customer });
    const struct {
        const char* name;
        bool voided; // the order is void
        bool pendingBill; // a bill not yet approved took 6 of A before
        bool otherCustomer; // the bill already holds a line of another customer's order
        bool wholeOrder; // 单据表 rather than the chosen lines
        int lineViewRows; // lines the line view offers (A and B)
        const char* taken; // quantities the bill then holds of this order
    } cases[] = {
        { "plain lines", false, false, false, false, 2, "A:10 B:5" },
        { "a pending bill took some", false, true, false, false, 2, "A:10 B:5" },
        { "a pending bill took some, whole order", false, true, false, true, 2, "A:10 B:5" },
        { "void order, lines", true, false, false, false, 2, "A:10 B:5" },
        { "void order, whole order", true, false, false, true, 2, "A:10 B:5" },
        { "another customer's line on the bill", false, false, true, false, 2, "A:10 B:5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("delete from qmv_lsxssp");
        db().exec("delete from qmv_xsd");
        db().exec("delete from qmv_xssp");
        const QString order = approvedOrder();
        QString n = bills->newNumber(today);
        if (c.pendingBill) {
            const kav::OrderImport::Result other
                = dd.importLines({ bills->newNumber(today), today }, { lineIds(order)[0] }, false);
            ASSERT_EQ(other.lines, 1);
            db().exec("update qmv_lsxssp set ls_sl=6,ls_zsl=6,a_name='另一个' where gl_djh=?", { other.djh });
            n = bills->newNumber(today);
        }
        if (c.otherCustomer) {
            const QString theirs = approvedOrder(2, 1);
            db().exec("update qmv_xsd set kh_sn='100009' where gl_djh=?", { theirs });
            const kav::OrderImport::Result first = dd.importLines({ n, today }, { lineIds(theirs)[0] }, false);
            ASSERT_TRUE(first.done);
            n = first.djh;
        }
        if (c.voided) {
            prompt.answers.push_back(kav::Prompt::Answer::Yes);
            ASSERT_TRUE(kav::orders::toggleVoid(s(), prompt, kav::salesOrderTables(), order));
        }
        kav::OrderImport::Filter f = all();
        f.key = order;
        EXPECT_EQ(listed(dd.lineQuery(f)), c.lineViewRows);
        const kav::OrderImport::Result r = c.wholeOrder ? dd.importOrder({ n, today }, order, false)
                                                        : dd.importLines({ n, today }, lineIds(order), false);
        ASSERT_TRUE(r.done);
        EXPECT_TRUE(r.refusal.isEmpty());
        EXPECT_TRUE(r.held.isEmpty());
        EXPECT_EQ(r.header.orderNo, order);
        EXPECT_EQ(text("select group_concat(g_sn||':'||cast(ls_sl as integer),' ') from (select * from qmv_lsxssp "
                       "where gl_djh=? and gl_djh2=? order by id)",
                      { r.djh, order }),
            c.taken);
    }
}

// Chosen lines with nothing open take nothing, and the bill keeps its own
// header; a void order is listed only with "显示已完成单据".
TEST_F(SalesOrderTest, ChosenLinesWithNothingOpenLeaveTheBillAsItWas)
{
    const QString order = approvedOrder();
    db().exec("update qmv_xssp set ls_cksl=ls_sl where gl_djh=?", { order });
    const kav::OrderImport::Result r = dd.importLines({ bills->newNumber(today), today }, lineIds(order), false);
    EXPECT_EQ(r.lines, 0);
    EXPECT_TRUE(r.header.orderNo.isEmpty());
    EXPECT_EQ(text("select count(*) from qmv_lsxssp"), "0");
    // The first line taken, not the first chosen, names the order whose
    // header the bill takes.
    const QString next = approvedOrder(3, 2);
    const kav::OrderImport::Result taken
        = dd.importLines({ bills->newNumber(today), today }, { lineIds(order)[0], lineIds(next)[1] }, false);
    EXPECT_EQ(taken.lines, 1);
    EXPECT_EQ(taken.header.orderNo, next);
    db().exec("delete from qmv_lsxssp");

    const QString open = approvedOrder();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    ASSERT_TRUE(kav::orders::toggleVoid(s(), prompt, kav::salesOrderTables(), open));
    EXPECT_EQ(prompt.last(), "单据作废后不能继续导入到商品销售单，确认吗？");
    EXPECT_EQ(listed(dd.orderQuery(all())), 1);
    kav::OrderImport::Filter done = all();
    done.showDone = true;
    EXPECT_EQ(listed(dd.orderQuery(done)), 3);
    kav::QueryFilter f { "2000-01-01", "9999-12-31", "", "" };
    EXPECT_EQ(listed(orders->docViewQuery(f)), 2);
    EXPECT_EQ(listed(orders->detailQuery(f)), 4);
    f.withVoid = true;
    EXPECT_EQ(listed(orders->docViewQuery(f)), 3);
    EXPECT_EQ(listed(orders->detailQuery(f)), 6);
}

// An operator bound to warehouses who has none to choose gives the empty
// warehouse code: the order query of either kind and the import list no
// order. "-1" lists the orders of every warehouse, a code those of its own.
TEST_F(SalesOrderTest, NoWarehouseChosenListsNoOrder)
{
    approvedOrder();
    db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_hkje,u_sn,j_note,a_name,j_qk,"
              "j_status,j_jsfs,j_kmmc) values ('CD1','100001',?,?,10,0,0,0,'100001','','admin',0,1,0,'')",
        { W, today + " 09:00" });
    db().exec("insert into qmv_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl,jh_dj,jh_dzl,jh_je,jh_zje,id2,id3) values "
              "('CD1','A',1,0,0,10,1,10,10,0,0)");
    db().exec("update qmv_cgsp set id2=id");
    for (const kav::OrderTables* t : { &kav::salesOrderTables(), &kav::purchaseOrderTables() }) {
        kav::OrderImport import(s(), *t);
        const struct {
            const char* warehouse;
            int orders, lines;
        } cases[] = { { "-1", 1, 2 }, { "100001", 1, 2 }, { "100002", 0, 0 }, { "", 0, 0 } };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.warehouse) + (t == &kav::salesOrderTables() ? " sales" : " purchase"));
            kav::QueryFilter f { "2000-01-01", "9999-12-31", "", "" };
            f.warehouse = QString::fromLatin1(c.warehouse);
            EXPECT_EQ(listed(kav::orders::docViewQuery(*t, f)), c.orders);
            const int lines = listed(kav::orders::detailQuery(*t, f));
            EXPECT_EQ(lines > 0, c.lines > 0);
            kav::OrderImport::Filter in = all();
            in.warehouse = f.warehouse;
            EXPECT_EQ(listed(import.orderQuery(in)), c.orders);
            EXPECT_EQ(listed(import.lineQuery(in)) > 0, c.lines > 0);
        }
    }
}

// Un-approving an order that bills drew from keeps what they took, and so
// does approving it again: the count is taken from the approved bills, which
// still name its lines, so what was delivered is not offered a second time
// (it used to restart at 0 and offer the whole order again). A bill
// un-approved afterwards takes its quantity off, never below 0.
TEST_F(SalesOrderTest, ReapprovalKeepsWhatTheApprovedBillsDelivered)
{
    const QString order = approvedOrder();
    const kav::OrderImport::Result r = dd.importLines({ bills->newNumber(today), today }, { lineIds(order)[0] }, false);
    const QString billNo = saveAndApproveBill(r.djh);
    EXPECT_EQ(delivered(order), "10:1 0:0");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(orders->unapprove(prompt, order), UnapproveResult::Done);
    EXPECT_EQ(prompt.last(), "您的操作将取消审核当前的单据，确认吗？");
    EXPECT_EQ(text("select ls_status from qmv_xsd where gl_djh=?", { order }), "0");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(delivered(order), "10:1 0:0");
    EXPECT_EQ(orders->approve(prompt, order), ApproveResult::Posted);
    EXPECT_EQ(delivered(order), "10:1 0:0");
    EXPECT_EQ(listed(dd.lineQuery(all())), 1); // only B is open
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(bills->unapprove(prompt, billNo), UnapproveResult::Done);
    EXPECT_EQ(delivered(order), "0:0 0:0");
    EXPECT_EQ(listed(dd.lineQuery(all())), 2);
}

TEST_F(SalesOrderTest, TheLineEditorChecksInOrder)
{
    setting("cs_zdzk", "0.8");
    const QString n = orders->newNumber(today);
    // The discount is looked at before the quantity.
    const struct {
        double discount, price, qty;
        const char* message;
    } cases[] = {
        { 0, 20, 0, "打折率错误，重新输入！" },
        { 1, 20, 0, "数量不能为0或负数，重新输入！" },
        { 0.5, 20, 1, "商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！" },
        { 1, 5, 1, "打折后售价小于进价，继续销售吗?" },
    };
    db().exec("update qmv_goods set g_jj=6 where g_sn='A'");
    for (const auto& c : cases) {
        kav::LineEditor e(s(), kav::salesOrderKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
        e.priceChanged(c.price);
        e.quantityChanged(c.qty);
        e.discountChanged(c.discount);
        prompt.answers.push_back(kav::Prompt::Answer::No);
        EXPECT_FALSE(e.confirm(prompt));
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
    }
    // Below the cost (10) but above the purchase price (6).
    kav::LineEditor e(s(), kav::salesOrderKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    e.priceChanged(8);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(e.confirm(prompt));
    EXPECT_EQ(prompt.last(), "该商品销售价格低于其成本价格，是否继续销售?");
    EXPECT_EQ(text("select count(*) from qmv_xssp"), "0");
}

TEST_F(SalesOrderTest, TheHeaderChangeRefusesAWarehouseWithoutTheGoods)
{
    QString n = orderLine(orders->newNumber(today), "A", 2, 20);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    n = orders->save(prompt, header(n, 0)).djh;
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100009','空仓库','')");
    kav::OrderModi m(s(), prompt, kav::salesOrderTables(), n);
    ASSERT_TRUE(m.found());
    kav::OrderModi::Input in;
    in.party = Customer;
    in.handler = text("select u_sn from qmv_xsd where gl_djh=?", { n });
    in.warehouse = "100009";
    in.note = "改仓库";
    EXPECT_EQ(m.save(in), "");
    EXPECT_EQ(prompt.last(), "当前仓库中不存在商品：“A”，不能更换仓库！");
    in.warehouse = W;
    EXPECT_EQ(m.save(in), n);
    EXPECT_EQ(text("select ls_note from qmv_xsd where gl_djh=?", { n }), "改仓库");
}

// An order approved by another operator while its header change was open is
// left as it is, and the operator is told so.
TEST_F(SalesOrderTest, AHeaderChangeOfAnOrderApprovedMeanwhileIsRefused)
{
    QString n = orderLine(orders->newNumber(today), "A", 1, 20);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    n = orders->save(prompt, header(n, 0)).djh;
    kav::OrderModi m(s(), prompt, kav::salesOrderTables(), n);
    ASSERT_TRUE(m.found());
    db().exec("update qmv_xsd set ls_status=1 where gl_djh=?", { n });
    kav::OrderModi::Input in;
    in.party = Customer;
    in.handler = text("select u_sn from qmv_xsd where gl_djh=?", { n });
    in.warehouse = W;
    in.note = "改了";
    prompt.clear();
    EXPECT_EQ(m.save(in), "");
    EXPECT_EQ(prompt.last(), "该单据已审核，不能修改！");
    EXPECT_EQ(text("select ls_note from qmv_xsd where gl_djh=?", { n }), "");
}

// Another PC takes back or deletes an approved sales order while this one's
// operator reads the question of 单据作废 / 取消作废 or 取消审核: refused
// with the reason, nothing written (the purchase order shares the code; this
// drives the sales order's own tables).
TEST_F(SalesOrderTest, AVoidOrUnapprovalOfAnOrderChangedElsewhereIsRefused)
{
    const auto elsewhere = [&](bool deleted, const QString& n) {
        auto other = otherCopy(prog.dir(), s());
        kav::ScriptedPrompt quiet;
        kav::UnapproveOptions batch;
        batch.batch = true;
        ASSERT_EQ(kav::orders::unapprove(*other, quiet, kav::salesOrderTables(), n, batch), UnapproveResult::Done);
        if (deleted) {
            other->db().exec("delete from qmv_xssp where gl_djh=?", { n });
            other->db().exec("delete from qmv_xsd where gl_djh=?", { n });
        }
    };
    struct Case {
        const char* name;
        bool deleted;
        std::function<bool(kav::Prompt&, const QString&)> action; // true: reported done
    };
    const Case cases[] = {
        { "void, taken back", false,
            [&](kav::Prompt& p, const QString& n) { return kav::orders::toggleVoid(s(), p, kav::salesOrderTables(), n); } },
        { "void, deleted", true,
            [&](kav::Prompt& p, const QString& n) { return kav::orders::toggleVoid(s(), p, kav::salesOrderTables(), n); } },
        { "un-approval, taken back", false,
            [&](kav::Prompt& p, const QString& n) { return orders->unapprove(p, n) == UnapproveResult::Done; } },
        { "un-approval, deleted", true,
            [&](kav::Prompt& p, const QString& n) { return orders->unapprove(p, n) == UnapproveResult::Done; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = approvedOrder();
        InterruptingPrompt p;
        QString before;
        p.meanwhile = [&] {
            elsewhere(c.deleted, n);
            before = row("select ls_status,ls_qk,ls_checker from qmv_xsd where gl_djh=?", { n });
        };
        EXPECT_FALSE(c.action(p, n));
        EXPECT_EQ(p.last(), c.deleted ? DocumentService::kDocGone : DocumentService::kNoLongerApproved);
        EXPECT_EQ(row("select ls_status,ls_qk,ls_checker from qmv_xsd where gl_djh=?", { n }),
            before);
    }
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

TEST_F(SalesOrderTest, ARetailPriceFollowsTheUnitOfAChangedOrderLineOnly)
{
    // The order's editor writes the retail price on every change, so a line
    // changed to cartons takes the carton's 280; the bill's keeps the one its
    // line was made with.
    const struct {
        const kav::DocKind& kind;
        const char* table;
        const char* retail;
    } kinds[] = { { kav::salesOrderKind(), "qmv_xssp", "280" }, { kav::salesBillKind(), "qmv_lsxssp", "25" } };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.table);
        kav::LineEditor fresh(s(), k.kind, { kav::LineEditMode::New, "A", 0, "", today, W, Customer });
        fresh.priceChanged(30);
        ASSERT_TRUE(fresh.confirm(prompt)) << prompt.last().toStdString();
        const QString n = fresh.djh();
        const qint64 id
            = text(QStringLiteral("select max(id) from %1 where gl_djh=?").arg(k.table), { n }).toLongLong();
        EXPECT_EQ(text(QStringLiteral("select ls_lsj from %1 where id=?").arg(k.table), { id }), "25");
        kav::LineEditor changed(s(), k.kind, { kav::LineEditMode::Draft, "A", id, n, today, W, Customer });
        changed.unitChanged("箱");
        ASSERT_TRUE(changed.confirm(prompt)) << prompt.last().toStdString();
        EXPECT_EQ(text(QStringLiteral("select dw_name from %1 where id=?").arg(k.table), { id }), "箱");
        EXPECT_EQ(text(QStringLiteral("select ls_lsj from %1 where id=?").arg(k.table), { id }), k.retail);
    }
}

} // namespace
} // namespace kavtest

namespace kavtest {

// A barcode pasted or scanned with control characters in the sales order
// and the sales return, on either engine: see checkHostileScans.
TEST_F(SalesOrderTest, BarcodesWithControlCharactersInTheOrderAndTheReturn)
{
    for (kav::DocumentService* doc : { orders.get(), &service() }) {
        SCOPED_TRACE(doc->kind().lineTable.toStdString());
        checkHostileScans(*doc, db(), today, W, Customer, QStringLiteral("6900001"), QStringLiteral("A"));
    }
}

} // namespace kavtest
