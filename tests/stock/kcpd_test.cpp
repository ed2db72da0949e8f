#include "kcdb_fixture.h"

#include "posting/approval/date_change.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "sales/spxs.h"
#include "posting/approval/unapprove.h"
#include "stock/bsby_doc.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"

#include <QDate>

using kav::ApproveResult;
using kav::DocumentService;

namespace kavtest {

namespace {

class StocktakeTest : public StockDocTest {
protected:
    DocumentService service { s(), kav::stocktakeKind() };
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));

    // Counts `goods` at `qty` in `warehouse` through the line editor and the
    // picker, under `djh` (a new number when empty); the number of the lines.
    QString count(const QString& goods, double qty, QString djh = {}, const QString& warehouse = W1)
    {
        if (djh.isEmpty())
            djh = service.newNumber(today);
        kav::LineEditor editor(
            s(), kav::stocktakeKind(), { kav::LineEditMode::StageAdd, goods, 0, djh, today, warehouse, QString() });
        editor.quantityChanged(qty);
        kav::ScriptedPrompt p;
        EXPECT_TRUE(editor.confirm(p)) << p.last().toStdString();
        kav::GoodsPicker picker(s(), kav::stocktakeKind());
        return picker.confirm({ false, djh, today, warehouse, QString() });
    }
    QString approved(const QString& goods, double qty)
    {
        const QString n = save(service, input(count(goods, qty), W1));
        kav::ScriptedPrompt p;
        EXPECT_EQ(service.approve(p, n), ApproveResult::Posted) << p.last().toStdString();
        return n;
    }
    // The number of the latest approved purchase receipt.
    QString lastReceipt() { return text("select max(gl_djh) from qmv_goodslist where gl_flag='cj'"); }
    // An approved sales bill of `qty` pieces of `goods` from W1, dated `date`.
    void sell(const QString& goods, double qty, const QString& date)
    {
        kav::DocumentService bills(s(), kav::salesBillKind());
        kav::DocHeaderInput in = input(draft(bills, goods, qty, 20), W1);
        in.date = date;
        in.party = QStringLiteral("100001");
        in.partyName = text("select kh_name from qmv_khxx where kh_sn=?", { in.party });
        in.extra.insert(kav::spxs_keys::received, 0);
        in.extra.insert(kav::spxs_keys::jsfs, 1);
        in.extra.insert(kav::spxs_keys::account, QStringLiteral("现金"));
        const QString n = save(bills, in);
        kav::ScriptedPrompt p;
        p.yes().yes();
        ASSERT_EQ(bills.approve(p, n), ApproveResult::Posted) << p.last().toStdString();
    }
    // The stock of `goods` in W1 as its stock card tells it: the quantity
    // after its last row.
    double carded(const QString& goods)
    {
        return number("select gl_kc from qmv_goodslist where g_sn=? and ck_sn=? order by gl_kdrq desc,id desc limit 1",
            { goods, W1 });
    }
};

} // namespace

// Counted 7 where 10 are booked: a loss of 3 at the moving cost, stock 7;
// counted 12 where 10 are booked: an overflow of 2.
TEST_F(StocktakeTest, CountedMinusBookedPostsAtTheMovingCost)
{
    receive("A", 6, 4);
    receive("A", 4, 9); // moving cost (24+36)/10 = 6
    receive("B", 10, 3);
    const struct {
        QString goods;
        double counted;
        QString ledger; // gl_flag|gl_sl|gl_dj
        QString line; // pd_sl|kc_sl|pd_dj|pd_zje
        double stock;
    } cases[] = {
        { "A", 7, "pd|-3|6", "7|10|6|-18", 7 },
        { "B", 12, "pd|2|3", "12|10|3|6", 12 },
    };
    for (const auto& c : cases) {
        const QString n = approved(c.goods, c.counted);
        EXPECT_EQ(row("select pd_sl,kc_sl,pd_dj,pd_zje from qmv_kcpdsp where gl_djh=?", { n }), c.line);
        EXPECT_EQ(row("select gl_flag,gl_sl,gl_dj from qmv_goodslist where gl_djh=?", { n }), c.ledger);
        EXPECT_EQ(stock(c.goods, W1), c.stock);
        EXPECT_EQ(number("select g_kc from qmv_goods where g_sn=?", { c.goods }), c.stock);
    }
}

// A line whose count equals the book posts nothing but the approval.
TEST_F(StocktakeTest, HeaderTotalsAndAnUnchangedCount)
{
    receive("A", 5, 2);
    const QString n = count("A", 5);
    count("B", 3, n);
    const QString saved = save(service, input(n, W1));
    EXPECT_EQ(row("select pd_sl,kc_sl,pd_status from qmv_kcpd where gl_djh=?", { saved }), "8|5|0");
    kav::ScriptedPrompt p;
    ASSERT_EQ(service.approve(p, saved), ApproveResult::Posted);
    EXPECT_EQ(number("select count(*) from qmv_goodslist where gl_djh=?", { saved }), 1);
    EXPECT_EQ(stock("B", W1), 3);
}

// A stocktake is saved without a warehouse or a handler; one without a
// handler waits, its approval refused.
TEST_F(StocktakeTest, SaveChecksNeitherWarehouseNorHandler)
{
    receive("A", 5, 2);
    const QString bare = count("A", 2);
    EXPECT_EQ(save(service, input(bare, QString())), bare);
    EXPECT_EQ(text("select ifnull(ck_sn,'')||'|'||pd_status from qmv_kcpd where gl_djh=?", { bare }), "|0");
    db().exec("delete from qmv_kcpd where gl_djh=?", { bare });
    db().exec("delete from qmv_kcpdsp where gl_djh=?", { bare });

    // Saved without a handler, it waits: its approval refuses it, moving nothing.
    const QString n = count("A", 4);
    kav::DocHeaderInput noHandler = input(n, W1);
    noHandler.handler.clear();
    EXPECT_EQ(save(service, noHandler), n);
    EXPECT_EQ(text("select u_sn||'|'||pd_status from qmv_kcpd where gl_djh=?", { n }), "|0");
    const kav::SqlQuery pending = kav::kcpd::pendingQuery(s(), QString());
    const kav::Rows listed = db().rows(pending.sql, pending.params);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.text(0, "gl_djh"), n);
    kav::ScriptedPrompt a;
    EXPECT_EQ(service.approve(a, n), ApproveResult::Refused);
    EXPECT_EQ(text("select pd_status from qmv_kcpd where gl_djh=?", { n }), "0");
    EXPECT_EQ(stock("A", W1), 5);
}

// A stocktake dated before a later stocktake of the warehouse, or before
// movements of its goods there, is refused and writes nothing.
TEST_F(StocktakeTest, BackDatedStocktakesAreRefused)
{
    approved("A", 0);
    const QString n = count("A", 1);
    kav::DocHeaderInput in = input(n, W1);
    in.date = yesterday;
    kav::ScriptedPrompt p;
    EXPECT_FALSE(service.save(p, in).saved);
    EXPECT_EQ(p.texts(), QStringList { "在【" + yesterday + "】日期之后已有盘点单，不能再次盘点！" });
    service.discardDraft(n);

    // In the other warehouse: B moved there yesterday.
    receive("B", 5, 2, W2);
    db().exec("update qmv_goodslist set gl_kdrq=? where g_sn='B'", { yesterday + " 08:00" });
    const QString twoDaysAgo = QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyy-MM-dd"));
    in = input(count("B", 1, {}, W2), W2);
    in.date = twoDaysAgo;
    kav::ScriptedPrompt q;
    EXPECT_FALSE(service.save(q, in).saved);
    EXPECT_EQ(q.texts(), QStringList { "在【" + twoDaysAgo + "】日期之后盘点的商品已发生业务，不能盘点！" });
    EXPECT_EQ(number("select count(*) from qmv_kcpd"), 1);
    // Dated yesterday the same count passes (the movement is not after it).
    in.date = yesterday;
    EXPECT_FALSE(save(service, in).isEmpty());
}

// A pending stocktake whose goods moved after its stored minute is refused at
// approval and stays pending; a movement before that minute does not block it.
TEST_F(StocktakeTest, ApprovalRefusedAfterLaterMovements)
{
    receive("A", 5, 2);
    const QString n = save(service, input(count("A", 4), W1));
    db().exec("update qmv_kcpd set pd_rq=? where gl_djh=?", { today + " 10:30", n });
    db().exec("update qmv_goodslist set gl_kdrq=? where g_sn='A'", { today + " 11:00" });
    const auto before = postingTables();
    kav::ScriptedPrompt p;
    EXPECT_EQ(service.approve(p, n), ApproveResult::Refused);
    EXPECT_EQ(p.last(),
        "在【" + today + " 10:30】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【" + lastReceipt()
            + "】，\r\n\r\n不能盘点，该盘点单 " + n + " 已作废！");
    EXPECT_EQ(postingTables(), before);
    EXPECT_EQ(text("select pd_status from qmv_kcpd where gl_djh=?", { n }), "0");
    db().exec("update qmv_goodslist set gl_kdrq=? where g_sn='A'", { today + " 10:00" });
    EXPECT_EQ(service.approve(p, n), ApproveResult::Posted) << p.last().toStdString();
}

// Approve then un-approve leaves the posting tables as before; after a later
// movement of a counted goods item the un-approval is refused.
TEST_F(StocktakeTest, UnapprovalRoundTripAndRefusalAfterALaterSale)
{
    receive("A", 10, 5);
    const QString n = save(service, input(count("A", 7), W1));
    const auto before = postingTables();
    kav::ScriptedPrompt p;
    ASSERT_EQ(service.approve(p, n), ApproveResult::Posted);
    p.yes();
    ASSERT_EQ(service.unapprove(p, n), kav::UnapproveResult::Done) << p.last().toStdString();
    EXPECT_EQ(postingTables(), before);

    ASSERT_EQ(service.approve(p, n), ApproveResult::Posted);
    receive("A", 1, 5);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    db().exec("update qmv_goodslist set gl_kdrq=? where gl_djh=?", { tomorrow + " 09:00", lastReceipt() });
    kav::ScriptedPrompt q;
    q.yes();
    EXPECT_NE(service.unapprove(q, n), kav::UnapproveResult::Done);
    EXPECT_EQ(text("select pd_status from qmv_kcpd where gl_djh=?", { n }), "1");
}

// Counted at 47 where 50 were booked, then a sale of 2 posted back-dated
// before the count, then the count approved: the stocktake books against
// the stock of that moment (48), so stock and stock card both read 47, and
// its un-approval gives both back 48. Booked against the book of 50 recorded
// with the line, the card read 45 beside a stock of 47, and after the
// un-approval the stock read 50 beside a card of 48.
TEST_F(StocktakeTest, ACountApprovedAfterABackDatedSaleBooksAgainstTheStockOfTheMoment)
{
    receive("A", 50, 5);
    db().exec("update qmv_goodslist set gl_kdrq=? where g_sn='A'", { yesterday + " 08:00" });
    const QString n = save(service, input(count("A", 47), W1));
    sell("A", 2, yesterday);
    EXPECT_EQ(stock("A", W1), 48);
    kav::ScriptedPrompt p;
    ASSERT_EQ(service.approve(p, n), ApproveResult::Posted) << p.last().toStdString();
    EXPECT_EQ(stock("A", W1), 47);
    EXPECT_EQ(carded("A"), 47);
    EXPECT_EQ(number("select g_kc from qmv_goods where g_sn='A'"), 47);
    // The line and the header record the book counted against, and the difference's value.
    EXPECT_EQ(row("select pd_sl,kc_sl,pd_zje from qmv_kcpdsp where gl_djh=?", { n }), "47|48|-5");
    EXPECT_EQ(row("select pd_sl,kc_sl from qmv_kcpd where gl_djh=?", { n }), "47|48");
    EXPECT_EQ(row("select gl_sl,gl_zje from qmv_goodslist where gl_djh=?", { n }), "-1|-5");
    p.yes();
    ASSERT_EQ(service.unapprove(p, n), kav::UnapproveResult::Done) << p.last().toStdString();
    EXPECT_EQ(stock("A", W1), 48);
    EXPECT_EQ(carded("A"), 48);
    EXPECT_EQ(number("select g_kc from qmv_goods where g_sn='A'"), 48);
}

// Two operators counting under the same provisional number keep their own
// drafts: deleting a goods item on the entry tab takes only the operator's
// lines of it.
TEST_F(StocktakeTest, TwoOperatorsKeepTheirDrafts)
{
    receive("A", 10, 5);
    const QString n = count("A", 7);
    count("A", 8, n); // a second line of A is left out: the goods is on the draft
    EXPECT_EQ(number("select count(*) from qmv_kcpdsp where gl_djh=? and g_sn='A'", { n }), 1);
    const QString me = s().login.a_name;
    s().login.a_name = QStringLiteral("李四");
    db().exec("insert into qmv_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'A',9,10,?)", { n, s().login.a_name });
    s().login.a_name = me;
    const qint64 mine = text("select id from qmv_kcpdsp where gl_djh=? and a_name=?", { n, me }).toLongLong();
    kav::ScriptedPrompt p;
    ASSERT_EQ(service.deleteDraftLine(p, n, mine), DocumentService::LineDeleted::Line);
    EXPECT_EQ(row("select a_name,pd_sl from qmv_kcpdsp where gl_djh=?", { n }), "李四|9");
    EXPECT_EQ(service.draftLineCount(n), 0);
}

// The pending search finds a stocktake by its number alone (not by its
// warehouse or note) and lists the stocktakes in number order.
TEST_F(StocktakeTest, PendingSearchByNumberOnly)
{
    receive("A", 10, 5);
    receive("A", 10, 5, W2);
    const QString first = save(service, input(count("A", 7), W1));
    const QString second = save(service, input(count("A", 8, {}, W2), W2));
    db().exec("update qmv_kcpd set pd_note='年中盘点'");
    const QString w2 = text("select ck_name from qmv_ckxx where ck_sn=?", { W2 });
    const struct {
        QString key;
        QStringList listed;
    } cases[] = {
        { QString(), { first, second } },
        { second, { second } },
        { second.right(5), { second } },
        { w2, {} },
        { W2, {} },
        { QStringLiteral("年中"), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const kav::SqlQuery q = kav::kcpd::pendingQuery(s(), c.key);
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList listed;
        for (int i = 0; i < r.size(); ++i)
            listed << r.text(i, QStringLiteral("gl_djh"));
        EXPECT_EQ(listed, c.listed);
    }
}

// The picker stages a goods item once per operator; a new line proposes the
// book quantity and the serials in stock; a count below the serials is refused.
TEST_F(StocktakeTest, PickerAndLineEditorRules)
{
    receive("A", 3, 5);
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('A',?,'SN1',1),('A',?,'SN2',1)", { W1, W1 });
    const QString n = service.newNumber(today);
    kav::LineEditor editor(s(), kav::stocktakeKind(), { kav::LineEditMode::StageAdd, "A", 0, n, today, W1, QString() });
    EXPECT_EQ(editor.figures().qty, 3);
    EXPECT_EQ(editor.figures().serials, "SN1\r\nSN2");
    editor.quantityChanged(1);
    kav::ScriptedPrompt p;
    EXPECT_FALSE(editor.confirm(p));
    EXPECT_EQ(p.last(), QStringLiteral("串号数量大于盘点数量，请核对数量！"));
    editor.quantityChanged(0);
    editor.serialsChanged(QString());
    editor.quantityChanged(0);
    ASSERT_TRUE(editor.confirm(p));
    EXPECT_EQ(row("select ts_dj,ts_sl,ts_dzl,ts_zje,g_xlh2 from qmv_tempspxf"), "3|0|5|-15|SN1\r\nSN2");
    editor.quantityChanged(-1);
    EXPECT_FALSE(editor.confirm(p));
    EXPECT_EQ(p.last(), QStringLiteral("数量不能为负数！"));

    kav::GoodsPicker picker(s(), kav::stocktakeKind());
    const auto r = picker.addSelection(p, { "A" }, 1, { false, n, today, W1, QString() });
    EXPECT_TRUE(r.editGoods.isEmpty());
    EXPECT_EQ(p.last(), kav::kcpd::kOnceText);
}

// Counts are picked one at a time through the line editor: a selection of
// several goods stages nothing by itself, it opens the editor on the first,
// unless that one is staged already.
TEST_F(StocktakeTest, PickerTakesOneGoodsThroughTheEditor)
{
    receive("A", 3, 5);
    receive("B", 4, 2);
    const QString n = service.newNumber(today);
    kav::GoodsPicker picker(s(), kav::stocktakeKind());
    const kav::PickerTarget t { false, n, today, W1, QString() };
    const struct {
        QStringList goods;
        bool staged; // A staged before
        QString edits;
        QString said;
    } cases[] = {
        { { "A", "B" }, false, "A", "" },
        { { "B", "A" }, false, "B", "" },
        { { "A" }, false, "A", "" },
        { { "A", "B" }, true, "", kav::kcpd::kOnceText },
    };
    for (const auto& c : cases) {
        db().exec("delete from qmv_tempspxf");
        if (c.staged)
            db().exec("insert into qmv_tempspxf (g_sn,ts_sl,ts_dj,a_name) values ('A',1,3,?)", { s().login.a_name });
        kav::ScriptedPrompt p;
        const auto r = picker.addSelection(p, c.goods, 1, t);
        EXPECT_EQ(r.editGoods, c.edits) << c.goods.join(',').toStdString();
        EXPECT_EQ(r.staged, 0);
        EXPECT_EQ(p.last(), c.said);
        EXPECT_EQ(text("select count(*) from qmv_tempspxf"), c.staged ? "1" : "0");
    }
}

// The cascade takes back the documents dated after the latest approved
// stocktake and leaves the stocktake approved.
TEST_F(StocktakeTest, CascadeAfterTheLatestStocktake)
{
    receive("A", 10, 5);
    const QString pd = approved("A", 10);
    db().exec("update qmv_kcpd set pd_rq=? where gl_djh=?", { yesterday + " 10:00", pd });
    db().exec("update qmv_goodslist set gl_kdrq=? where gl_djh=?", { yesterday + " 10:00", pd });
    db().exec("update qmv_goodslist set gl_kdrq=? where gl_flag='cj'", { yesterday + " 09:00" });
    receive("A", 2, 5);
    const QString r1 = lastReceipt();
    receive("B", 1, 5);
    const QString r2 = lastReceipt();
    db().exec("update qmv_goodslist set gl_kdrq=? where gl_djh=?", { today + " 08:00", r2 });
    kav::ScriptedPrompt p;
    p.yes();
    const kav::kcpd::CascadeResult r = kav::kcpd::unapproveAfterLatest(s(), p);
    EXPECT_TRUE(p.texts().front().startsWith("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：" + pd));
    EXPECT_EQ(r.total, 2);
    EXPECT_EQ(r.done, 2) << p.last().toStdString();
    EXPECT_EQ(kav::kcpd::cascadeReport(r), QStringLiteral("取消审核完成，共2个单据，\r\n\r\n取消审核 2 个单据。"));
    EXPECT_EQ(number("select count(*) from qmv_goodslist where gl_djh in (?,?)", { r1, r2 }), 0);
    EXPECT_EQ(text("select pd_status from qmv_kcpd where gl_djh=?", { pd }), "1");
}

// The cascade goes by number: a receipt comes before the transfer that moved
// its goods on, its un-approval is refused for that stock and it stays
// approved with its stock; the transfer is taken back; one of two counted.
TEST_F(StocktakeTest, CascadeGoesByNumberAndLeavesARefusedReceiptApproved)
{
    receive("A", 10, 5);
    const QString pd = approved("A", 10);
    db().exec("update qmv_kcpd set pd_rq=? where gl_djh=?", { yesterday + " 10:00", pd });
    db().exec("update qmv_goodslist set gl_kdrq=?", { yesterday + " 10:00" });
    receive("A", 10, 5);
    const QString cj = lastReceipt();
    DocumentService transfers(s(), kav::stockTransferKind());
    const QString db1 = save(transfers, input(draft(transfers, "A", 20, 5), W1, W2));
    kav::ScriptedPrompt p;
    ASSERT_EQ(transfers.approve(p.yes(), db1), ApproveResult::Posted) << p.last().toStdString();
    setting("cs_kc", "0");
    const kav::kcpd::CascadeResult r = kav::kcpd::unapproveAfterLatest(s(), p.yes());
    EXPECT_EQ(kav::kcpd::cascadeReport(r), QStringLiteral("取消审核完成，共2个单据，\r\n\r\n取消审核 1 个单据。"));
    EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { cj }), "1");
    EXPECT_EQ(number("select count(*) from qmv_goodslist where gl_djh=?", { db1 }), 0);
    EXPECT_EQ(stock("A", W1), 20);
    EXPECT_EQ(stock("A", W2), 0);
}

// "审核全部" asks the stocktake's own question, makes no date check and shows
// every refusal together once the walk is over; the others are posted.
TEST_F(StocktakeTest, ApproveAllGathersTheRefusals)
{
    receive("A", 5, 2);
    receive("B", 5, 2);
    const QString a = save(service, input(count("A", 4), W1));
    const QString b = save(service, input(count("B", 4), W1));
    receive("A", 5, 2, W2);
    const QString c = save(service, input(count("A", 6, {}, W2), W2));
    for (const QString& n : { a, b })
        db().exec("update qmv_kcpd set pd_rq=? where gl_djh=?", { today + " 10:30", n });
    db().exec("update qmv_goodslist set gl_kdrq=? where ck_sn=?", { today + " 11:00", W1 });
    const QString receiptA = text("select gl_djh from qmv_goodslist where g_sn='A' and ck_sn=?", { W1 });
    const QString receiptB = text("select gl_djh from qmv_goodslist where g_sn='B' and ck_sn=?", { W1 });
    auto refusal = [&](const QString& n, const QString& by) {
        return "在【" + today + " 10:30】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【" + by
            + "】，\r\n\r\n不能盘点，该盘点单 " + n + " 已作废！";
    };
    kav::ScriptedPrompt p;
    const DocumentService::Batch r = service.approveAll(p, { a, b, c }, { today, today, today });
    EXPECT_EQ(r.listed, 3);
    EXPECT_EQ(r.done, 1);
    ASSERT_EQ(p.log.size(), 2u) << p.texts().join('|').toStdString();
    EXPECT_EQ(p.log[0].kind, "ask");
    EXPECT_EQ(p.log[0].text,
        QStringLiteral("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"));
    EXPECT_EQ(p.log[1].kind, "warn");
    EXPECT_EQ(p.log[1].text, refusal(a, receiptA) + "\r\n\r\n" + refusal(b, receiptB));
    EXPECT_EQ(row("select group_concat(pd_status,'') from (select pd_status from qmv_kcpd order by gl_djh)"), "001");
    EXPECT_EQ(text("select gl_djh from qmv_kcpd where pd_status=1"), c);
}

// A date change stores the stocktake's day without a time; the other stock
// documents keep the time of the change.
TEST_F(StocktakeTest, DateChangeStoresTheDayOnly)
{
    receive("A", 5, 2);
    const QString n = save(service, input(count("A", 4), W1));
    const QString moved = kav::moveStockDocument(s(), n, n, yesterday, QStringLiteral("改期"));
    EXPECT_EQ(row("select pd_rq,pd_note from qmv_kcpd where gl_djh=?", { moved }), yesterday + "|改期");

    DocumentService loss(s(), kav::lossKind());
    const QString bs = save(loss, input(draft(loss, "A", 1), W1));
    kav::moveStockDocument(s(), bs, bs, yesterday, QString());
    EXPECT_EQ(text("select length(bs_bsrq) from qmv_bsd where gl_djh=?", { bs }), "16");
}

// The entry lines show the goods' unit: a stocktake line has none of its own.
TEST_F(StocktakeTest, EntryLinesCarryTheGoodsUnit)
{
    receive("A", 5, 2);
    const QString n = count("A", 4);
    const kav::SqlQuery q = service.draftLinesQuery(n);
    const kav::Rows r = db().rows(q.sql, q.params);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "dw_name"), QStringLiteral("个"));
}

// A staged count holds the book quantity, the warehouse's unit cost and the
// value of the difference (rounded to the total decimals only with rounding
// of totals on); a change of it keeps its book quantity and values the new
// count; confirming copies the figures into the stocktake's lines.
TEST_F(StocktakeTest, StagedCountsCarryBookQuantityCostAndDifference)
{
    receive("A", 3, 5);
    db().exec("update qmv_kcsp set kc_cbj=1.234 where g_sn='A' and ck_sn=?", { W1 });
    const struct {
        const char* zjews;
        double count, changed;
        const char* staged; // ts_dj|ts_sl|ts_dzl|ts_zje|ts_je after the first count
        const char* restaged; // the same after the change
        const char* line; // kc_sl|pd_sl|pd_dj|pd_zje|kc_zsl
    } cases[] = {
        { "0", 4, 1, "3|4|1.234|1.234|3", "3|1|1.234|-2.468|3", "3|1|1.234|-2.468|3" },
        { "1", 4, 1, "3|4|1.234|1.23|3", "3|1|1.234|-2.47|3", "3|1|1.234|-2.47|3" },
        { "1", 3, 5, "3|3|1.234|0|3", "3|5|1.234|2.47|3", "3|5|1.234|2.47|3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.staged);
        setting("cs_zjews", c.zjews);
        db().exec("delete from qmv_tempspxf");
        db().exec("delete from qmv_kcpdsp");
        const QString n = service.newNumber(today);
        kav::LineEditor add(s(), kav::stocktakeKind(), { kav::LineEditMode::StageAdd, "A", 0, n, today, W1, QString() });
        add.quantityChanged(c.count);
        kav::ScriptedPrompt p;
        ASSERT_TRUE(add.confirm(p)) << p.last().toStdString();
        EXPECT_EQ(row("select ts_dj,ts_sl,ts_dzl,ts_zje,ts_je from qmv_tempspxf"), c.staged);
        // The book quantity recorded when staged stays when the stock moves.
        db().exec("update qmv_kcsp set kc_sl=kc_sl+1,kc_zsl=kc_zsl+1 where g_sn='A' and ck_sn=?", { W1 });
        const qint64 id = db().value("select max(id) from qmv_tempspxf").toLongLong();
        kav::LineEditor modi(
            s(), kav::stocktakeKind(), { kav::LineEditMode::StageModi, "A", id, n, today, W1, QString() });
        modi.quantityChanged(c.changed);
        ASSERT_TRUE(modi.confirm(p)) << p.last().toStdString();
        db().exec("update qmv_kcsp set kc_sl=kc_sl-1,kc_zsl=kc_zsl-1 where g_sn='A' and ck_sn=?", { W1 });
        EXPECT_EQ(row("select ts_dj,ts_sl,ts_dzl,ts_zje,ts_je from qmv_tempspxf"), c.restaged);
        kav::GoodsPicker picker(s(), kav::stocktakeKind());
        picker.confirm({ false, n, today, W1, QString() });
        EXPECT_EQ(row("select kc_sl,pd_sl,pd_dj,pd_zje,kc_zsl from qmv_kcpdsp where gl_djh=?", { n }), c.line);
    }
}

// Counts are staged in qmv_tempspxf; a goods item without cost in the
// warehouse (nothing received yet) is staged and shown like any other.
TEST_F(StocktakeTest, CountsWithoutCostAreShownStaged)
{
    const QString n = service.newNumber(today);
    kav::LineEditor editor(s(), kav::stocktakeKind(), { kav::LineEditMode::StageAdd, "B", 0, n, today, W1, QString() });
    editor.quantityChanged(4);
    kav::ScriptedPrompt p;
    ASSERT_TRUE(editor.confirm(p)) << p.last().toStdString();
    EXPECT_EQ(row("select g_sn,ts_sl,ts_dj,ts_dzl from qmv_tempspxf"), "B|4|0|0");
    kav::GoodsPicker picker(s(), kav::stocktakeKind());
    EXPECT_EQ(picker.stagedCount(), 1);
    EXPECT_EQ(db().rows(picker.stagingQuery().sql, picker.stagingQuery().params).size(), 1);
    picker.confirm({ false, n, today, W1, QString() });
    EXPECT_EQ(row("select g_sn,pd_sl,kc_sl from qmv_kcpdsp where gl_djh=?", { n }), "B|4|0");
}

// Approved on save a stocktake is posted without the approval's minute check:
// a movement later the same day does not hold it back.
TEST_F(StocktakeTest, ApproveOnSaveSkipsTheMinuteCheck)
{
    receive("A", 5, 2);
    db().exec("update qmv_goodslist set gl_kdrq=? where g_sn='A'", { today + " 23:58" });
    setting(QStringLiteral("cs_shdj"), QStringLiteral("1"));
    kav::ScriptedPrompt p;
    const DocumentService::SaveResult r = service.save(p, input(count("A", 4), W1));
    ASSERT_TRUE(r.saved) << p.last().toStdString();
    EXPECT_EQ(r.approval, ApproveResult::Posted) << p.last().toStdString();
    EXPECT_EQ(text("select pd_status from qmv_kcpd where gl_djh=?", { r.djh }), "1");
    EXPECT_EQ(stock("A", W1), 4);
}

} // namespace kavtest
