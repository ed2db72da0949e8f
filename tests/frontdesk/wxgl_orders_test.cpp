#include "approval_fixture.h"
#include "interrupting_prompt.h"

#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_lines.h"
#include "frontdesk/wxgl_orders.h"
#include "posting/approval/approve_trade.h"
#include "posting/kinds/doc_state.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using kav::RepairLines;
using kav::RepairOrderEditor;
using kav::RepairOrderFields;
using kav::RepairOrders;
using kav::RepairPart;
using kav::RepairState;
using Outcome = kav::RepairOrders::Outcome;
namespace texts = kav::wxgl_texts;

class RepairOrdersTest : public kavtest::ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 10, 12);
        stockIn("B", 10, 12);
    }

    // An open order of the default customer in W1, paid into 现金, with the
    // repair fee `fee`, an optional service line of `labour` and parts
    // collected through the picker.
    QString order(double fee, double labour, const std::vector<RepairPart>& parts, const QDate& date = {})
    {
        RepairOrderEditor editor(s(), prompt);
        RepairOrderFields f = editor.newOrder();
        if (date.isValid()) {
            f.date = date;
            f.number = editor.numberFor(date);
        }
        f.spmc = "笔记本电脑";
        f.warehouse = W1;
        f.clerk = "100001";
        f.account = "现金";
        f.wxfy = fee;
        RepairOrderEditor::recomputeTotal(f);
        EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
        RepairLines lines(s(), prompt);
        if (labour > 0) {
            EXPECT_TRUE(lines.saveService(f.number, 0, "更换屏幕", labour, ""));
        }
        for (const RepairPart& p : parts)
            lines.stage(p, W1);
        if (!parts.empty()) {
            EXPECT_TRUE(lines.confirm(f.number));
        }
        return f.number;
    }

    RepairState pickup(const QDateTime& at = QDateTime::currentDateTime())
    {
        return { texts::stateDone, texts::pickupDone, texts::settled, at.date().toString("yyyy-MM-dd"), at };
    }

    void setReceived(const QString& n, double received)
    {
        db().exec("update qmv_wxd set wx_sfje=? where gl_djh=?", { received, n });
    }

    double cash(const QString& n)
    {
        return num("select coalesce(sum(xj_je),0) from qmv_xjyh where gl_djh=? or gl_djh=(select wx_bcxx from "
                   "qmv_wxd where gl_djh=?)",
            { n, n });
    }
    double receivable() { return num("select kh_lwje from qmv_khxx where kh_sn='100001'"); }

    static std::vector<RepairPart> twoPartsAt30() { return { { "A", 30, 1, 2, "" } }; }
};

// Service 50, two parts at 30 and a repair fee of 20, paid in full.
TEST_F(RepairOrdersTest, FullPaymentPostsTheServiceAndOneSaleOfTheParts)
{
    const QString n = order(20, 50, twoPartsAt30());
    EXPECT_EQ(fields("select wx_pjfy,wx_gsje,wx_wxfy,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { n }),
        "60|50|20|130|130");
    RepairOrders orders(s(), prompt);
    ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp) << prompt.texts().join('\n').toStdString();

    const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
    ASSERT_TRUE(sale.startsWith("XS"));
    EXPECT_EQ(text("select count(*) from qmv_lsxsd where gl_djh2=?", { n }), "1");
    EXPECT_EQ(fields("select ls_status,ls_yfje,ls_sfje,ls_note,ls_kmmc from qmv_lsxsd where gl_djh=?", { sale }),
        "1|60|60|维修配件销售：" + n + "|现金");
    EXPECT_EQ(fields("select g_sn,ls_sl,ls_dj,ls_zje,ls_cbj,ls_zcb from qmv_lsxssp where gl_djh=?", { sale }),
        "A|2|30|60|12|24");
    EXPECT_EQ(stock("A"), 8);
    EXPECT_EQ(text("select gl_sl from qmv_goodslist where gl_djh=?", { sale }), "2");

    // The service's cash row and account row; the sale's own rows.
    EXPECT_EQ(fields("select xj_dlx,xj_je,xj_kmmc,xj_chk from qmv_xjyh where gl_djh=?", { n }), "产品维修单|70|现金|1");
    EXPECT_EQ(fields("select xj_dlx,xj_je from qmv_xjyh where gl_djh=?", { sale }), "商品销售|60");
    EXPECT_EQ(fields("select k_yfje,k_sfje,k_djtxt from qmv_ysyfk where gl_djh=?", { n }), "70|70|产品维修单");
    EXPECT_EQ(fields("select k_yfje,k_sfje from qmv_ysyfk where gl_djh=?", { sale }), "60|60");
    EXPECT_EQ(fields("select fp_yfje,fp_djtxt,fp_note from qmv_fpdjb where gl_djh=?", { n }), "70|维修单|维修单 ");
    EXPECT_DOUBLE_EQ(cash(n), 130);
    EXPECT_DOUBLE_EQ(receivable(), 0);
    EXPECT_EQ(fields("select wx_status,wx_checker,wx_qz,wx_zt,wx_jszt from qmv_wxd where gl_djh=?", { n }),
        "1|admin|已完成|已维修|己结算");
}

// The parts sale's lines carry the line's note and the base cost, and leave
// the second number and the source-line link unwritten.
TEST_F(RepairOrdersTest, PartsSaleLinesWriteTheirOwnColumns)
{
    const QString n = order(0, 0, { { "A", 30, 1, 1, "换下旧件" } });
    ASSERT_EQ(RepairOrders(s(), prompt).saveState(n, pickup(), true), Outcome::PickedUp)
        << prompt.texts().join('\n').toStdString();
    const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
    EXPECT_EQ(fields("select ls_bz,ls_cbj2,g_tmbz,case when gl_djh2 is null and idck is null then 'unwritten' "
                     "else 'written' end from qmv_lsxssp where gl_djh=?",
                  { sale }),
        "换下旧件|12||unwritten");
}

// Cash is what was received, the receivable the rest of the total.
TEST_F(RepairOrdersTest, PartialPaymentLeavesTheRestOnTheCustomersAccount)
{
    struct Case {
        double received;
        double serviceCash; // 0: no service cash row
        double saleCash;
    };
    for (const Case& c : { Case { 130, 70, 60 }, Case { 100, 40, 60 }, Case { 40, 0, 40 }, Case { 0, 0, 0 } }) {
        SCOPED_TRACE(c.received);
        const double before = receivable();
        const QString n = order(20, 50, twoPartsAt30());
        setReceived(n, c.received);
        ASSERT_EQ(RepairOrders(s(), prompt).saveState(n, pickup(), true), Outcome::PickedUp);
        const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
        EXPECT_DOUBLE_EQ(num("select coalesce(sum(xj_je),0) from qmv_xjyh where gl_djh=?", { n }), c.serviceCash);
        EXPECT_EQ(text("select count(*) from qmv_xjyh where gl_djh=?", { n }), c.serviceCash > 0 ? "1" : "0");
        EXPECT_DOUBLE_EQ(num("select ls_sfje from qmv_lsxsd where gl_djh=?", { sale }), c.saleCash);
        EXPECT_DOUBLE_EQ(cash(n), c.received);
        EXPECT_DOUBLE_EQ(receivable() - before, 130 - c.received);
    }
}

// Withdrawing a picked-up order restores stock, cash, receivable, invoices
// and the order as they were before the pickup.
TEST_F(RepairOrdersTest, WithdrawalRestoresEverythingExactly)
{
    for (double received : { 130.0, 100.0 }) {
        SCOPED_TRACE(received);
        const QString n = order(20, 50, twoPartsAt30());
        setReceived(n, received);
        // The handler's count of sales keeps a sale that was taken back, as
        // after any sales un-approval; the order keeps the settlement state
        // and date, the pickup time and the sale's number the pickup gave it.
        const QStringList kept { "qmv_user.u_xspl", "qmv_wxd.wx_jszt", "qmv_wxd.wx_jsrq", "qmv_wxd.wx_qjrq",
            "qmv_wxd.wx_bcxx" };
        const kavtest::Snapshot before = snapshot(kept);
        RepairOrders orders(s(), prompt);
        ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
        const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
        const QString picked = fields("select wx_jszt,wx_jsrq,wx_qjrq from qmv_wxd where gl_djh=?", { n });
        EXPECT_TRUE(picked.startsWith("己结算|")) << picked.toStdString();
        prompt.clear();
        ASSERT_TRUE(orders.withdraw(n));
        EXPECT_EQ(prompt.texts(), QStringList { texts::askWithdraw(n) });
        EXPECT_EQ(difference(before, snapshot(kept)), "");
        EXPECT_EQ(fields("select wx_jszt,wx_jsrq,wx_qjrq from qmv_wxd where gl_djh=?", { n }), picked);
        EXPECT_EQ(fields("select wx_status,wx_qz,wx_zt,wx_checker,wx_chkrq from qmv_wxd where gl_djh=?", { n }),
            "0|未取走|维修中||");
        EXPECT_EQ(text("select count(*) from qmv_lsxsd where gl_djh=?", { sale }), "0");
        EXPECT_EQ(text("select wx_bcxx from qmv_wxd where gl_djh=?", { n }), sale);
        EXPECT_EQ(lastLog(), "撤回维修单" + n);
        // Picked up again and withdrawn again.
        ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
        const QString again = text("select gl_djh from qmv_lsxsd where gl_djh2=?", { n });
        EXPECT_EQ(text("select ls_status from qmv_lsxsd where gl_djh2=?", { n }), "1");
        EXPECT_EQ(text("select wx_bcxx from qmv_wxd where gl_djh=?", { n }), again);
        ASSERT_TRUE(orders.withdraw(n));
        EXPECT_EQ(difference(before, snapshot(kept)), "");
        EXPECT_EQ(text("select wx_bcxx from qmv_wxd where gl_djh=?", { n }), again);
    }
}

// The number a withdrawn order keeps may go to another sale meanwhile; picked
// up again without parts (no sale of its own) and withdrawn again, the order
// leaves that sale as it is.
TEST_F(RepairOrdersTest, AWithdrawalLeavesASaleThatTookTheKeptNumber)
{
    const QString n = order(20, 50, twoPartsAt30());
    RepairOrders orders(s(), prompt);
    ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
    const QString kept = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
    ASSERT_TRUE(orders.withdraw(n));
    ASSERT_EQ(text("select wx_bcxx from qmv_wxd where gl_djh=?", { n }), kept);

    // Another sale of one A under that number, approved.
    const QString other = sale("XS", QDate::currentDate().toString("yyyy-MM-dd") + " 09:00", { { "A", 40, 1 } }, 40);
    db().exec("update qmv_lsxsd set gl_djh=? where gl_djh=?", { kept, other });
    db().exec("update qmv_lsxssp set gl_djh=? where gl_djh=?", { kept, other });
    kav::ScriptedPrompt quiet;
    ASSERT_EQ(kav::checkSpxs(s(), quiet, kept), kav::ApproveResult::Posted);
    const double stockA = stock("A");

    // The order without its parts: the pickup makes no sale.
    db().exec("delete from qmv_wxsp where gl_djh=? and g_sn<>''", { n });
    db().exec("update qmv_wxd set wx_hjfy=wx_hjfy-wx_pjfy,wx_sfje=wx_sfje-wx_pjfy,wx_pjfy=0 where gl_djh=?", { n });
    ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
    ASSERT_EQ(text("select wx_bcxx from qmv_wxd where gl_djh=?", { n }), kept);
    prompt.clear();
    ASSERT_TRUE(orders.withdraw(n));
    EXPECT_EQ(text("select ls_status from qmv_lsxsd where gl_djh=?", { kept }), "1");
    EXPECT_EQ(text("select count(*) from qmv_lsxssp where gl_djh=?", { kept }), "1");
    EXPECT_DOUBLE_EQ(stock("A"), stockA);
    EXPECT_EQ(prompt.texts(), QStringList { texts::askWithdraw(n) });
}

// A pickup or a withdrawal that fails part way writes nothing: not an order
// picked up without its parts sale, nor one open again with its payment still
// on the customer's account.
TEST_F(RepairOrdersTest, APickupOrWithdrawalThatFailsPartWayWritesNothing)
{
    const QString n = order(20, 50, twoPartsAt30());
    RepairOrders orders(s(), prompt);
    const int logs = num("select count(*) from qmv_log");
    const kavtest::Snapshot open = snapshot();
    kavtest::injectFault(db(), "before insert on qmv_lsxsd");
    EXPECT_THROW(orders.saveState(n, pickup(), true), kav::DbError);
    kavtest::removeFault(db());
    EXPECT_EQ(difference(open, snapshot()), "");
    EXPECT_EQ(num("select count(*) from qmv_log"), logs);

    ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
    const int pickedLogs = num("select count(*) from qmv_log");
    const kavtest::Snapshot picked = snapshot();
    kavtest::injectFault(db(), "before delete on qmv_fpdjb");
    EXPECT_THROW(orders.withdraw(n), kav::DbError);
    kavtest::removeFault(db());
    EXPECT_EQ(difference(picked, snapshot()), "");
    EXPECT_EQ(num("select count(*) from qmv_log"), pickedLogs);
}

// The sale is taken back first: when its un-approval is refused, nothing of
// the order moves.
TEST_F(RepairOrdersTest, RefusedSalesUnapprovalLeavesTheOrderPickedUp)
{
    const QString n = order(20, 50, twoPartsAt30());
    RepairOrders orders(s(), prompt);
    ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
    db().exec("update qmv_role set xsgl='' where r_sn='100001'");
    const kavtest::Snapshot picked = snapshot();
    prompt.clear();
    EXPECT_FALSE(orders.withdraw(n));
    EXPECT_EQ(prompt.log.size(), 2u); // the question, then the sales un-approval's refusal
    EXPECT_EQ(difference(picked, snapshot()), "");
    // A No to the question writes nothing either.
    prompt.no();
    EXPECT_FALSE(orders.withdraw(n));
    EXPECT_EQ(difference(picked, snapshot()), "");
}

// A part whose goods has no stock row in the order's warehouse is left out of
// the parts sale, which still takes the whole parts fee.
TEST_F(RepairOrdersTest, PartWithoutStockRowIsLeftOutOfTheSale)
{
    const QString n = order(20, 0, { { "A", 30, 1, 1, "" }, { "B", 30, 1, 1, "" } });
    db().exec("delete from qmv_kcsp where g_sn='B' and ck_sn=?", { W1 });
    ASSERT_EQ(RepairOrders(s(), prompt).saveState(n, pickup(), true), Outcome::PickedUp)
        << prompt.texts().join('\n').toStdString();
    const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
    EXPECT_EQ(fields("select group_concat(g_sn) from qmv_lsxssp where gl_djh=?", { sale }), "A");
    EXPECT_EQ(fields("select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { sale }), "60|60");
    EXPECT_EQ(stock("A"), 9);
}

// The service's cash, invoice and account rows are dated with the order's
// date; the parts sale is made, approved and dated at the pickup.
TEST_F(RepairOrdersTest, ServiceRowsAreDatedAtTheIntakeTheSaleAtThePickup)
{
    const QString n = order(20, 50, twoPartsAt30(), QDate(2025, 1, 10));
    ASSERT_TRUE(n.startsWith("WX250110"));
    const QString intake = text("select wx_wxrq from qmv_wxd where gl_djh=?", { n });
    ASSERT_TRUE(intake.startsWith("2025-01-10 "));
    const QDateTime at(QDate(2025, 2, 20), QTime(15, 30));
    ASSERT_EQ(RepairOrders(s(), prompt).saveState(n, pickup(at), true, at), Outcome::PickedUp);
    const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
    EXPECT_EQ(text("select xj_rq from qmv_xjyh where gl_djh=?", { n }), intake);
    EXPECT_EQ(text("select k_rq from qmv_ysyfk where gl_djh=?", { n }), intake);
    EXPECT_EQ(fields("select fp_rq,fp_chkrq from qmv_fpdjb where gl_djh=?", { n }), intake + "|" + intake);
    EXPECT_EQ(fields("select ls_xsrq,ls_chkrq,ls_checker,ls_yhje from qmv_lsxsd where gl_djh=?", { sale }),
        "2025-02-20 15:30|2025-02-20 15:30|admin|0");
    EXPECT_EQ(
        fields("select wx_chkrq,wx_qjrq from qmv_wxd where gl_djh=?", { n }), "2025-02-20 15:30|2025-02-20 15:30:00");
}

// The pickup has settled with the customer: its sale is posted without the
// questions of a first approval, neither the prepayment question of a sale
// left partly unpaid nor the stock question of parts that the stock no
// longer covers (they were checked when added).
TEST_F(RepairOrdersTest, PickupSaleAsksNothing)
{
    setting("cs_cs001", "True");
    setting("cs_kc", "False");
    const QString n = order(20, 0, twoPartsAt30());
    setReceived(n, 50); // pays the parts first: 10 of them and the fee of 20 stay owing
    db().exec("update qmv_kcsp set kc_sl=1,kc_zsl=1 where g_sn='A' and ck_sn=?", { W1 });
    const double before = receivable();
    prompt.clear();
    ASSERT_EQ(RepairOrders(s(), prompt).saveState(n, pickup(), true), Outcome::PickedUp);
    EXPECT_TRUE(prompt.log.empty()) << prompt.texts().join('\n').toStdString();
    const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
    EXPECT_EQ(fields("select ls_status,ls_yfje,ls_sfje,ls_jsfs from qmv_lsxsd where gl_djh=?", { sale }), "1|60|50|1");
    EXPECT_EQ(stock("A"), -1);
    EXPECT_DOUBLE_EQ(receivable() - before, 30);
}

// Orders without part lines make no sale; a parts-only order writes no
// service rows.
TEST_F(RepairOrdersTest, ServiceOnlyAndPartsOnlyOrders)
{
    const QString fee = order(80, 0, {});
    RepairOrders orders(s(), prompt);
    ASSERT_EQ(orders.saveState(fee, pickup(), true), Outcome::PickedUp);
    EXPECT_EQ(text("select wx_bcxx from qmv_wxd where gl_djh=?", { fee }), "");
    EXPECT_EQ(fields("select xj_je from qmv_xjyh where gl_djh=?", { fee }), "80");
    EXPECT_EQ(fields("select k_yfje,k_sfje from qmv_ysyfk where gl_djh=?", { fee }), "80|80");

    const QString parts = order(0, 0, twoPartsAt30());
    ASSERT_EQ(orders.saveState(parts, pickup(), true), Outcome::PickedUp);
    EXPECT_EQ(text("select count(*) from qmv_xjyh where gl_djh=?", { parts }), "0");
    EXPECT_EQ(text("select count(*) from qmv_ysyfk where gl_djh=?", { parts }), "0");
    EXPECT_DOUBLE_EQ(cash(parts), 60);
}

// A confirmed cancellation archives the order as cancelled and posts
// nothing, in the pickup dialog too and whatever the pickup state: no
// payment, no parts sale for a repair called off. Service 50, two parts at
// 30, a repair fee of 20, paid in full.
TEST_F(RepairOrdersTest, CancellationInThePickupDialogPostsNothing)
{
    const QDateTime at(QDate::currentDate(), QTime(9, 30));
    const struct {
        const QString& qz;
        bool pickupMode;
    } cases[] = { { texts::pickupDone, true }, { texts::pickupOpen, true }, { texts::pickupDone, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qz.toStdString() + (c.pickupMode ? " pickup" : " state"));
        const double before = receivable();
        const QString n = order(20, 50, twoPartsAt30());
        RepairOrders orders(s(), prompt);
        prompt.clear();
        prompt.answers = { kav::ScriptedPrompt::Answer::Yes };
        const RepairState st { texts::stateCancelled, c.qz, texts::settled, at.date().toString("yyyy-MM-dd"), at };
        // The pickup dialog's "已完成" is written with its time; only the
        // posting is left out.
        const bool taken = c.pickupMode && c.qz == texts::pickupDone;
        ASSERT_EQ(orders.saveState(n, st, c.pickupMode, at), Outcome::Cancelled)
            << prompt.texts().join('\n').toStdString();
        EXPECT_EQ(prompt.texts(), QStringList { texts::askCancel });
        EXPECT_EQ(fields("select wx_status,wx_zt,wx_qz,wx_jszt,wx_checker,wx_chkrq,wx_qjrq from qmv_wxd where gl_djh=?",
                      { n }),
            "2|已取消|" + (taken ? texts::pickupDone : texts::pickupOpen) + "|无|admin|"
                + at.date().toString("yyyy-MM-dd") + "|" + (taken ? at.toString("yyyy-MM-dd HH:mm:ss") : QString()));
        EXPECT_DOUBLE_EQ(cash(n), 0);
        EXPECT_EQ(text("select count(*) from qmv_ysyfk where gl_djh=?", { n }), "0");
        EXPECT_EQ(text("select wx_bcxx from qmv_wxd where gl_djh=?", { n }), "");
        EXPECT_EQ(text("select count(*) from qmv_lsxsd where gl_djh2=?", { n }), "0");
        EXPECT_DOUBLE_EQ(receivable(), before);
    }
    EXPECT_EQ(stock("A"), 10); // no sale
}

// The state dialog: "未完成" only writes the state; a cancellation archives
// the order after its question and posts nothing.
TEST_F(RepairOrdersTest, StateDialogSavesAndCancels)
{
    const QString n = order(20, 50, twoPartsAt30());
    RepairOrders orders(s(), prompt);
    RepairState st { texts::stateDone, texts::pickupOpen, texts::unsettled, "", QDateTime::currentDateTime() };
    EXPECT_EQ(orders.saveState(n, st, true), Outcome::Saved);
    EXPECT_EQ(fields("select wx_status,wx_zt,wx_qz from qmv_wxd where gl_djh=?", { n }), "0|已维修|未完成");

    st.zt = texts::stateCancelled;
    prompt.no();
    EXPECT_EQ(orders.saveState(n, st, false), Outcome::Declined);
    EXPECT_EQ(prompt.last(), texts::askCancel);
    EXPECT_EQ(text("select wx_status from qmv_wxd where gl_djh=?", { n }), "0");
    const QDateTime at(QDate(2025, 3, 1), QTime(9, 0));
    EXPECT_EQ(orders.saveState(n, st, false, at), Outcome::Cancelled);
    EXPECT_EQ(fields("select wx_status,wx_zt,wx_jszt,wx_checker,wx_chkrq from qmv_wxd where gl_djh=?", { n }),
        "2|已取消|无|admin|2025-03-01");
    EXPECT_EQ(text("select count(*) from qmv_xjyh where gl_djh=?", { n }), "0");
    EXPECT_EQ(text("select count(*) from qmv_lsxsd where gl_djh2=?", { n }), "0");
    // Archived orders take no more lines nor states.
    EXPECT_FALSE(RepairLines(s(), prompt).saveService(n, 0, "清洁", 5, ""));
    EXPECT_EQ(prompt.last(), texts::notOpen);
    // A withdrawal reopens it.
    EXPECT_TRUE(orders.withdraw(n));
    EXPECT_EQ(fields("select wx_status,wx_zt,wx_qz,wx_checker from qmv_wxd where gl_djh=?", { n }), "0|维修中|未取走|");
}

// The settlement dialog of an archived order writes its settlement state and
// date with nothing else, trimmed. An order withdrawn meanwhile is open again:
// it is told, and its settlement stays.
TEST_F(RepairOrdersTest, SettlementDialogWritesOnlyTheSettlement)
{
    const QString n = order(20, 0, {});
    RepairOrders orders(s(), prompt);
    ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
    const QString rest = fields("select wx_status,wx_zt,wx_qz,wx_qjrq,wx_checker from qmv_wxd where gl_djh=?", { n });
    orders.saveSettlement(n, " " + texts::unsettled + " ", " 2025-04-02 ");
    EXPECT_EQ(fields("select wx_jszt,wx_jsrq from qmv_wxd where gl_djh=?", { n }), "未结算|2025-04-02");
    EXPECT_EQ(fields("select wx_status,wx_zt,wx_qz,wx_qjrq,wx_checker from qmv_wxd where gl_djh=?", { n }), rest);
    // Withdrawn on another PC while the dialog was open.
    const kav::ShownRow shown = orders.shown(n);
    ASSERT_TRUE(orders.withdraw(n));
    prompt.clear();
    EXPECT_FALSE(orders.saveSettlement(shown, texts::settleNone, "2025-04-03"));
    EXPECT_EQ(prompt.texts(), QStringList { kav::kDocNoLongerApproved });
    EXPECT_EQ(fields("select wx_jszt,wx_jsrq from qmv_wxd where gl_djh=?", { n }), "未结算|2025-04-02");
}

// Lines keep the fees in step and reset the amount received to the total.
TEST_F(RepairOrdersTest, LinesKeepTheFeesInStep)
{
    const QString n = order(20, 0, {});
    setReceived(n, 5);
    RepairLines lines(s(), prompt);
    lines.stage({ "A", 10, 0.5, 3, "" }, W1);
    EXPECT_EQ(
        fields("select ts_zje,ts_cbj,ts_zcb,t_zp,id3 from qmv_tempspxf where a_name='admin'"), "15|12|36|维修配件|0");
    ASSERT_TRUE(lines.confirm(n));
    EXPECT_EQ(lines.stagedCount(), 0);
    EXPECT_EQ(fields("select wx_zje,wx_zhje,wx_pj,wx_pjtxt,wx_xmmc from qmv_wxsp where gl_djh=? and wx_pj=0", { n }),
        "15|12|0|维修配件|商品A");
    ASSERT_TRUE(lines.saveService(n, 0, "清洁", 0, ""));
    EXPECT_EQ(fields("select wx_pjfy,wx_gsje,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { n }), "15|0|35|35");
    const qint64 service = text("select id from qmv_wxsp where gl_djh=? and wx_pj=1", { n }).toLongLong();
    ASSERT_TRUE(lines.saveService(n, service, "清洁", 12.5, "外壳"));
    const qint64 part = text("select id from qmv_wxsp where gl_djh=? and wx_pj=0", { n }).toLongLong();
    ASSERT_TRUE(lines.updateLine(part, { "A", 10, 1, 2, "" }));
    EXPECT_EQ(fields("select wx_pjfy,wx_gsje,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { n }), "20|12.5|52.5|52.5");
    EXPECT_EQ(text("select wx_zhje from qmv_wxsp where id=?", { part }), "12"); // the cost it was added with
    RepairOrders orders(s(), prompt);
    ASSERT_TRUE(orders.deleteLine(part));
    EXPECT_EQ(prompt.last(), texts::askDeleteLine);
    EXPECT_EQ(fields("select wx_pjfy,wx_hjfy from qmv_wxd where gl_djh=?", { n }), "0|32.5");
    EXPECT_FALSE(lines.saveService(n, 0, " ", 1, ""));
    EXPECT_EQ(prompt.last(), "维修项目必须输入！");
    EXPECT_FALSE(lines.saveService(n, 0, "x", -1, ""));
    EXPECT_EQ(prompt.last(), "工时费不能未负数！");
}

// A part line stores its amount as the dialog's 总计 shows it, not the raw
// product of price, discount and quantity.
TEST_F(RepairOrdersTest, PartAmountIsStoredAsShown)
{
    const QString n = order(0, 0, {});
    RepairLines lines(s(), prompt);
    lines.stage({ "A", 3.3, 0.9, 1, "" }, W1);
    EXPECT_EQ(text("select ts_zje from qmv_tempspxf where a_name='admin'"), "2.97");
    ASSERT_TRUE(lines.confirm(n));
    const qint64 part = text("select id from qmv_wxsp where gl_djh=? and wx_pj=0", { n }).toLongLong();
    EXPECT_EQ(text("select wx_zje from qmv_wxsp where id=?", { part }), "2.97");
    ASSERT_TRUE(lines.updateLine(part, { "A", 3.3, 0.9, 1, "x" }));
    EXPECT_EQ(text("select wx_zje from qmv_wxsp where id=?", { part }), "2.97");
}

// The picker takes goods without stock unless selling without stock is
// stored as off ("0" or "False"); an empty setting counts as on.
TEST_F(RepairOrdersTest, PickerTakesGoodsWithoutStockUnlessForbidden)
{
    const struct {
        const char* stored;
        bool taken;
    } cases[] = { { "0", false }, { "False", false }, { "", true }, { "True", true }, { "1", true } };
    for (const auto& c : cases) {
        s().settings.values.insert("cs_kc", QString::fromLatin1(c.stored));
        prompt.clear();
        EXPECT_EQ(RepairLines(s(), prompt).mayPick(0), c.taken) << c.stored;
        EXPECT_EQ(prompt.texts(), c.taken ? QStringList() : QStringList { "库存为零不能销售！" }) << c.stored;
        EXPECT_TRUE(RepairLines(s(), prompt).mayPick(1)) << c.stored;
    }
}

// The part-line dialog's checks, in their order.
TEST_F(RepairOrdersTest, PartLineChecks)
{
    db().exec("update qmv_goods set g_jj=10 where g_sn='A'");
    RepairLines lines(s(), prompt);
    struct Case {
        RepairPart part;
        bool negativeStock;
        std::vector<kav::Prompt::Answer> answers;
        bool ok;
        QStringList said;
    };
    const auto Y = kav::Prompt::Answer::Yes, N = kav::Prompt::Answer::No;
    const QString belowPurchase = "打折后售价小于进价，继续销售吗?";
    const QString belowCost = "该商品销售价格低于其成本价格，是否继续操作?";
    const std::vector<Case> cases {
        { { "A", 20, 0, 1, "" }, true, {}, false, { "打折率错误，重新输入！" } },
        { { "A", 10, 1, 1, "" }, true, { N }, false, { belowPurchase } },
        { { "A", 10, 1, 1, "" }, true, { Y, N }, false, { belowPurchase, belowCost } },
        { { "A", 12, 1, 1, "" }, true, {}, true, {} }, // equal to the cost: no cost question
        { { "A", 20, 1, 11, "" }, false, {}, false, { "库存数量小于销售数量，不能出库！" } },
        { { "A", 20, 1, 11, "" }, true, { N }, false, { "库存数量小于销售数量，销售后将产生负库存，继续销售吗?" } },
        { { "A", 20, 1, 10, "" }, false, {}, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.join(',').toStdString());
        setting("cs_kc", c.negativeStock ? "True" : "False");
        prompt.clear();
        prompt.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(lines.checkPart(c.part, W1, 10), c.ok);
        EXPECT_EQ(prompt.texts(), c.said);
    }
    setting("cs_kc", "False");
    prompt.clear();
    EXPECT_FALSE(lines.mayPick(0.5));
    EXPECT_EQ(prompt.last(), "库存为零不能销售！");
    EXPECT_TRUE(lines.mayPick(1));
}

// A date change in modify mode moves the lines with the header, on save only.
TEST_F(RepairOrdersTest, DateChangeMovesTheLinesOnSave)
{
    const QString n = order(20, 50, twoPartsAt30(), QDate(2025, 1, 10));
    RepairOrderEditor editor(s(), prompt);
    RepairOrderFields f = editor.load(n);
    ASSERT_NE(f.id, 0);
    f.date = QDate(2025, 1, 12);
    f.number = editor.numberFor(f.date);
    EXPECT_EQ(f.number, "WX25011210001");
    // Nothing moves until the save (leaving the editor keeps everything).
    EXPECT_EQ(text("select count(*) from qmv_wxsp where gl_djh=?", { n }), "2");
    ASSERT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
    EXPECT_EQ(text("select count(*) from qmv_wxsp where gl_djh=?", { n }), "0");
    EXPECT_EQ(text("select count(*) from qmv_wxsp where gl_djh=?", { f.number }), "2");
    EXPECT_EQ(text("select count(*) from qmv_wxd where gl_djh=?", { f.number }), "1");
    EXPECT_TRUE(text("select wx_wxrq from qmv_wxd where id=?", { f.id }).startsWith("2025-01-12 "));
}

// A cancellation answered No saves the order open; saving again changes the
// same order instead of adding a second one with the same number.
TEST_F(RepairOrdersTest, CancelAnsweredNoThenSaveKeepsOneOrder)
{
    RepairOrderEditor editor(s(), prompt);
    RepairOrderFields f = editor.newOrder();
    EXPECT_EQ(fields("select 1"), "1");
    EXPECT_EQ(f.customer, "100001");
    EXPECT_EQ(f.bxlx + f.wxlx + f.gdlx + f.bxqx, "非保修送修新工单三个月");
    EXPECT_EQ(f.gmrq, QDate::currentDate().addDays(-30).toString("yyyy-MM-dd"));
    f.clerk = "100001";
    prompt.clear();
    EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Refused);
    EXPECT_EQ(prompt.last(), "维修产品不能为空！");
    f.spmc = "打印机";
    f.zt = texts::stateCancelled;
    prompt.no();
    EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::SavedOpen);
    EXPECT_EQ(prompt.last(), texts::askCancel);
    EXPECT_NE(f.id, 0);
    EXPECT_EQ(fields("select wx_status,wx_zt,wx_qz,wx_jszt,a_name from qmv_wxd where id=?", { f.id }),
        "0|已取消|未取走|未结算|admin");
    EXPECT_EQ(lastLog(), "增加维修单单：" + f.number);
    EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
    EXPECT_EQ(text("select count(*) from qmv_wxd"), "1");
    EXPECT_EQ(fields("select wx_status,wx_jszt from qmv_wxd where id=?", { f.id }), "2|无");

    // Another order that took the shown number meanwhile: the next one is used.
    RepairOrderFields g = editor.newOrder();
    RepairOrderFields h = editor.newOrder();
    g.spmc = h.spmc = "显示器";
    ASSERT_EQ(g.number, h.number);
    ASSERT_EQ(editor.save(g), RepairOrderEditor::Result::Saved);
    ASSERT_EQ(editor.save(h), RepairOrderEditor::Result::Saved);
    EXPECT_NE(g.number, h.number);
}

// A text longer than its column is refused with the error of the refused
// write: the order is not saved. A text as long as its column is saved.
TEST_F(RepairOrdersTest, TextsLongerThanTheirColumnsAreNotSaved)
{
    const struct {
        const char* name;
        QString RepairOrderFields::*field;
        int room;
    } cases[] = {
        { "wx_spmc", &RepairOrderFields::spmc, 64 },
        { "wx_bxqx", &RepairOrderFields::bxqx, 8 },
        { "wx_wxrdh", &RepairOrderFields::wxrdh, 16 },
    };
    for (const auto& c : cases) {
        for (const int length : { c.room + 1, c.room }) {
            db().exec("delete from qmv_wxd");
            RepairOrderEditor editor(s(), prompt);
            RepairOrderFields f = editor.newOrder();
            f.spmc = "打印机";
            f.clerk = "100001";
            f.*c.field = QString(length, QLatin1Char('x'));
            if (length > c.room) {
                try {
                    editor.save(f);
                    ADD_FAILURE() << c.name << " saved";
                } catch (const kav::DbError& e) {
                    EXPECT_TRUE(e.message().contains(c.name)) << e.message().toStdString();
                }
                EXPECT_EQ(text("select count(*) from qmv_wxd"), "0") << c.name;
            } else {
                EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Saved) << c.name;
                EXPECT_EQ(text(QString("select %1 from qmv_wxd").arg(c.name)), QString(length, QLatin1Char('x')));
            }
        }
    }
}

// The product and the customer name are required as typed (trimmed); a text
// the cleaning empties is saved as cleaned.
TEST_F(RepairOrdersTest, RequiredTextsAreTestedAsTyped)
{
    const struct {
        const char* product;
        const char* customer;
        const char* refusal; // "" when saved
        const char* stored; // product|customer name
    } cases[] = {
        { "   ", "客户", "维修产品不能为空！", "" },
        { "打印机", " ", "客户名称不能为空！", "" },
        { " ^` ", "客户", "", "|客户" },
        { "打印机", "^^", "", "打印机|" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        db().exec("delete from qmv_wxd");
        prompt.log.clear();
        RepairOrderEditor editor(s(), prompt);
        RepairOrderFields f = editor.newOrder();
        f.spmc = QString::fromUtf8(c.product);
        f.customerName = QString::fromUtf8(c.customer);
        f.clerk = "100001";
        if (*c.refusal) {
            EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Refused);
            EXPECT_EQ(prompt.texts(), QStringList { QString::fromUtf8(c.refusal) });
            EXPECT_EQ(text("select count(*) from qmv_wxd"), "0");
        } else {
            EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
            EXPECT_EQ(fields("select wx_spmc,wx_khmc from qmv_wxd"), QString::fromUtf8(c.stored));
        }
    }
}

// A negative received amount is saved like any other; the cancellation
// question comes only after the order is saved, so an order that can no
// longer be saved asks nothing.
TEST_F(RepairOrdersTest, SaveTakesANegativeReceivedAmountAndAsksAfterwards)
{
    RepairOrderEditor editor(s(), prompt);
    RepairOrderFields f = editor.newOrder();
    f.spmc = "打印机";
    f.clerk = "100001";
    f.sfje = -5;
    ASSERT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
    EXPECT_TRUE(prompt.log.empty());
    EXPECT_EQ(text("select wx_sfje from qmv_wxd where id=?", { f.id }), "-5");

    db().exec("update qmv_wxd set wx_status=1 where id=?", { f.id });
    f.zt = texts::stateCancelled;
    prompt.yes();
    EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Gone);
    EXPECT_EQ(prompt.texts(), QStringList { texts::notOpen });
}

// An order picked up or cancelled on another PC after the editor loaded it
// is not changed by the editor's save: a picked-up order's fees are posted
// and would no longer agree with its postings. One deleted meanwhile is not
// written again.
TEST_F(RepairOrdersTest, AnOrderArchivedOrDeletedMeanwhileIsRefusedAtSave)
{
    enum class Meanwhile { PickedUp, Cancelled, Deleted };
    for (const Meanwhile m : { Meanwhile::PickedUp, Meanwhile::Cancelled, Meanwhile::Deleted }) {
        SCOPED_TRACE(int(m));
        const QString n = order(20, 50, {});
        RepairOrderEditor editor(s(), prompt);
        RepairOrderFields f = editor.load(n);
        ASSERT_NE(f.id, 0);
        RepairOrders orders(s(), prompt);
        if (m == Meanwhile::PickedUp) {
            ASSERT_EQ(orders.saveState(n, pickup(), true), Outcome::PickedUp);
        } else if (m == Meanwhile::Cancelled) {
            prompt.yes();
            RepairState st { texts::stateCancelled, texts::pickupOpen, texts::unsettled, "",
                QDateTime::currentDateTime() };
            ASSERT_EQ(orders.saveState(n, st, false), Outcome::Cancelled);
        } else {
            db().exec("delete from qmv_wxd where gl_djh=?", { n });
        }
        const QString columns = "select wx_wxfy,wx_hjfy,wx_sfje,wx_spmc,wx_status from qmv_wxd where gl_djh=?";
        const QString before = fields(columns, { n });
        f.wxfy = 99;
        f.spmc = "台式电脑";
        RepairOrderEditor::recomputeTotal(f);
        prompt.clear();
        EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Gone);
        EXPECT_EQ(prompt.texts(), QStringList { m == Meanwhile::Deleted ? texts::gone : texts::notOpen });
        EXPECT_EQ(fields(columns, { n }), before);
        EXPECT_EQ(text("select count(*) from qmv_wxd where gl_djh=?", { n }), m == Meanwhile::Deleted ? "0" : "1");
    }
}

// Another PC picks up, withdraws or deletes the order while a question of
// this one is open: the cancellation of the state dialog and of the editor,
// and the withdrawal, re-check the order inside their transaction. The
// editor's cancellation used to turn an order picked up meanwhile into a
// cancelled one over its posted payment and parts sale; the other two ended
// without a word.
TEST_F(RepairOrdersTest, AnOrderChangedElsewhereWhileAQuestionIsOpenIsTold)
{
    enum class Act { PickUp, Withdraw, Delete };
    const auto elsewhere = [&](Act act, const QString& n) {
        auto other = kavtest::otherCopy(prog.dir(), s());
        kav::ScriptedPrompt quiet;
        RepairOrders theirs(*other, quiet);
        if (act == Act::PickUp) {
            ASSERT_EQ(theirs.saveState(n, pickup(), true), Outcome::PickedUp);
            return;
        }
        // An archived order is withdrawn before it can go.
        if (act == Act::Withdraw || other->db().value("select wx_status from qmv_wxd where gl_djh=?", { n }) != "0") {
            ASSERT_TRUE(theirs.withdraw(n));
        }
        if (act == Act::Delete) {
            other->db().exec("delete from qmv_wxsp where gl_djh=?", { n });
            other->db().exec("delete from qmv_wxd where gl_djh=?", { n });
        }
    };
    const QString columns = "select wx_status,wx_zt,wx_qz,wx_jszt,wx_checker from qmv_wxd where gl_djh=?";
    const RepairState cancel { texts::stateCancelled, texts::pickupOpen, texts::unsettled, "",
        QDateTime::currentDateTime() };

    // The state dialog's cancellation of an open order.
    for (const Act act : { Act::PickUp, Act::Delete }) {
        SCOPED_TRACE(act == Act::PickUp ? "state dialog, picked up" : "state dialog, deleted");
        const QString n = order(20, 0, {});
        kavtest::InterruptingPrompt p;
        QString before;
        p.meanwhile = [&] {
            elsewhere(act, n);
            before = fields(columns, { n });
        };
        EXPECT_EQ(RepairOrders(s(), p).saveState(n, cancel, false), Outcome::Stale);
        EXPECT_EQ(p.last(), act == Act::Delete ? texts::gone : texts::notOpen);
        EXPECT_EQ(fields(columns, { n }), before);
    }

    // The editor's cancellation after the order's fields are saved.
    {
        SCOPED_TRACE("editor, picked up");
        const QString n = order(20, 0, {});
        RepairOrderEditor editor(s(), prompt);
        RepairOrderFields f = editor.load(n);
        f.zt = texts::stateCancelled;
        kavtest::InterruptingPrompt p;
        QString before;
        p.meanwhile = [&] {
            elsewhere(Act::PickUp, n);
            before = fields(columns, { n });
        };
        RepairOrderEditor mine(s(), p);
        mine.save(f);
        EXPECT_EQ(p.last(), texts::notOpen);
        EXPECT_EQ(fields(columns, { n }), before);
        EXPECT_EQ(text("select wx_status from qmv_wxd where gl_djh=?", { n }), "1");
    }

    // The withdrawal of an archived order.
    for (const Act act : { Act::Withdraw, Act::Delete }) {
        SCOPED_TRACE(act == Act::Withdraw ? "withdrawal, withdrawn" : "withdrawal, deleted");
        const QString n = order(20, 0, {});
        ASSERT_EQ(RepairOrders(s(), prompt).saveState(n, pickup(), true), Outcome::PickedUp);
        kavtest::InterruptingPrompt p;
        QString before;
        p.meanwhile = [&] {
            elsewhere(act, n);
            before = fields(columns, { n });
        };
        EXPECT_FALSE(RepairOrders(s(), p).withdraw(n));
        EXPECT_EQ(p.last(), act == Act::Delete ? texts::gone : kav::kDocNoLongerApproved);
        EXPECT_EQ(fields(columns, { n }), before);
    }
}

// The open list and its filters; deletion of an open order.
TEST_F(RepairOrdersTest, SearchAndDelete)
{
    const QString a = order(20, 0, {});
    const QString b = order(30, 0, twoPartsAt30());
    db().exec("update qmv_wxd set wx_bxdh='BX007',wx_wxry='张工' where gl_djh=?", { b });
    RepairOrders orders(s(), prompt);
    kav::RepairFilter f { QDate::currentDate().addDays(-1), QDate::currentDate(), "", "", "", "所有状态", "所有状态",
        "所有人员" };
    auto numbers = [&](const kav::SqlQuery& q) {
        QStringList out;
        const kav::Rows r = db().rows(q.sql, q.params);
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "gl_djh");
        return out;
    };
    EXPECT_EQ(numbers(orders.openQuery(f)), (QStringList { b, a }));
    f.request = "x00";
    EXPECT_EQ(numbers(orders.openQuery(f)), QStringList { b });
    f.request.clear();
    f.technician = "张工";
    EXPECT_EQ(numbers(orders.openQuery(f)), QStringList { b });
    f.technician = "所有人员";
    f.customer = "'%";
    EXPECT_TRUE(numbers(orders.openQuery(f)).size() <= 2);
    f.customer.clear();
    ASSERT_TRUE(orders.deleteOrder(b));
    EXPECT_EQ(prompt.last(), texts::askDelete);
    EXPECT_EQ(text("select count(*) from qmv_wxsp where gl_djh=?", { b }), "0");
    EXPECT_EQ(lastLog(), "删除维修单单：" + b);
    ASSERT_EQ(orders.saveState(a, pickup(), true), Outcome::PickedUp);
    EXPECT_EQ(numbers(orders.openQuery(f)), QStringList {});
    EXPECT_EQ(numbers(orders.archivedQuery(f, RepairOrders::View::Orders)), QStringList { a });
    EXPECT_EQ(numbers(orders.archivedQuery(f, RepairOrders::View::Material)), QStringList {});
    // The sheet of an order without service lines shows one row "无".
    const RepairOrders::Sheet sheet = orders.sheet(a);
    ASSERT_EQ(sheet.services.size(), 1);
    EXPECT_EQ(sheet.services.text(0, "wx_xmmc"), "无");
}

} // namespace
