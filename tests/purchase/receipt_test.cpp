/*
 * Runs purchase receipts through draft, save, approval, unapproval and deletion, and checks the
 * outcome mainly by reading the database back. Draft lines sit in qmv_jhsp under a provisional
 * number and an operator's a_name; saving adds the header in qmv_jhd, and approval posts stock and
 * ledger rows. Both writing a line and saving can move a draft to another number, so later steps
 * have to use the number the last call returned. The tests share the fixture's database, logged-in
 * operator, settings and scripted prompt, and a setting has to be in place before the call that
 * depends on it.
 */
#include "receipt_fixture.h"

#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "posting/ledger/discount_balance.h"
#include "purchase/cgd.h"

using kav::ApproveResult;
using kav::DocumentService;

namespace kavtest {
namespace {

TEST_F(ReceiptTest, TwoOperatorsOnOneProvisionalNumberEndWithTwoDocuments)
{
    // The number is only proposed here. It becomes an operator's by the first line written under
    // it, which is why both operators can start from the same n.
    const QString n = service().newNumber(today);
    loginAs("张三");
    // addLine returns the number the line really landed on, which need not be the one passed in.
    const QString a = addLine(n, "A", 1, 12);
    loginAs("李四");
    const QString b = addLine(n, "B", 2, 5); // the second writer moves to a fresh number
    EXPECT_EQ(a, n);
    EXPECT_NE(b, n);

    // Both save; each document holds only its operator's lines.
    loginAs("张三");
    // The second argument of input is the paid amount. It equals the line totals here, 1 x 12 and
    // 2 x 5, so no difference has to be settled by a discount line.
    const QString savedA = save(input(a, 12));
    loginAs("李四");
    const QString savedB = save(input(b, 10));
    EXPECT_NE(savedA, savedB);
    EXPECT_EQ(text("select count(*) from qmv_jhd"), "2");
    // With distinct, the result is a single name only if no line of the other operator ended up
    // under this number.
    EXPECT_EQ(text("select group_concat(distinct a_name) from qmv_jhsp where gl_djh=?", { savedA }), "张三");
    EXPECT_EQ(text("select group_concat(distinct a_name) from qmv_jhsp where gl_djh=?", { savedB }), "李四");
}

TEST_F(ReceiptTest, SaveRenumbersEveryDraftLineWhenTheNumberWasTaken)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 1, 12);
    addLine(n, "B", 1, 5);
    // Another operator saved a receipt under the same number meanwhile.
    db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_status,a_name) values (?,'100001','100001',"
              "'100001',?,0,'王五')",
        { n, today });
    // 17 is the sum of both lines, 12 + 5. The save finds n taken by the header inserted above and
    // has to carry both lines along to the new number.
    const QString saved = save(input(n, 17));
    EXPECT_NE(saved, n);
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { saved }), "2");
    // admin is the operator of the draft. A line left behind under n would now belong to the other
    // operator's receipt.
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and a_name='admin'", { n }), "0");
}

// A number a saved header holds gives way to the day's next number of the
// headers; only when another operator's draft holds that one too, to the next
// number after the lines.
TEST_F(ReceiptTest, ASavedHeadersNumberGivesWayToTheNextHeaderNumber)
{
    // The first case has lines up to counter 5, so numbering after the lines would give 6;
    // expecting 2 shows that the headers decide first. In the second case 2 follows the header but
    // is held by a draft, so the number after the highest line is taken, 3.
    const struct {
        int otherDraft; // counter of the other operator's draft
        int saved; // counter the save takes
    } cases[] = { { 5, 2 }, { 2, 3 } };
    for (const auto& c : cases) {
        // Both tables are emptied so that rows of the previous case cannot influence the numbers
        // of the next one.
        db().exec("delete from qmv_jhd");
        db().exec("delete from qmv_jhsp");
        const QString n = service().newNumber(today);
        // Counts from n itself: counter(1) is n and counter(2) the number after it. The last five
        // digits are replaced and padded with zeros, so a tail of 00001 with k = 5 becomes 00005.
        const auto counter = [&n](int k) {
            return n.left(n.size() - 5) + QString::number(n.right(5).toInt() + k - 1).rightJustified(5, '0');
        };
        addLine(n, "A", 1, 12);
        // 王五 saved a receipt under the same number meanwhile, and keeps a draft.
        db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_status,a_name) values (?,'100001','100001',"
                  "'100001',?,0,'王五')",
            { n, today });
        // The other operator gets a line under n, belonging to the saved receipt, and one under
        // the second number, which has no header and so counts as a draft.
        for (const QString& own : { n, counter(c.otherDraft) })
            db().exec(
                "insert into qmv_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj,jh_zje) values (?,'B','王五',1,5,5)", { own });
        const QString saved = save(input(n, 12));
        EXPECT_EQ(saved, counter(c.saved)) << c.otherDraft;
        // Filtering by admin shows that the draft's own line moved along and not merely that the
        // number holds some line.
        EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and a_name='admin'", { saved }), "1");
    }
}

TEST_F(ReceiptTest, SaveWritesAPendingHeaderAndLogs)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 2, 12);
    const QString saved = save(input(n, 24));
    // The question asked tells which way the save went: this one leaves the receipt pending, while
    // askSaveApprove belongs to a save that approves at once.
    EXPECT_TRUE(prompt.said(kav::purchaseReceiptKind().askSavePending));
    const kav::Rows h = db().rows("select * from qmv_jhd where gl_djh=?", { saved });
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.text(0, "j_status"), "0");
    EXPECT_EQ(h.text(0, "j_yfje"), "24");
    EXPECT_EQ(h.text(0, "j_crk"), "True");
    EXPECT_EQ(h.text(0, "j_yffs"), "");
    // Columns the save does not name stay empty.
    EXPECT_EQ(text("select count(*) from qmv_jhd where j_dhdid is null and j_dhbz is null"), "1");
    // The received quantity follows the line's quantity of 2 already at saving, before any
    // approval.
    EXPECT_EQ(text("select jh_rksl from qmv_jhsp where gl_djh=?", { saved }), "2");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核进货单%1，共1种商品").arg(saved));
    // The next draft takes the next counter of the day.
    EXPECT_EQ(service().newNumber(today).right(5).toInt(), saved.right(5).toInt() + 1);
}

TEST_F(ReceiptTest, SaveRefusalsInOrder)
{
    const QString n = service().newNumber(today);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    // The header input is complete and only the lines are missing, so the refusal comes from the
    // empty draft alone.
    service().save(prompt, input(n, 0));
    EXPECT_EQ(prompt.last(), "单据中没有业务发生，不能保存！");
    addLine(n, "A", 1, 12);
    struct Case {
        const char* field;
        const char* message;
    } cases[] = { { "party", "请选择供货商！" }, { "handler", "请选择经办人！" }, { "warehouse", "请选择仓库！" } };
    // Each case blanks one field of an otherwise valid header, so the message can only stem from
    // that field. The draft line added above keeps the check for an empty document out of the way.
    for (const Case& c : cases) {
        kav::DocHeaderInput in = input(n, 12);
        // The name is blanks, not an empty string: a party name of spaces only has to count as not
        // chosen.
        if (QLatin1String(c.field) == "party")
            in.partyName = "  ";
        else if (QLatin1String(c.field) == "handler")
            in.handler.clear();
        else
            in.warehouse.clear();
        EXPECT_FALSE(service().save(prompt, in).saved);
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
    }
    // None of the refused saves may leave a header behind.
    EXPECT_EQ(text("select count(*) from qmv_jhd"), "0");
}

TEST_F(ReceiptTest, SavePendingApproveAndUnapproveFromTheQueryTab)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 3, 12);
    const QString saved = save(input(n, 36));
    EXPECT_EQ(service().approveSelected(prompt.yes(), saved), ApproveResult::Posted);
    EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { saved }), "1");
    // Approval raises the stock in two places, per warehouse in qmv_kcsp and as the goods total in
    // qmv_goods. Both have to show the 3 received.
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "3");
    EXPECT_EQ(text("select g_kc from qmv_goods where g_sn='A'"), "3");

    // The approved receipt shows in the document view and its ledger rows below it.
    kav::QueryFilter f { today, today, {}, {} };
    const auto q = service().docViewQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 1);
    const auto l = service().docLedgerQuery(saved);
    EXPECT_EQ(db().rows(l.sql, l.params).text(0, "gl_sl"), "3");
    const auto sum = service().summaryQuery(f);
    EXPECT_EQ(db().rows(sum.sql, sum.params).text(0, "sl"), "3");

    prompt.answers.push_back(kav::Prompt::Answer::Yes); // the routine's confirmation
    EXPECT_EQ(service().unapprove(prompt, saved), kav::UnapproveResult::Done);
    EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { saved }), "0");
    // Unapproval takes the posted 3 off the warehouse stock again, so a later approval would not
    // count the goods twice.
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "0");
    // With its status back at 0 the receipt has to show up in the pending list again, under the
    // same number.
    const auto p = service().pendingQuery({});
    EXPECT_EQ(db().rows(p.sql, p.params).text(0, "gl_djh"), saved);
}

TEST_F(ReceiptTest, ApproveAllSkipsAReceiptWithoutLinesSilently)
{
    QStringList numbers, dates;
    for (int i = 0; i < 3; ++i) {
        const QString n = service().newNumber(today);
        addLine(n, "A", 1, 12);
        numbers << save(input(n, 12));
        // dates runs parallel to numbers, one entry for each receipt in the same order.
        dates << today;
    }
    // Leaves the second receipt as a header without lines, which approval has nothing to post for.
    db().exec("delete from qmv_jhsp where gl_djh=?", { numbers[1] });
    // Drops what the three saves asked, so that the count of prompts below covers approveAll
    // alone.
    prompt.clear();
    const auto b = service().approveAll(prompt.yes(), { numbers.begin(), numbers.end() }, dates);
    EXPECT_EQ(b.done, 2);
    EXPECT_EQ(prompt.log.size(), 1u); // only the question
    EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { numbers[1] }), "0");
    EXPECT_EQ(text("select count(*) from qmv_jhd where j_status=1"), "2");
}

TEST_F(ReceiptTest, DeletingTheLastPendingLineDeletesTheDocumentAndLogs)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 1, 12);
    addLine(n, "B", 2, 5);
    const QString saved = save(input(n, 22));
    // The ids are read before anything is deleted. Goods number alone is enough to find them
    // because this receipt's lines are the only ones in the table.
    const QList<qint64> ids = { text("select id from qmv_jhsp where g_sn='A'").toLongLong(),
        text("select id from qmv_jhsp where g_sn='B'").toLongLong() };
    EXPECT_EQ(service().deletePendingLine(prompt.yes(), saved, ids[0]), DocumentService::LineDeleted::Line);
    // The payable is recomputed from what remains: 22 less the deleted 1 x 12 leaves 10.
    EXPECT_EQ(text("select j_yfje from qmv_jhd where gl_djh=?", { saved }), "10");
    // The result tells the caller whether the document still exists. Without lines the header goes
    // too, and the log names that as the cause.
    EXPECT_EQ(service().deletePendingLine(prompt.yes(), saved, ids[1]), DocumentService::LineDeleted::Document);
    EXPECT_EQ(text("select count(*) from qmv_jhd where gl_djh=?", { saved }), "0");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        "因删除单据的所有商品而删除采购进货单：" + saved);
}

TEST_F(ReceiptTest, DeletePendingRemovesHeaderAndLinesInOneStep)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 1, 12);
    const QString saved = save(input(n, 12));
    // Answering No has to leave the document untouched, otherwise the second call would have
    // nothing to delete.
    EXPECT_FALSE(service().deletePending(prompt.no(), saved));
    EXPECT_TRUE(service().deletePending(prompt.yes(), saved));
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { saved }), "0");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"), "删除采购进货单：" + saved);
}

TEST_F(ReceiptTest, ScanningOneBarcodeTwiceWithAccumulationGivesQuantityTwo)
{
    // With cs_possk on, scanning goods already on the draft raises the quantity of the existing
    // line instead of adding a second one.
    setting("cs_possk", "1");
    const QString n = service().newNumber(today);
    // The blanks around the code are deliberate: both scans have to resolve to the same goods.
    auto r1 = service().scanBarcode(prompt, n, today, " 6900001 ", "100001", {});
    auto r2 = service().scanBarcode(prompt, r1.djh, today, "6900001", "100001", {});
    EXPECT_TRUE(r2.added);
    // The same line id proves that the second scan changed the first line. Its total is then 2 x
    // 12 = 24.
    EXPECT_EQ(r1.lineId, r2.lineId);
    const kav::Rows l = db().rows("select * from qmv_jhsp where gl_djh=?", { n });
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.text(0, "jh_sl"), "2");
    EXPECT_EQ(l.text(0, "jh_zsl"), "2");
    EXPECT_EQ(l.text(0, "jh_zje"), "24");
    EXPECT_EQ(l.text(0, "jh_rksl"), "2");

    // Unknown codes and refused duplicates.
    EXPECT_FALSE(service().scanBarcode(prompt, n, today, "999", "100001", {}).added);
    EXPECT_EQ(prompt.last(), "没有找到与该条码匹配的商品，请检查！");
    // The option refuses goods already on the document and wins over accumulation, which is still
    // switched on. clearBox is reported even though nothing was added.
    const auto dup = service().scanBarcode(prompt, n, today, "6900001", "100001", { true });
    EXPECT_FALSE(dup.added);
    EXPECT_TRUE(dup.clearBox);
}

// Scans adding up on one line keep sums that read as the price times the
// quantity, with or without the total decimals.
TEST_F(ReceiptTest, RepeatedScansStoreExactSums)
{
    setting("cs_possk", "1");
    // 0.1 has no exact binary form: adding it three times as a double gives 0.30000000000000004,
    // which would fail the comparison with 0.3 in the query below.
    db().exec("update qmv_goods set g_pjjj=0.1,g_scjj=0.1,g_jj=0.1 where g_sn='A'");
    for (const char* zjews : { "0", "1" }) {
        SCOPED_TRACE(zjews);
        setting("cs_zjews", zjews);
        // Without this the second round would go on adding to the first round's line and end at 6
        // instead of 3.
        db().exec("delete from qmv_jhsp");
        const QString n = service().newNumber(today);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(service().scanBarcode(prompt, n, today, "6900001", "100001", {}).added);
        EXPECT_EQ(
            text("select count(*) from qmv_jhsp where gl_djh=? and jh_sl=3 and jh_je=0.3 and jh_zje=0.3", { n }), "1");
    }
}

// New lines leave unwritten what nothing gives them: the order-completion
// mark and the barcode remark of every new line, the remark of a scanned
// line, the serial lists of an order's picked lines.
TEST_F(ReceiptTest, NewLinesLeaveTheColumnsNothingFillsEmpty)
{
    const QString n = service().newNumber(today);
    // A new line is opened with line id 0; the row is written only by confirm.
    kav::LineEditor ed(
        s(), kav::purchaseReceiptKind(), { kav::LineEditMode::New, "B", 0, n, today, "100001", "100001" });
    ed.priceChanged(5);
    ed.quantityChanged(1);
    ASSERT_TRUE(ed.confirm(prompt));
    // This has to come before the picker, which adds a second line of goods A and would disturb
    // the count of exactly one below.
    ASSERT_TRUE(service().scanBarcode(prompt, n, today, "6900001", "100001", {}).added);
    // The scanned line: no remark and no serial numbers at all.
    EXPECT_EQ(text("select count(*) from qmv_jhsp where g_sn='A' and jh_bz is null and g_xlh is null and "
                   "g_xlh2 is null"),
        "1");
    kav::GoodsPicker picker(s(), kav::purchaseReceiptKind());
    const kav::PickerTarget t { false, n, today, "100001", "100001" };
    EXPECT_EQ(picker.addSelection(prompt.yes(), { "A", "B" }, 1, t).staged, 2);
    // confirm copies the staged rows into the draft. The number stays n because no other operator
    // has written under it.
    EXPECT_EQ(picker.confirm(t), n);
    const QString order = DocumentService(s(), kav::purchaseOrderKind()).newNumber(today);
    kav::GoodsPicker orders(s(), kav::purchaseOrderKind());
    const kav::PickerTarget o { false, order, today, "100001", "100001" };
    EXPECT_EQ(orders.addSelection(prompt.yes(), { "A", "B" }, 1, o).staged, 2);
    EXPECT_EQ(orders.confirm(o), order);
    // One line from the editor, one from the scan and two picked make 4. The checks below expect a
    // count of 0 and would pass on an empty table too, so the lines have to be there first.
    ASSERT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { n }), "4");
    struct Case {
        const char* what;
        const char* sql;
    } cases[] = {
        { "order-completion mark", "select count(*) from qmv_jhsp where jh_qxsl is not null" },
        { "barcode remark", "select count(*) from qmv_jhsp where g_tmbz is not null" },
        { "order serials", "select count(*) from qmv_cgsp where g_xlh is not null" },
        { "order marks", "select count(*) from qmv_cgsp where jh_qxsl is not null or g_tmbz is not null" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.sql)), "0") << c.what;
}

TEST_F(ReceiptTest, PaidBelowPayableBooksADiscountLineAndDiscountAtApproval)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 5, 20); // 100
    const QString saved = save(input(n, 90));
    // The 10 missing from the payable of 100 becomes a line of its own under the pseudo goods
    // number 00000000, with a negative total.
    EXPECT_EQ(text("select jh_zje from qmv_jhsp where gl_djh=? and g_sn='00000000'", { saved }), "-10");
    // The header keeps the payable of 100 beside the paid 90. The discount itself is read from
    // j_yhje only after approval.
    EXPECT_EQ(row("select j_yfje,j_sfje from qmv_jhd where gl_djh=?", { saved }), "100/90");
    EXPECT_EQ(service().approve(prompt, saved), ApproveResult::Posted);
    EXPECT_EQ(text("select j_yhje from qmv_jhd where gl_djh=?", { saved }), "10");
}

TEST_F(ReceiptTest, PaidAbovePayableSettlesAtThePayable)
{
    // With cs_xsjgts at 0 the difference is spread over the line amounts instead of being booked
    // as a discount line.
    setting("cs_xsjgts", "0");
    const QString n = service().newNumber(today);
    addLine(n, "A", 9, 10); // 90, paid 100: spreading can only lower the lines
    const QString saved = save(input(n, 100));
    // The line cannot be raised from 90 to 100, so the paid amount comes down to the payable.
    EXPECT_EQ(row("select j_yfje,j_sfje from qmv_jhd where gl_djh=?", { saved }), "90/90");
    EXPECT_EQ(text("select jh_zje from qmv_jhsp where gl_djh=?", { saved }), "90");

    // Spreading a lower paid amount goes through.
    const QString m = service().newNumber(today);
    addLine(m, "A", 9, 10);
    const QString spread = save(input(m, 81));
    // Spreading lowers the payable itself: the 9 x 10 line drops to 81 and both header amounts
    // agree, unlike the 100/90 that a discount line leaves.
    EXPECT_EQ(row("select j_yfje,j_sfje from qmv_jhd where gl_djh=?", { spread }), "81/81");
    EXPECT_EQ(text("select jh_zje from qmv_jhsp where gl_djh=?", { spread }), "81");
}

// Only what no line can absorb is refused; the draft is kept.
TEST_F(ReceiptTest, PaidAmountNoLineCanAbsorbRefusesTheSave)
{
    setting("cs_xsjgts", "0");
    const QString n = service().newNumber(today);
    addLine(n, "A", 9, 10);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    // A line can be lowered to 0 at most, so a paid amount of -5 stays out of reach however the 90
    // is spread.
    const auto r = service().save(prompt, input(n, -5));
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(prompt.last(), kav::unbalancedText(-5, 90));
    EXPECT_EQ(text("select count(*) from qmv_jhd"), "0"); // rolled back, draft kept
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and a_name='admin'", { n }), "1");
}

// Spread down to nothing: the line amounts reach exactly 0 and the save goes through.
TEST_F(ReceiptTest, PaidNothingSpreadsTheLinesToZero)
{
    setting("cs_xsjgts", "0");
    const QString n = service().newNumber(today);
    addLine(n, "A", 1, 60);
    addLine(n, "B", 1, 40);
    // The whole 60 + 40 has to be taken off, the lowest total that spreading can still reach.
    const QString saved = save(input(n, 0));
    EXPECT_EQ(row("select j_yfje,j_sfje from qmv_jhd where gl_djh=?", { saved }), "0/0");
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and jh_zje=0", { saved }), "2");
}

TEST_F(ReceiptTest, SettlementOnAccountKeepsBothAmounts)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 10, 10);
    // The last argument of 1 chooses settlement on account. The open 40 then stays as the gap
    // between payable and paid, neither spread nor booked as a discount.
    const QString saved = save(input(n, 60, 1));
    EXPECT_EQ(row("select j_yfje,j_sfje from qmv_jhd where gl_djh=?", { saved }), "100/60");
    EXPECT_EQ(text("select count(*) from qmv_jhsp where g_sn='00000000'"), "0");
}

// One barcode on goods B's own row and on goods A's box: with auxiliary units
// the goods rows and the units' barcodes are one list, its first code taken;
// without them only the goods rows count.
TEST_F(ReceiptTest, ABarcodeOfTwoGoodsTakesTheFirstCodeOfEveryBarcodeList)
{
    db().exec("update qmv_goods set g_sptm='6900077' where g_sn='B'");
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_pjjj,g_scjj) values ('A','箱','6900077',12,"
              "144,144,144)");
    const struct {
        const char* units;
        const char* goods;
    } cases[] = { { "1", "A" }, { "0", "B" } };
    // With units on, A's box and B's own row both match and A comes first by code. With units off
    // the box row is ignored and only B is left.
    for (const auto& c : cases) {
        setting("cs_fzdw", c.units);
        const QString n = service().newNumber(today);
        const auto scan = service().scanBarcode(prompt, n, today, "6900077", "100001", {});
        ASSERT_TRUE(scan.added) << c.units;
        EXPECT_EQ(text("select g_sn from qmv_jhsp where id=?", { scan.lineId }), c.goods) << c.units;
        db().exec("delete from qmv_jhsp");
    }
}

TEST_F(ReceiptTest, AReceiptInBoxesOfTwelvePostsBaseUnits)
{
    // Has to be on before the scan, because the box's barcode exists only in the units table.
    setting("cs_fzdw", "1");
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_pjjj,g_scjj) values ('A','箱','6900009',12,"
              "144,144,144)");
    const QString n = service().newNumber(today);
    // A scan of the box's barcode opens a line in boxes; the editor sets two boxes.
    const auto scan = service().scanBarcode(prompt, n, today, "6900009", "100001", {});
    ASSERT_TRUE(scan.added);
    // One box is 12 base units at 144 a box, which is the goods' price of 12 times 12.
    EXPECT_EQ(row("select dw_name,jh_zsl,jh_dj from qmv_jhsp where id=?", { scan.lineId }), "箱/12/144");
    kav::LineEditor ed(
        s(), kav::purchaseReceiptKind(), { kav::LineEditMode::Draft, "A", scan.lineId, n, today, "100001", "100001" });
    ed.quantityChanged(2);
    ASSERT_TRUE(ed.confirm(prompt));
    // jh_sl counts in the line's own unit and jh_zsl in base units: 2 boxes, 2 x 12 = 24 pieces, 2
    // x 144 = 288.
    EXPECT_EQ(row("select jh_sl,jh_zsl,jh_zje from qmv_jhsp where id=?", { scan.lineId }), "2/24/288");

    const QString saved = save(input(n, 288));
    ASSERT_EQ(service().approve(prompt, saved), ApproveResult::Posted);
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "24");
    const kav::Rows g = db().rows("select gl_sl,gl_dj from qmv_goodslist where gl_djh=?", { saved });
    // The ledger is kept in base units as well: 24 pieces at 288 / 24 = 12, not 2 boxes at 144.
    EXPECT_EQ(g.text(0, "gl_sl"), "24");
    EXPECT_EQ(g.text(0, "gl_dj"), "12");
}

TEST_F(ReceiptTest, GridEditingReplacesInvalidValues)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 10, 5);
    const qint64 id = text("select id from qmv_jhsp").toLongLong();
    struct Case {
        const char* field;
        const char* value;
        const char* expect; // jh_sl/jh_dj/jh_tax/jh_taxdj/jh_dzl/jh_je/jh_zje/jh_taxje
    } cases[] = {
        { "dzl", "0.8", "10/5/0/5/0.8/40/40/0" },
        { "dzl", "", "10/5/0/5/1/50/50/0" },
        { "sl", "0", "1/5/0/5/1/5/5/0" },
        { "sl", "2", "2/5/0/5/1/10/10/0" },
        { "dj", "100", "2/100/0/100/1/200/200/0" },
        { "tax", "13", "2/100/13/113/1/200/226/26" },
        { "taxdj", "-1", "2/0/13/0/1/0/0/0" },
        { "dj", "-3", "2/0/13/0/1/0/0/0" },
    };
    // The cases build on each other, so their order matters. Discount 0.8 gives 10 x 5 x 0.8 = 40,
    // and an empty discount falls back to 1. Quantity 0 becomes 1. Tax 13 on a price of 100 gives
    // 113 with tax, so 2 pieces total 226, of which 26 is tax. Negative prices become 0.
    for (const Case& c : cases) {
        // A value out of range is replaced and still reported as a success; only text that is no
        // number makes setChange return false.
        ASSERT_TRUE(service().setChange(id, c.field, c.value));
        EXPECT_EQ(
            row("select jh_sl,jh_dj,jh_tax,jh_taxdj,jh_dzl,jh_je,jh_zje,jh_taxje from qmv_jhsp where id=?", { id }),
            QString::fromUtf8(c.expect))
            << c.field << "=" << c.value;
    }
    EXPECT_FALSE(service().setChange(id, "sl", "abc"));
    // A quantity below the line's serial count takes the count.
    db().exec("update qmv_jhsp set g_xlh=? where id=?", { QStringLiteral("S1\r\nS2\r\nS3"), id });
    // Three serial numbers are on the line, so the requested 2 is raised to 3.
    ASSERT_TRUE(service().setChange(id, "sl", "2"));
    EXPECT_EQ(text("select jh_sl from qmv_jhsp where id=?", { id }), "3");
}

TEST_F(ReceiptTest, DateChangeMovesTheDraftAndFutureDatesAreAsked)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 1, 12);
    const QString other = service().changeDate(n, "2030-01-05");
    // The number carries the date as two digits each for year, month and day, so moving the draft
    // to another date means giving it a new number.
    EXPECT_TRUE(other.startsWith("CJ300105"));
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { other }), "1");
    EXPECT_FALSE(DocumentService::confirmFutureDate(prompt.no(), "2030-01-05", today));
    EXPECT_TRUE(prompt.last().startsWith("您选择的日期：2030-01-05，"));
    // The current date itself is no future date and is accepted.
    EXPECT_TRUE(DocumentService::confirmFutureDate(prompt, today, today));
}

TEST_F(ReceiptTest, KitMaterialsBecomeLinesAtPresetPrices)
{
    addGoods("K", 0);
    // pl_sl is the amount of a material that goes into one kit: 2 of A and 3 of B.
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('K','A',2),('K','B',3)");
    const QString n = service().newNumber(today);
    EXPECT_EQ(service().addKit(n, today, "K", 4), n);
    const kav::Rows l = db().rows("select g_sn,jh_sl,jh_rksl,jh_zje from qmv_jhsp where gl_djh=? order by id", { n });
    ASSERT_EQ(l.size(), 2);
    // Four kits need 4 x 2 = 8 of A at 12, which is 96; for B it is 4 x 3 = 12 at 5, which is 60.
    EXPECT_EQ(l.text(0, "jh_sl") + "/" + l.text(0, "jh_zje"), "8/96");
    EXPECT_EQ(l.text(1, "jh_sl") + "/" + l.text(1, "jh_rksl") + "/" + l.text(1, "jh_zje"), "12/12/60");
    EXPECT_EQ(kav::cgjh::kitRemark("商品K", "4"), "商品K：【数量：4】  配料入库。");
}

// The kit's rounding takes every line of the number, one written by no
// operator too.
TEST_F(ReceiptTest, KitMaterialsRoundEveryLineOfTheNumber)
{
    addGoods("K", 0);
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('K','A',2)");
    const QString n = addLine(service().newNumber(today), "A", 1, 12);
    db().exec("insert into qmv_jhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_zje) values (?,'B',1,1.23456,1.23456)", { n });
    // The line without an operator does not count as another operator's draft, so the number is
    // kept. That line is still rounded, from 1.23456 to 1.23.
    EXPECT_EQ(service().addKit(n, today, "K", 1), n);
    EXPECT_EQ(text("select jh_zje from qmv_jhsp where gl_djh=? and g_sn='B'", { n }), "1.23");
}

TEST_F(ReceiptTest, PickerStagesBatchesWithOneDuplicateAnswerAndCopiesIntoTheDraft)
{
    kav::GoodsPicker picker(s(), kav::purchaseReceiptKind());
    const QString n = service().newNumber(today);
    kav::PickerTarget t { false, n, today, "100001", "100001" };
    QStringList many;
    for (int i = 0; i < 301; ++i)
        many << "A";
    // 301 picks are more than one batch takes. The batch is refused as a whole, with nothing
    // staged.
    EXPECT_EQ(picker.addSelection(prompt, many, 1, t).staged, 0);
    EXPECT_EQ(prompt.last(), kav::picker_texts::tooMany);
    EXPECT_EQ(picker.addSelection(prompt, { "A", "B" }, 0, t).staged, 0);
    EXPECT_EQ(prompt.last(), kav::picker_texts::needQty);

    EXPECT_EQ(picker.addSelection(prompt, { "A", "B" }, 2, t).staged, 2);
    // A second batch meets both as duplicates: one question, No skips both.
    prompt.clear();
    EXPECT_EQ(picker.addSelection(prompt.no(), { "A", "B" }, 2, t).staged, 0);
    EXPECT_EQ(prompt.log.size(), 1u);
    // Yes adds every later duplicate without asking again.
    prompt.clear();
    EXPECT_EQ(picker.addSelection(prompt.yes(), { "A", "B" }, 1, t).staged, 2);
    EXPECT_EQ(prompt.log.size(), 1u);
    // One row goes to the line editor instead.
    EXPECT_EQ(picker.addSelection(prompt.yes(), { "B" }, 1, t).editGoods, "B");

    const qint64 staged = text("select id from qmv_tempspxf2 where g_sn='A' order by id limit 1").toLongLong();
    ASSERT_TRUE(picker.editStaged(staged, "sl", "0"));
    // A staged row follows the same rule as the grid: quantity 0 becomes 1, and the total is
    // recomputed to 1 x 12.
    EXPECT_EQ(row("select ts_sl,ts_zje from qmv_tempspxf2 where id=?", { staged }), "1/12");

    // Another operator's line under the number moves the draft before the copy.
    loginAs("李四");
    // The picked rows are only staged so far and do not claim n, so this line lands there and the
    // number belongs to the other operator by the time of confirm.
    addLine(n, "B", 1, 5);
    loginAs("admin");
    const QString to = picker.confirm(t);
    EXPECT_NE(to, n);
    // Two rows from the first batch and two from the one answered Yes. The batch answered No and
    // the single pick add none.
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and a_name='admin'", { to }), "4");
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2"), "0");
}

// Picked receipt lines are received at once, or later (received quantity
// 0) while cs_sprk is on; picked order lines start at their whole quantity
// either way.
TEST_F(ReceiptTest, PickedLinesReceivedQuantityBySetting)
{
    const struct {
        const char* sprk;
        const char* receipt;
        const char* order;
    } cases[] = { { "0", "3", "3" }, { "1", "0", "3" } };
    for (const auto& c : cases) {
        setting("cs_sprk", c.sprk);
        // Runs the same steps for receipts and orders, so that only the document kind can explain
        // a different received quantity.
        const struct {
            const kav::DocKind& kind;
            const char* table;
            const char* expected;
        } kinds[] = { { kav::purchaseReceiptKind(), "qmv_jhsp", c.receipt },
            { kav::purchaseOrderKind(), "qmv_cgsp", c.order } };
        for (const auto& k : kinds) {
            const QString n = DocumentService(s(), k.kind).newNumber(today);
            kav::GoodsPicker picker(s(), k.kind);
            const kav::PickerTarget t { false, n, today, "100001", "100001" };
            ASSERT_EQ(picker.addSelection(prompt.yes(), { "A", "B" }, 3, t).staged, 2);
            ASSERT_EQ(picker.confirm(t), n);
            EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=? and jh_sl=3 and jh_rksl=?")
                               .arg(QString::fromUtf8(k.table)),
                          { n, QString::fromUtf8(k.expected).toDouble() }),
                "2")
                << k.table << " cs_sprk " << c.sprk;
            // Clears the copied lines so that the next setting starts without duplicates of A and
            // B.
            db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(QString::fromUtf8(k.table)), { n });
        }
    }
}

TEST_F(ReceiptTest, PickerOnAPendingDocumentRecomputesItsAmounts)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 5, 20);
    const QString saved = save(input(n, 90)); // pseudo goods line of -10
    kav::GoodsPicker picker(s(), kav::purchaseReceiptKind());
    // The leading true aims the picker at a saved pending document rather than a draft, so confirm
    // has to bring the header up to date too.
    kav::PickerTarget t { true, saved, today, "100001", "100001" };
    db().exec("update qmv_goods set g_jj=50 where g_sn='B'");
    EXPECT_EQ(picker.addSelection(prompt.no(), { "B", "A" }, 1, t).staged, 1); // A is on the document: No skips it
    EXPECT_EQ(picker.confirm(t), saved);
    // The lines now come to 100 + 50 = 150. The pseudo goods line of -10 stays as it is, so the
    // paid amount becomes 140.
    EXPECT_EQ(row("select j_yfje,j_sfje from qmv_jhd where gl_djh=?", { saved }), "150/140");
}

TEST_F(ReceiptTest, LineEditorArithmetic)
{
    setting("cs_jhzk", "1");
    const QString n = service().newNumber(today);
    kav::LineEditor ed(
        s(), kav::purchaseReceiptKind(), { kav::LineEditMode::New, "B", 0, n, today, "100001", "100001" });
    // Only a total typed: the line is priced from it.
    ed.priceChanged(0);
    ed.quantityChanged(4);
    ed.taxChanged(13);
    // With no price given, the typed total decides: 100 / 4 = 25. The tax of 13 entered before is
    // dropped, so the prices with and without tax agree.
    ed.totalTyped(100);
    ASSERT_TRUE(ed.confirm(prompt));
    EXPECT_EQ(row("select jh_dzl,jh_tax,jh_dj,jh_taxdj,jh_je,jh_zje from qmv_jhsp"), "1/0/25/25/100/100");

    kav::LineEditor tp(
        s(), kav::purchaseReceiptKind(), { kav::LineEditMode::New, "B", 0, n, today, "100001", "100001" });
    tp.taxChanged(13);
    tp.taxPriceTyped(113);
    // The price is worked back from the price with tax: 113 / 1.13 = 100. At a rate of 0 both are
    // the same, as the 50 below shows.
    EXPECT_DOUBLE_EQ(tp.figures().price, 100);
    tp.taxChanged(0);
    tp.taxPriceTyped(50);
    EXPECT_DOUBLE_EQ(tp.figures().price, 50);
    // Serial numbers count the quantity.
    tp.serialsChanged("S1\nS2\nS3");
    EXPECT_DOUBLE_EQ(tp.figures().qty, 3);
    // Unlike the grid, which turns a quantity of 0 into 1, the editor refuses to confirm it.
    tp.quantityChanged(0);
    EXPECT_FALSE(tp.confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::LineEditor::kQtyRefused);
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

TEST_F(ReceiptTest, ApproveOnSaveApprovesAtOnce)
{
    setting("cs_shdj", ""); // an empty setting approves on save as well
    const QString n = service().newNumber(today);
    addLine(n, "A", 2, 12);
    // No separate approve call follows: the save alone has to set the status to 1 and post the
    // stock of 2.
    const QString saved = save(input(n, 24));
    EXPECT_TRUE(prompt.said(kav::purchaseReceiptKind().askSaveApprove));
    EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { saved }), "1");
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "2");
}

TEST_F(ReceiptTest, UnapproveAllCountsTheRefusals)
{
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        const QString n = service().newNumber(today);
        addLine(n, "A", 1, 12);
        numbers << save(input(n, 12));
        // Only an approved receipt can be unapproved, so the test stops here if one was not
        // posted.
        ASSERT_EQ(service().approve(prompt, numbers.last()), ApproveResult::Posted);
    }
    // Goods already put away against the second receipt keep it approved.
    db().exec("insert into qmv_rksp (gl_djh,g_sn,rk_sl) values (?,'A',1)", { numbers[1] });
    prompt.clear();
    const auto b = service().unapproveAll(prompt.yes(), { numbers.begin(), numbers.end() });
    // listed counts all receipts handed in and done only those really reversed; the refused one is
    // the difference of 1 and keeps its status.
    EXPECT_EQ(b.listed, 3);
    EXPECT_EQ(b.done, 2);
    EXPECT_EQ(prompt.last(), DocumentService::unapproveAllReport(b));
    EXPECT_TRUE(prompt.last().startsWith("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，"));
    EXPECT_EQ(text("select count(*) from qmv_jhd where j_status=1"), "1");
}

} // namespace
} // namespace kavtest
