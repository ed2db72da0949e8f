#include "hostile_texts.h"
#include "interrupting_prompt.h"
#include "receipt_fixture.h"

#include "core/operation_log.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/line_editor.h"
#include "posting/documents/lines_gone.h"
#include "posting/documents/order_modi.h"
#include "purchase/cgd.h"
#include "purchase/cgjh_import_dd.h"
#include "purchase/cgth.h"

#include <QDate>

using kav::ApproveResult;
using kav::Prompt;
using kav::UnapproveResult;

namespace kavtest {
namespace {

// Orders and receipts side by side: `order` walks purchase orders through the
// frame, the fixture's own service the receipts.
class OrderTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        setting(QStringLiteral("cs_cs007"), QStringLiteral("1"));
        order_ = std::make_unique<kav::DocumentService>(s(), kav::purchaseOrderKind());
    }

    kav::DocumentService& order() { return *order_; }

    // A draft order line as the picker writes it.
    QString orderLine(const QString& djh, const QString& goods, double qty, double price, double baseQty = 0)
    {
        kav::DocLineValues v;
        v.goods = goods;
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = price;
        v.qty = qty;
        v.baseQty = baseQty > 0 ? baseQty : qty;
        v.amount = v.total = qty * price;
        return order().insertLine(djh, today, v);
    }
    QString saveOrder(const QString& djh, double paid, int jsfs = 0)
    {
        prompt.answers.push_back(Prompt::Answer::Yes);
        const auto r = order().save(prompt, input(djh, paid, jsfs));
        EXPECT_TRUE(r.saved) << prompt.last().toStdString();
        return r.djh;
    }
    // An approved order of goods A: 10 at 12.
    QString approvedOrder(double qty = 10, double baseQty = 0)
    {
        const QString n = order().newNumber(today);
        orderLine(n, "A", qty, 12, baseQty);
        const QString saved = saveOrder(n, qty * 12);
        EXPECT_EQ(order().approve(prompt, saved), ApproveResult::Posted);
        return saved;
    }
    qint64 lineOf(const QString& orderNo, const QString& goods = QStringLiteral("A"))
    {
        return text("select id from qmv_cgsp where gl_djh=? and g_sn=?", { orderNo, goods }).toLongLong();
    }
    QString received(const QString& orderNo)
    {
        return row("select jh_rksl,jh_qxsl from qmv_cgsp where gl_djh=?", { orderNo });
    }
    // Saves and approves the receipt draft `djh` as it stands.
    QString approveReceipt(const QString& djh)
    {
        const QString saved = save(input(djh, number("select sum(jh_zje) from qmv_jhsp where gl_djh=?", { djh })));
        EXPECT_EQ(kav::checkCgjh(s(), prompt, saved), ApproveResult::Posted) << prompt.last().toStdString();
        return saved;
    }
    kav::CgjhImportDD::Filter all()
    {
        kav::CgjhImportDD::Filter f;
        f.from = today;
        f.to = today;
        f.warehouse = QStringLiteral("-1");
        return f;
    }
    int orders(const kav::CgjhImportDD::Filter& f)
    {
        return int(db().rows(dd.orderQuery(f).sql, dd.orderQuery(f).params).size());
    }

    std::unique_ptr<kav::DocumentService> order_;
    kav::CgjhImportDD dd { s() };
};

TEST_F(OrderTest, SaveApproveVoidAndUnapprove)
{
    const QString n = order().newNumber(today);
    EXPECT_TRUE(n.startsWith("CD" + QDate::currentDate().toString("yyMMdd")));
    orderLine(n, "A", 3, 12);
    orderLine(n, "B", 2, 5);
    const QString saved = saveOrder(n, 46);
    EXPECT_TRUE(prompt.said(kav::purchaseOrderKind().askSavePending));
    EXPECT_EQ(
        row("select j_status,j_qk,j_yfje,j_sfje,j_checker from qmv_cgd where gl_djh=?", { saved }), "0/False/46/46/");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核采购订单%1，共2种商品").arg(saved));
    // While entered, a line's received quantity is its ordered quantity.
    EXPECT_EQ(text("select count(*) from qmv_cgsp where gl_djh=? and jh_rksl=jh_sl", { saved }), "2");

    // Approval: status only; the lines are ready to count receipts. Nothing posts.
    prompt.answers.push_back(Prompt::Answer::Yes);
    EXPECT_EQ(order().approveSelected(prompt, saved), ApproveResult::Posted);
    EXPECT_EQ(prompt.last(), "您确认审核当前单据吗？");
    EXPECT_EQ(row("select j_status,j_checker,j_chkrq from qmv_cgd where gl_djh=?", { saved }), "1/admin/" + today);
    EXPECT_EQ(
        text("select count(*) from qmv_cgsp where gl_djh=? and jh_rksl=0 and jh_qxsl=0 and id2=id", { saved }), "2");
    EXPECT_EQ(text("select count(*) from qmv_goodslist"), "0");
    EXPECT_EQ(text("select count(*) from qmv_kcsp where g_sn in ('A','B')"), "0");

    // Void and un-void: the document view hides void orders unless asked.
    kav::QueryFilter f;
    f.from = f.to = today;
    auto listed = [&](bool withVoid) {
        f.withVoid = withVoid;
        const kav::SqlQuery q = order().docViewQuery(f);
        return int(db().rows(q.sql, q.params).size());
    };
    EXPECT_EQ(listed(false), 1);
    prompt.answers.push_back(Prompt::Answer::Yes);
    EXPECT_TRUE(kav::cgd::toggleVoid(s(), prompt, saved));
    EXPECT_EQ(prompt.last(), kav::cgd::askVoid);
    EXPECT_EQ(listed(false), 0);
    EXPECT_EQ(listed(true), 1);
    prompt.answers.push_back(Prompt::Answer::No);
    EXPECT_FALSE(kav::cgd::toggleVoid(s(), prompt, saved));
    EXPECT_EQ(prompt.last(), kav::cgd::askUnvoid);
    EXPECT_TRUE(kav::cgd::isVoid(s(), saved));
    prompt.answers.push_back(Prompt::Answer::Yes);
    EXPECT_TRUE(kav::cgd::toggleVoid(s(), prompt, saved));
    EXPECT_FALSE(kav::cgd::isVoid(s(), saved));

    // Un-approval asks, then the order is pending again.
    prompt.answers.push_back(Prompt::Answer::No);
    EXPECT_EQ(order().unapprove(prompt, saved), UnapproveResult::Declined);
    prompt.answers.push_back(Prompt::Answer::Yes);
    EXPECT_EQ(order().unapprove(prompt, saved), UnapproveResult::Done);
    EXPECT_EQ(prompt.last(), kav::cgd::askUnapprove);
    EXPECT_EQ(row("select j_status,j_checker,j_chkrq from qmv_cgd where gl_djh=?", { saved }), "0//");
    EXPECT_EQ(order().unapprove(prompt, saved), UnapproveResult::NotApproved);
}

TEST_F(OrderTest, ApproveOnSaveAndTheAmountSaved)
{
    struct Case {
        const char* spread; // cs_xsjgts
        int jsfs;
        const char* yfje;
    } cases[] = { { "0", 0, "90" }, { "1", 0, "100" }, { "0", 1, "100" } };
    for (const Case& c : cases) {
        setting("cs_xsjgts", c.spread);
        const QString n = order().newNumber(today);
        orderLine(n, "A", 10, 10);
        const QString saved = saveOrder(n, 90, c.jsfs);
        EXPECT_EQ(text("select j_yfje from qmv_cgd where gl_djh=?", { saved }), c.yfje) << c.spread << c.jsfs;
        EXPECT_EQ(text("select jh_zje from qmv_cgsp where gl_djh=?", { saved }), "100"); // lines untouched
    }
    setting("cs_shdj", "1");
    const int logs = text("select count(*) from qmv_log").toInt();
    const QString n = order().newNumber(today);
    orderLine(n, "A", 4, 12);
    const QString saved = saveOrder(n, 48);
    EXPECT_TRUE(prompt.said(kav::purchaseOrderKind().askSaveApprove));
    EXPECT_EQ(text("select j_status from qmv_cgd where gl_djh=?", { saved }), "1");
    EXPECT_EQ(received(saved), "0/0");
    EXPECT_EQ(text("select count(*) from qmv_log").toInt(), logs);
}

TEST_F(OrderTest, ApprovalOfADuplicatedNumberLeavesOneRow)
{
    const QString n = approvedOrder();
    db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_status,a_name) values (?,'100001','100001',"
              "'100001',?,0,'王五')",
        { n, today });
    EXPECT_EQ(kav::cgd::checkDj(s(), n), ApproveResult::AlreadyApproved);
    EXPECT_EQ(text("select count(*) from qmv_cgd where gl_djh=?", { n }), "1");
}

TEST_F(OrderTest, ScansReadUpToTheFullWidthCommaAndNeverAccumulate)
{
    setting("cs_possk", "1");
    setting("cs_sprk", "1");
    const QString n = order().newNumber(today);
    for (int i = 0; i < 2; ++i) {
        const auto r = order().scanBarcode(prompt, n, today, QStringLiteral("6900001，批次7"), "100001", {});
        EXPECT_TRUE(r.added) << prompt.last().toStdString();
    }
    // Two lines of one, each received 1 whatever cs_sprk says.
    EXPECT_EQ(text("select count(*) from qmv_cgsp where gl_djh=? and jh_sl=1 and jh_rksl=1", { n }), "2");
    EXPECT_EQ(text("select count(*) from qmv_cgsp where gl_djh=?", { n }), "2");
    // No remark and no serial numbers at all.
    EXPECT_EQ(
        text("select count(*) from qmv_cgsp where gl_djh=? and jh_bz is null and g_xlh is null and g_xlh2 is null",
            { n }),
        "2");
}

// A quantity typed into the grid is not raised to the line's serial count;
// the received quantity takes it, or stays 0 while cs_sprk is on.
TEST_F(OrderTest, GridQuantityIsNotRaisedToTheSerialCount)
{
    const struct {
        const char* sprk;
        const char* line; // ordered / received / total
    } cases[] = { { "0", "2/2/24" }, { "1", "2/0/24" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprk);
        setting("cs_sprk", c.sprk);
        db().exec("delete from qmv_cgsp");
        const QString n = order().newNumber(today);
        orderLine(n, "A", 3, 12);
        const qint64 id = lineOf(n);
        db().exec("update qmv_cgsp set g_xlh='S1\r\nS2\r\nS3' where id=?", { id });
        ASSERT_TRUE(order().setChange(id, "sl", "2"));
        EXPECT_EQ(row("select jh_sl,jh_rksl,jh_zje from qmv_cgsp where id=?", { id }), QString::fromUtf8(c.line));
    }
}

TEST_F(OrderTest, ReceiptTakesTheOpenQuantityAndCountsItOnTheOrder)
{
    const QString o = approvedOrder(10, 20); // base quantity 2 per ordered unit
    db().exec("update qmv_cgsp set jh_dzl=0.5,jh_taxdj=13.56,jh_tax=13 where gl_djh=?", { o });
    const QString r = service().newNumber(today);
    auto res = dd.importOrder({ r, today }, o, false);
    ASSERT_TRUE(res.done);
    EXPECT_EQ(res.lines, 1);
    EXPECT_EQ(res.header.partyCode, "100001");
    EXPECT_EQ(row("select jh_sl,jh_je,jh_zje,round(jh_taxje,6),jh_zsl,jh_rksl,gl_djh2,a_name from qmv_jhsp where "
                  "gl_djh=?",
                  { res.djh }),
        "10/60/67.8/7.8/20/10/" + o + "/admin");
    EXPECT_EQ(text("select id3 from qmv_jhsp where gl_djh=?", { res.djh }), QString::number(lineOf(o)));

    // Only 4 come: the receipt's approval counts 4 on the order line.
    ASSERT_TRUE(
        service().setChange(text("select id from qmv_jhsp where gl_djh=?", { res.djh }).toLongLong(), "sl", "4"));
    const QString first = approveReceipt(res.djh);
    EXPECT_EQ(received(o), "4/0");
    EXPECT_EQ(text("select jh_sl-jh_rksl from qmv_cgsp where gl_djh=?", { o }), "6");
    EXPECT_EQ(orders(all()), 1);

    // The next receipt is offered the 6 left, with amounts and base quantity for 6.
    const QString r2 = service().newNumber(today);
    res = dd.importOrder({ r2, today }, o, false);
    EXPECT_EQ(row("select jh_sl,jh_je,jh_zsl from qmv_jhsp where gl_djh=?", { res.djh }), "6/36/12");
    const QString second = approveReceipt(res.djh);
    EXPECT_EQ(received(o), "10/1");
    EXPECT_EQ(orders(all()), 0); // complete: out of the open list
    kav::CgjhImportDD::Filter done = all();
    done.showDone = true;
    EXPECT_EQ(orders(done), 1);

    // Un-approving a receipt opens the line again.
    prompt.answers.push_back(Prompt::Answer::Yes);
    EXPECT_EQ(kav::unCheckCgjh(s(), prompt, second, {}), UnapproveResult::Done) << prompt.last().toStdString();
    EXPECT_EQ(received(o), "4/0");
}

// A receipt takes an order line's open quantity as the order lists it
// (ordered less what approved receipts received), each time it is taken.
TEST_F(OrderTest, AnOrderLineGivesItsListedOpenQuantityEachTime)
{
    const QString o = approvedOrder(10);
    const qint64 line = lineOf(o);
    // A line taken twice into one receipt gives two lines.
    const QString r = service().newNumber(today);
    auto res = dd.importLines({ r, today }, { line }, false);
    EXPECT_EQ(res.lines, 1);
    res = dd.importLines({ res.djh, today }, { line }, false);
    EXPECT_EQ(res.lines, 1);
    EXPECT_TRUE(res.held.isEmpty());
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { res.djh }), "2");
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and jh_sl=10", { res.djh }), "2");

    // The same order into a second receipt while the first is pending: its open 10.
    const QString pending = res.djh;
    save(input(pending, 240));
    const QString r2 = service().newNumber(today);
    res = dd.importOrder({ r2, today }, o, false);
    EXPECT_TRUE(res.done);
    EXPECT_EQ(res.lines, 1);
    EXPECT_TRUE(res.held.isEmpty());
    EXPECT_EQ(text("select jh_sl from qmv_jhsp where gl_djh=?", { res.djh }), "10");
}

// What a receipt not yet approved took, the order's void flag and its
// supplier take nothing off and refuse nothing: each case gives the line's
// open 10; the line view offers the line of a void order too; the first
// line taken gives the receipt its header.
TEST_F(OrderTest, TheImportTakesTheOpenQuantityAsListed)
{
    db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn) values ('100002','二号供货商','EHGHS',"
              "0,'-1')");
    const struct {
        const char* name;
        bool voided;
        bool pendingReceipt; // a pending receipt took 6 before
        bool otherSupplier; // the receipt holds a line of another supplier's order
        bool wholeOrder;
    } cases[] = {
        { "plain line", false, false, false, false },
        { "a pending receipt took some", false, true, false, false },
        { "a pending receipt took some, whole order", false, true, false, true },
        { "void order, lines", true, false, false, false },
        { "void order, whole order", true, false, false, true },
        { "another supplier's line on the receipt", false, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("delete from qmv_jhsp");
        db().exec("delete from qmv_cgd");
        db().exec("delete from qmv_cgsp");
        const QString o = approvedOrder(10);
        QString n = service().newNumber(today);
        if (c.pendingReceipt) {
            const auto other = dd.importLines({ service().newNumber(today), today }, { lineOf(o) }, false);
            ASSERT_EQ(other.lines, 1);
            db().exec("update qmv_jhsp set jh_sl=6,jh_zsl=6,a_name='另一个' where gl_djh=?", { other.djh });
            n = service().newNumber(today);
        }
        if (c.otherSupplier) {
            const QString theirs = approvedOrder(2);
            db().exec("update qmv_cgd set ghs_sn='100002' where gl_djh=?", { theirs });
            const auto first = dd.importLines({ n, today }, { lineOf(theirs) }, false);
            ASSERT_TRUE(first.done);
            n = first.djh;
        }
        if (c.voided) {
            prompt.answers.push_back(Prompt::Answer::Yes);
            kav::cgd::toggleVoid(s(), prompt, o);
        }
        kav::CgjhImportDD::Filter f = all();
        f.key = o;
        EXPECT_EQ(db().rows(dd.lineQuery(f).sql, dd.lineQuery(f).params).size(), 1);
        const auto r = c.wholeOrder ? dd.importOrder({ n, today }, o, false)
                                    : dd.importLines({ n, today }, { lineOf(o) }, false);
        ASSERT_TRUE(r.done);
        EXPECT_TRUE(r.refusal.isEmpty());
        EXPECT_TRUE(r.held.isEmpty());
        EXPECT_EQ(r.header.orderNo, o);
        EXPECT_EQ(text("select jh_sl from qmv_jhsp where gl_djh=? and gl_djh2=?", { r.djh, o }), "10");
    }
}

TEST_F(OrderTest, TheOriginalQuantityBoxImportsWhatWasOrdered)
{
    const QString o = approvedOrder(10, 20); // base quantity 2 per ordered unit
    auto res = dd.importOrder({ service().newNumber(today), today }, o, false);
    service().setChange(text("select id from qmv_jhsp where gl_djh=?", { res.djh }).toLongLong(), "sl", "4");
    approveReceipt(res.djh);
    ASSERT_EQ(received(o), "4/0");

    // Ordered 10, received 4: by default the 6 open, with the box all 10,
    // with amounts and base quantity for what is imported; the same for chosen lines.
    const struct {
        bool original;
        const char* line;
    } cases[] = { { false, "6/72/12/6" }, { true, "10/120/20/10" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original);
        res = dd.importOrder({ service().newNumber(today), today }, o, c.original);
        EXPECT_EQ(row("select jh_sl,jh_je,jh_zsl,jh_rksl from qmv_jhsp where gl_djh=?", { res.djh }), c.line);
        db().exec("delete from qmv_jhsp where gl_djh=?", { res.djh });
        res = dd.importLines({ service().newNumber(today), today }, { lineOf(o) }, c.original);
        EXPECT_EQ(row("select jh_sl,jh_je,jh_zsl,jh_rksl from qmv_jhsp where gl_djh=?", { res.djh }), c.line);
        db().exec("delete from qmv_jhsp where gl_djh=?", { res.djh });
    }

    // Received in full: by default nothing is copied and the header is still
    // taken; with the box the whole order comes again.
    res = dd.importOrder({ service().newNumber(today), today }, o, false);
    approveReceipt(res.djh);
    ASSERT_EQ(received(o), "10/1");
    res = dd.importOrder({ service().newNumber(today), today }, o, false);
    EXPECT_TRUE(res.done);
    EXPECT_EQ(res.lines, 0);
    EXPECT_EQ(res.header.orderNo, o);
    res = dd.importOrder({ service().newNumber(today), today }, o, true);
    EXPECT_EQ(res.lines, 1);
    EXPECT_EQ(row("select jh_sl,jh_zsl from qmv_jhsp where gl_djh=?", { res.djh }), "10/20");
    // Received again in full: all of it comes into stock and counts on the order line.
    const double before = number("select kc_sl from qmv_kcsp where g_sn='A'");
    approveReceipt(res.djh);
    EXPECT_DOUBLE_EQ(number("select kc_sl from qmv_kcsp where g_sn='A'"), before + 20);
    EXPECT_EQ(received(o), "20/1");
}

TEST_F(OrderTest, VoidOrdersAndReceiveLaterSetting)
{
    const QString o = approvedOrder(5);
    prompt.answers.push_back(Prompt::Answer::Yes);
    kav::cgd::toggleVoid(s(), prompt, o);
    EXPECT_EQ(orders(all()), 0); // out of the order list, still in the line view
    const QString r = service().newNumber(today);
    auto res = dd.importLines({ r, today }, { lineOf(o) }, false);
    EXPECT_EQ(res.lines, 1);
    db().exec("delete from qmv_jhsp");

    prompt.answers.push_back(Prompt::Answer::Yes);
    kav::cgd::toggleVoid(s(), prompt, o);
    setting("cs_sprk", "1");
    res = dd.importLines({ r, today }, { lineOf(o) }, false);
    EXPECT_EQ(row("select jh_sl,jh_rksl from qmv_jhsp where gl_djh=?", { res.djh }), "5/0");
}

TEST_F(OrderTest, WholeOrderImportReplacesTheReceiptsLines)
{
    const QString o = approvedOrder(2);
    const QString r = service().newNumber(today);
    addLine(r, "B", 1, 5);
    const auto res = dd.importOrder({ r, today }, o, false);
    EXPECT_EQ(text("select group_concat(g_sn) from qmv_jhsp where gl_djh=?", { res.djh }), "A");
}

// The whole order brings its lines' serial lists along; lines taken one by
// one bring none, and their lists stay unwritten.
TEST_F(OrderTest, OnlyTheWholeOrderImportCopiesTheSerialLists)
{
    const QString o = approvedOrder(2);
    db().exec("update qmv_cgsp set g_xlh='S1\r\nS2',g_xlh2='S1  S2' where gl_djh=?", { o });
    const struct {
        bool whole;
        const char* serials; // g_xlh/g_xlh2 of the receipt line, "-" for none
    } cases[] = { { true, "S1\r\nS2/S1  S2" }, { false, "-/-" } };
    for (const auto& c : cases) {
        db().exec("delete from qmv_jhsp");
        const QString r = service().newNumber(today);
        const auto res
            = c.whole ? dd.importOrder({ r, today }, o, false) : dd.importLines({ r, today }, { lineOf(o) }, false);
        EXPECT_EQ(res.lines, 1);
        EXPECT_EQ(
            row("select coalesce(g_xlh,'-'),coalesce(g_xlh2,'-') from qmv_jhsp where gl_djh=?", { res.djh }), c.serials)
            << c.whole;
    }
}

// Approving an order again keeps what the approved receipts received from
// its lines, which they still name: what was received is not offered a
// second time (it used to be emptied, the whole order offered again). A
// receipt un-approved afterwards takes its quantity off, never below 0.
TEST_F(OrderTest, ReapprovingAnOrderKeepsWhatTheApprovedReceiptsReceived)
{
    const QString o = approvedOrder(10);
    const QString r = service().newNumber(today);
    auto res = dd.importOrder({ r, today }, o, false);
    service().setChange(text("select id from qmv_jhsp where gl_djh=?", { res.djh }).toLongLong(), "sl", "4");
    const QString receipt = approveReceipt(res.djh);
    prompt.answers.push_back(Prompt::Answer::Yes);
    ASSERT_EQ(order().unapprove(prompt, o), UnapproveResult::Done);
    EXPECT_EQ(received(o), "4/0"); // un-approval leaves the received quantity
    ASSERT_EQ(order().approve(prompt, o), ApproveResult::Posted);
    EXPECT_EQ(received(o), "4/0");
    EXPECT_EQ(dd.openQuantity(lineOf(o)), 6);
    ASSERT_EQ(service().unapprove(prompt.yes(), receipt), UnapproveResult::Done);
    EXPECT_EQ(received(o), "0/0");
}

TEST_F(OrderTest, AnOrderLineNamesEachSerialOnceAndNoneAlreadyRegistered)
{
    const QString n = order().newNumber(today);
    kav::LineEditor e(s(), kav::purchaseOrderKind(), { kav::LineEditMode::New, "A", 0, n, today, "100001", "100001" });
    e.serialsChanged("A1\nA1\nA1\nB1");
    e.quantityChanged(1);
    ASSERT_TRUE(e.confirm(prompt));
    EXPECT_EQ(row("select g_xlh,jh_sl from qmv_cgsp where gl_djh=?", { e.djh() }), "A1\r\nB1/2");
    // The repeated lines leave the box, and the quantity follows its lines.
    kav::LineEditor four(
        s(), kav::purchaseOrderKind(), { kav::LineEditMode::New, "A", 0, e.djh(), today, "100001", "100001" });
    four.serialsChanged("D1\nD1\nD1\nE1");
    EXPECT_EQ(four.figures().qty, 4);
    ASSERT_TRUE(four.confirm(prompt));
    EXPECT_EQ(row("select g_xlh,jh_sl from qmv_cgsp where gl_djh=? order by id desc", { e.djh() }), "D1\r\nE1/2");
    db().exec("delete from qmv_cgsp where g_xlh like 'D1%'");
    // A serial the goods has had in the stock list already is refused.
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl,t_jhrq) values ('A','100001','B1',0,?)", { today });
    kav::LineEditor again(
        s(), kav::purchaseOrderKind(), { kav::LineEditMode::New, "A", 0, e.djh(), today, "100001", "100001" });
    again.serialsChanged("C1\nB1");
    EXPECT_FALSE(again.confirm(prompt));
    // The list names each serial on a line of its own.
    EXPECT_EQ(prompt.last(), "序列号：B1\r\n\r\n\r\n已存在，请重新输入！");
    EXPECT_EQ(text("select count(*) from qmv_cgsp where gl_djh=?", { e.djh() }), "1");
    // With a quantity of 0 as well, the serial numbers are named first.
    const struct {
        const char* serials;
        const char* refusal;
    } zeros[] = { { "B1", "序列号：B1\r\n\r\n\r\n已存在，请重新输入！" }, { "F1", "数量不能为0或负数，重新输入！" } };
    for (const auto& z : zeros) {
        kav::LineEditor zero(
            s(), kav::purchaseOrderKind(), { kav::LineEditMode::New, "A", 0, e.djh(), today, "100001", "100001" });
        zero.serialsChanged(QString::fromUtf8(z.serials));
        zero.quantityChanged(0);
        EXPECT_FALSE(zero.confirm(prompt)) << z.serials;
        EXPECT_EQ(prompt.last(), QString::fromUtf8(z.refusal)) << z.serials;
    }
}

// With discounts on, a total typed while the price with tax is 0 makes the
// price as with discounts off; the remark is stored as typed.
TEST_F(OrderTest, ATotalTypedWithoutAPriceWithTaxMakesThePrice)
{
    setting("cs_jhzk", "1");
    setting("cs_hs", "1");
    const QString n = order().newNumber(today);
    kav::LineEditor e(s(), kav::purchaseOrderKind(), { kav::LineEditMode::New, "A", 0, n, today, "100001", "100001" });
    e.priceChanged(0);
    e.taxChanged(13);
    e.quantityChanged(4);
    e.totalTyped(100);
    e.noteChanged("3-5箱(A)+1/2");
    ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    EXPECT_EQ(row("select jh_dj,jh_tax,jh_taxdj,jh_je,jh_taxje,jh_zje,jh_dzl,jh_bz from qmv_cgsp where gl_djh=?",
                  { e.djh() }),
        "22.12/13/25/88.48/11.52/100/1/3-5箱(A)+1/2");
}

TEST_F(OrderTest, HeaderChangeOfAPendingOrder)
{
    const QString n = order().newNumber(today);
    orderLine(n, "A", 2, 12);
    const QString saved = saveOrder(n, 24);
    db().exec("update qmv_cgd set j_jhrq=? where gl_djh=?", { today + " 08:15", saved });
    kav::OrderModi::Input in;
    in.warehouse = in.party = in.handler = "100001";
    in.account = "现金";
    in.yfje = in.sfje = 24;

    { // Only the remark: number and date-time stay.
        kav::OrderModi m(s(), prompt, kav::purchaseOrderTables(), saved);
        ASSERT_TRUE(m.found());
        in.note = "加急";
        EXPECT_EQ(m.save(in), saved);
        EXPECT_EQ(row("select gl_djh,j_jhrq,j_note from qmv_cgd where gl_djh=?", { saved }),
            saved + "/" + today + " 08:15/加急");
    }
    { // A day after today answered No keeps the day and number.
        kav::OrderModi m(s(), prompt, kav::purchaseOrderTables(), saved);
        prompt.answers.push_back(Prompt::Answer::No);
        EXPECT_FALSE(m.dateStep().dateChanged(QDate::currentDate().addDays(3).toString("yyyy-MM-dd")));
        EXPECT_EQ(m.dateStep().number(), saved);
    }
    { // An earlier day: that day's next number, and the lines follow.
        kav::OrderModi m(s(), prompt, kav::purchaseOrderTables(), saved);
        const QString earlier = QDate::currentDate().addDays(-2).toString("yyyy-MM-dd");
        ASSERT_TRUE(m.dateStep().dateChanged(earlier));
        const QString moved = m.save(in);
        EXPECT_EQ(moved.mid(2, 6), QDate::currentDate().addDays(-2).toString("yyMMdd"));
        EXPECT_EQ(moved.right(5), "10001");
        EXPECT_TRUE(text("select j_jhrq from qmv_cgd where gl_djh=?", { moved }).startsWith(earlier + " "));
        EXPECT_EQ(text("select count(*) from qmv_cgsp where gl_djh=?", { moved }), "1");
        EXPECT_EQ(text("select count(*) from qmv_cgsp where gl_djh=?", { saved }), "0");
    }
    { // Without a handler nothing is written.
        const QString current = text("select gl_djh from qmv_cgd");
        kav::OrderModi m(s(), prompt, kav::purchaseOrderTables(), current);
        kav::OrderModi::Input none = in;
        none.handler.clear();
        none.note = "变了";
        EXPECT_TRUE(m.save(none).isEmpty());
        EXPECT_EQ(prompt.last(), "请选择经办人！");
        EXPECT_EQ(text("select j_note from qmv_cgd"), "加急");
    }
}

// Another PC approves, takes back or deletes an order while the operator of
// this one reads a question or has the header dialog open: 单据作废 /
// 取消作废 and 取消审核 of the query tab act on an approved order, 修改开单日期
// on a pending one. Each is refused with the reason and writes nothing; the
// void flag and the un-approval used to report success without a change.
TEST_F(OrderTest, AnOrderChangedElsewhereMeanwhileIsRefused)
{
    enum class Act { Approve, Unapprove, Delete };
    const auto elsewhere = [&](Act act, const QString& n) {
        auto other = otherCopy(prog.dir(), s());
        kav::ScriptedPrompt quiet;
        kav::UnapproveOptions batch;
        batch.batch = true;
        if (act == Act::Approve) {
            kav::DocumentService theirs(*other, kav::purchaseOrderKind());
            ASSERT_EQ(theirs.approve(quiet, n), ApproveResult::Posted);
            return;
        }
        kav::cgd::unCheckDj(*other, quiet, n, batch);
        if (act == Act::Delete) {
            other->db().exec("delete from qmv_cgsp where gl_djh=?", { n });
            other->db().exec("delete from qmv_cgd where gl_djh=?", { n });
        }
    };
    const QString& gone = kav::DocumentService::kDocGone;
    const QString& takenBack = kav::DocumentService::kNoLongerApproved;
    struct Case {
        const char* name;
        Act act;
        std::function<bool(Prompt&, const QString&)> action; // true: reported done
    };
    const Case onApproved[] = {
        { "void, taken back", Act::Unapprove,
            [&](Prompt& p, const QString& n) { return kav::cgd::toggleVoid(s(), p, n); } },
        { "void, deleted", Act::Delete,
            [&](Prompt& p, const QString& n) { return kav::cgd::toggleVoid(s(), p, n); } },
        { "un-approval, taken back", Act::Unapprove,
            [&](Prompt& p, const QString& n) { return order().unapprove(p, n) == UnapproveResult::Done; } },
        { "un-approval, deleted", Act::Delete,
            [&](Prompt& p, const QString& n) { return order().unapprove(p, n) == UnapproveResult::Done; } },
    };
    for (const Case& c : onApproved) {
        SCOPED_TRACE(c.name);
        const QString n = approvedOrder();
        InterruptingPrompt p;
        QString before;
        p.meanwhile = [&] {
            elsewhere(c.act, n);
            before = row("select j_status,j_qk,j_checker from qmv_cgd where gl_djh=?", { n });
        };
        EXPECT_FALSE(c.action(p, n));
        EXPECT_EQ(p.last(), c.act == Act::Delete ? gone : takenBack);
        EXPECT_EQ(row("select j_status,j_qk,j_checker from qmv_cgd where gl_djh=?", { n }),
            before);
    }

    for (const Act act : { Act::Approve, Act::Delete }) {
        SCOPED_TRACE(act == Act::Approve ? "header change, approved" : "header change, deleted");
        const QString n = order().newNumber(today);
        orderLine(n, "A", 2, 12);
        const QString saved = saveOrder(n, 24);
        kav::OrderModi m(s(), prompt, kav::purchaseOrderTables(), saved);
        ASSERT_TRUE(m.found());
        ASSERT_TRUE(m.dateStep().dateChanged(QDate::currentDate().addDays(-2).toString("yyyy-MM-dd")));
        kav::OrderModi::Input in;
        in.warehouse = in.party = in.handler = "100001";
        in.note = "改了";
        elsewhere(act, saved);
        const QString before = row("select gl_djh,j_jhrq,j_note from qmv_cgd where gl_djh=?", { saved });
        prompt.clear();
        EXPECT_TRUE(m.save(in).isEmpty());
        EXPECT_TRUE(m.gone());
        EXPECT_EQ(prompt.last(), act == Act::Delete ? gone : kav::DocumentService::kApprovedNoChange);
        EXPECT_EQ(row("select gl_djh,j_jhrq,j_note from qmv_cgd where gl_djh=?", { saved }), before);
        EXPECT_EQ(text("select count(*) from qmv_cgd where j_note='改了'"), "0");
    }
}

// A second copy of the program of the same operator shows the lines the
// first copy saved under the draft's number; saving them again under that
// number would put a second header over the same lines, and moving them to a
// fresh number would take them from the saved document. The save is refused
// and the saved document keeps its lines, for an order and a return alike.
TEST_F(OrderTest, ASaveNeverPutsASecondHeaderOnANumber)
{
    setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    setting(QStringLiteral("cs_kc"), QStringLiteral("1"));
    const struct {
        const char* name;
        const kav::DocKind& kind;
    } kinds[] = { { "order", kav::purchaseOrderKind() }, { "return", kav::purchaseReturnKind() } };
    for (const auto& k : kinds) {
        kav::DocumentService svc(s(), k.kind);
        const QString n = svc.newNumber(today);
        addLine(n, "A", 1, 12, &svc);
        const auto first = svc.save(prompt, input(n, 12));
        ASSERT_TRUE(first.saved) << k.name;
        ASSERT_EQ(first.djh, n) << k.name;
        addLine(n, "B", 1, 5, &svc); // the second copy, same operator, same number
        const auto second = svc.save(prompt, input(n, 17));
        EXPECT_FALSE(second.saved) << k.name;
        EXPECT_EQ(prompt.last(), kav::kLinesGone) << k.name;
        EXPECT_EQ(text(QStringLiteral("select count(*) from %1").arg(k.kind.headerTable)), "1") << k.name;
        EXPECT_EQ(
            text(QStringLiteral("select count(*) from %1 where gl_djh=? and g_sn='A'").arg(k.kind.lineTable), { n }),
            "1")
            << k.name;
    }
}

} // namespace
} // namespace kavtest

namespace kavtest {

// A barcode pasted or scanned with control characters, on either engine:
// blanks and control characters around the code are trimmed, nothing
// happens for what is left empty, and a code with a NUL inside is no goods
// item's (on a server it once stood for what came before the NUL, and an
// empty rest for the pseudo goods 00000000).
TEST_F(OrderTest, BarcodesWithControlCharactersInTheOrderAndTheReceipt)
{
    for (kav::DocumentService* doc : { &order(), &service() }) {
        SCOPED_TRACE(doc->kind().lineTable.toStdString());
        checkHostileScans(
            *doc, db(), today, QStringLiteral("100001"), {}, QStringLiteral("6900001"), QStringLiteral("A"));
    }
}

} // namespace kavtest
