// Date and header changes of purchase and sales documents, pending and
// approved, and the payment or collection for one document.
#include "approval_fixture.h"

#include "accounts/account_docs.h"
#include "core/codes.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/trade_header_change.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/discount_balance.h"
#include "purchase/jthcx.h"
#include "sales/xsdjcx.h"

#include <QDate>

using namespace kav;

namespace kavtest {
namespace {

const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

class HeaderChangeTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        insert("qmv_ghsxx",
            { { "ghs_sn", "100002" }, { "ghs_name", "第二供货商" }, { "ghs_jm", "DEGHS" }, { "ghs_lwje", 0 },
                { "ghs_forbid", 0 }, { "ck_sn", "-1" } });
        insert("qmv_khxx",
            { { "kh_sn", "100002" }, { "kh_name", "第二客户" }, { "kh_jm", "DEKH" }, { "kh_lwje", 0 },
                { "kh_forbid", 0 }, { "ck_sn", "-1" }, { "kt_sn", text("select kt_sn from qmv_khxx limit 1") } });
    }

    // Moves `number` to `day` and saves `in` (the loaded header when not given).
    TradeHeaderChange::Result change(const QString& number, bool approved, const QString& day,
        const std::function<void(TradeHeaderChange::Input&)>& edit = {})
    {
        TradeHeaderChange c(s(), prompt, number, approved);
        EXPECT_TRUE(c.found());
        if (!day.isEmpty()) {
            EXPECT_TRUE(c.dateStep().dateChanged(day));
        }
        TradeHeaderChange::Input in = c.unchanged();
        if (edit)
            edit(in);
        return c.save(in);
    }

    QString approved(const QString& kind, const QString& date, const std::vector<TradeLine>& lines, double paid,
        const QString& jsfs = "1")
    {
        const QString n = tradeDoc(kind, date, lines, paid, jsfs);
        ScriptedPrompt quiet;
        const auto approve = kind == "CJ" ? checkCgjh : kind == "CT" ? checkCgth : kind == "XS" ? checkSpxs : checkXsth;
        EXPECT_EQ(approve(s(), quiet, n, {}), ApproveResult::Posted);
        return n;
    }

    double balance(const QString& table, const QString& key, const QString& party)
    {
        const QString col = table == "qmv_ghsxx" ? "ghs_lwje" : "kh_lwje";
        return num(QStringLiteral("select %1 from %2 where %3=?").arg(col, table, key), { party });
    }
    int count(const QString& table, const QString& number)
    {
        return text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(table), { number }).toInt();
    }
};

// A pending receipt moved to another day takes the next number of that day
// in the line table; the lines follow; a number held by a draft (another
// operator's or the operator's own) or by a header alone is stepped over.
TEST_F(HeaderChangeTest, PendingReceiptMovesToANumberOfTheNewDay)
{
    ASSERT_EQ(purchase("CJ", "2025-02-10 08:00", { { "A", 10, 1 } }, 0), "CJ25021010001");
    struct Case {
        const char* taker; // who takes the proposed number before the save
        const char* proposed;
        const char* saved;
    };
    const Case cases[] = {
        { "", "CJ25021010002", "CJ25021010002" },
        { "draft", "CJ25021010003", "CJ25021010004" },
        { "header", "CJ25021010005", "CJ25021010006" },
        { "own", "CJ25021010007", "CJ25021010008" }, // the operator's own draft
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taker);
        const QString n = purchase("CJ", "2025-03-10 09:00", { { "A", 10, 2 }, { "B", 5, 4 } }, 0);
        TradeHeaderChange ch(s(), prompt, n, false);
        ASSERT_TRUE(ch.dateStep().dateChanged("2025-02-10"));
        EXPECT_EQ(ch.dateStep().number(), c.proposed);
        if (QString(c.taker) == "draft")
            insert("qmv_jhsp", { { "gl_djh", c.proposed }, { "g_sn", "B" }, { "a_name", "other" } });
        if (QString(c.taker) == "own")
            insert("qmv_jhsp", { { "gl_djh", c.proposed }, { "g_sn", "B" }, { "a_name", s().login.a_name } });
        if (QString(c.taker) == "header")
            insert("qmv_jhd", { { "gl_djh", c.proposed }, { "j_status", 0 }, { "a_name", "other" } });
        const TradeHeaderChange::Result r = ch.save(ch.unchanged());
        ASSERT_TRUE(r.close);
        EXPECT_EQ(r.number, c.saved);
        EXPECT_EQ(count("qmv_jhsp", r.number), 2);
        EXPECT_EQ(count("qmv_jhd", r.number), 1);
        EXPECT_EQ(count("qmv_jhsp", n) + count("qmv_jhd", n), 0);
        EXPECT_TRUE(text("select j_jhrq from qmv_jhd where gl_djh=?", { r.number }).startsWith("2025-02-10 "));
    }
}

// A document whose party, warehouse or handler has gone is not found by the
// header change nor by the payment or collection of one document; their
// saves write nothing.
TEST_F(HeaderChangeTest, ADocumentWhosePartyWarehouseOrHandlerHasGoneIsNotFound)
{
    struct Case {
        const char* kind;
        const char* column; // header column pointed at a row that does not exist
        bool payment; // the payment dialog reads no warehouse
    };
    const Case cases[] = { { "CJ", "u_sn", true }, { "CT", "ghs_sn", true }, { "XS", "kh_sn", true },
        { "XT", "u_sn", true }, { "CJ", "ck_sn", false }, { "XS", "ck_sn", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.column);
        const QString kind = QString::fromLatin1(c.kind);
        const QString n = tradeDoc(kind, kToday + " 08:00", { { "A", 1, 2 } }, 0, "1",
            { { QString::fromLatin1(c.column), "999999" } });
        TradeHeaderChange change(s(), prompt, n, false);
        EXPECT_FALSE(change.found());
        if (c.payment) {
            DocPayment pay(s(), prompt, n);
            EXPECT_FALSE(pay.found());
        }
        // The same document with everything in place is found.
        db().exec(QStringLiteral("update %1 set %2=? where gl_djh=?")
                      .arg(trade::tradeKind(kind).header, QString::fromLatin1(c.column)),
            { QString::fromLatin1(c.column) == "ck_sn" ? W1 : QStringLiteral("100001"), n });
        EXPECT_TRUE(TradeHeaderChange(s(), prompt, n, false).found());
    }
}

// An approved sale that took the last pieces of its warehouse keeps its own
// goods out of the stock check of a change: with negative stock barred its
// remark can still be changed, and no shortage is told.
TEST_F(HeaderChangeTest, AnApprovedSaleOfTheLastPiecesCanBeChanged)
{
    setting("cs_kc", "0");
    stockIn("A", 10, 2);
    const QString n = approved("XS", kToday + " 09:00", { { "A", 5, 10 } }, 0);
    prompt.clear();
    const TradeHeaderChange::Result r
        = change(n, true, "", [](TradeHeaderChange::Input& in) { in.note = QStringLiteral("改过"); });
    EXPECT_TRUE(r.close);
    EXPECT_EQ(r.number, n);
    for (const QString& t : prompt.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("库存"))) << t.toStdString();
    EXPECT_EQ(text("select ls_note from qmv_lsxsd where gl_djh=?", { n }), "改过");
}

// Changing only the party, warehouse and remark keeps number and stored
// date-time; the remark is cleaned; the day after today must be confirmed.
TEST_F(HeaderChangeTest, PendingHeaderChangeKeepsNumberAndDate)
{
    const QString n = sale("XS", "2025-03-10 09:00", { { "A", 10, 2 } }, 0);
    const TradeHeaderChange::Result r = change(n, false, {}, [](TradeHeaderChange::Input& in) {
        in.partySn = "100002";
        in.ckSn = W2;
        in.note = " 备注'1 ";
    });
    EXPECT_EQ(r.number, n);
    EXPECT_EQ(fields("select kh_sn,ck_sn,ls_xsrq,ls_note from qmv_lsxsd where gl_djh=?", { n }),
        "100002|100002|2025-03-10 09:00|备注‘1");
    // A bill stored with "我方付运费" keeps it without freight or packing.
    db().exec("update qmv_lsxsd set ls_yffs='我方付运费',ls_yf=0,ls_bzf=0 where gl_djh=?", { n });
    change(n, false, {});
    EXPECT_EQ(fields("select ls_yffs from qmv_lsxsd where gl_djh=?", { n }), "我方付运费");

    TradeHeaderChange c(s(), prompt, n, false);
    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    prompt.no();
    EXPECT_FALSE(c.dateStep().dateChanged(tomorrow));
    EXPECT_EQ(c.dateStep().number(), n);
    EXPECT_TRUE(prompt.last().startsWith("您选择的日期：" + tomorrow));
}

// A return shows its negative amounts positive and stores them negative again.
TEST_F(HeaderChangeTest, ReturnAmountsKeepTheirSign)
{
    const QString n = purchase("CT", "2025-03-10 09:00", { { "A", 10, 3 } }, 10);
    TradeHeaderChange c(s(), prompt, n, false);
    EXPECT_EQ(c.header().due, 30);
    EXPECT_EQ(c.header().paid, 10);
    EXPECT_FALSE(c.visibility().settlement);
    EXPECT_FALSE(c.visibility().freight);
    TradeHeaderChange::Input in = c.unchanged();
    in.paid = 25;
    ASSERT_TRUE(c.save(in).close);
    EXPECT_EQ(fields("select th_yfje,th_sfje from qmv_thd where gl_djh=?", { n }), "-30|-25");
}

// A goods exchange is shown with its data; saving changes nothing.
TEST_F(HeaderChangeTest, ExchangeIsOnlyShown)
{
    insert("qmv_xshhd",
        { { "gl_djh", "XH25031010001" }, { "kh_sn", "100002" }, { "ck_sn", W2 }, { "u_sn", "100001" },
            { "ls_xsrq", "2025-03-10 09:00" }, { "ls_note", "换货" }, { "ls_status", 1 } });
    TradeHeaderChange c(s(), prompt, "XH25031010001", true);
    ASSERT_TRUE(c.found());
    EXPECT_TRUE(c.exchange());
    EXPECT_EQ(c.header().partyName, "第二客户");
    EXPECT_EQ(c.header().note, "换货");
    EXPECT_FALSE(c.visibility().invoice);
    const Snapshot before = snapshot();
    ASSERT_TRUE(c.dateStep().dateChanged("2025-03-01"));
    const TradeHeaderChange::Result r = c.save(c.unchanged());
    EXPECT_TRUE(r.close);
    EXPECT_TRUE(r.number.isEmpty());
    EXPECT_EQ(difference(before, snapshot()), "");
}

// A receipt settled by the amount paid is balanced when the paid amount
// changes: the difference becomes a pseudo-goods line.
TEST_F(HeaderChangeTest, SettledReceiptIsBalanced)
{
    const QString n = purchase("CJ", "2025-03-10 09:00", { { "A", 10, 10 } }, 100, "0");
    const TradeHeaderChange::Result r = change(n, false, {}, [](TradeHeaderChange::Input& in) { in.paid = 95; });
    ASSERT_TRUE(r.close);
    EXPECT_EQ(num("select jh_zje from qmv_jhsp where gl_djh=? and g_sn='00000000'", { n }), -5);
    EXPECT_EQ(num("select sum(jh_zje) from qmv_jhsp where gl_djh=?", { n }), 95);
    EXPECT_EQ(num("select j_sfje from qmv_jhd where gl_djh=?", { n }), 95);

    // Settled on account: nothing is balanced.
    const QString m = purchase("CJ", "2025-03-10 09:00", { { "A", 10, 10 } }, 100, "1");
    ASSERT_TRUE(change(m, false, {}, [](TradeHeaderChange::Input& in) { in.paid = 95; }).close);
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { m }), "1");
}

// Spread over the lines, a paid amount the lines cannot meet is refused with
// the receipt save's message, pending or approved, and nothing is changed.
TEST_F(HeaderChangeTest, SettlementTheLinesCannotMeetIsRefused)
{
    setting("cs_xsjgts", "0");
    const QString pending = purchase("CJ", "2025-03-10 09:00", { { "A", 10, 10 } }, 100, "0");
    const QString posted = approved("CJ", "2025-03-11 09:00", { { "A", 10, 10 } }, 100, "0");
    for (const auto& [number, isApproved] : { std::pair { pending, false }, std::pair { posted, true } }) {
        SCOPED_TRACE(number.toStdString());
        const Snapshot before = snapshot();
        prompt.log.clear();
        prompt.yes();
        const TradeHeaderChange::Result r
            = change(number, isApproved, "2025-03-01", [](TradeHeaderChange::Input& in) { in.paid = -5; });
        EXPECT_FALSE(r.close);
        EXPECT_TRUE(r.number.isEmpty());
        EXPECT_EQ(prompt.last(), unbalancedText(-5, 100));
        EXPECT_EQ(difference(before, snapshot()), "");
    }
    // An amount the lines can meet is spread as the save spreads it.
    prompt.log.clear();
    ASSERT_TRUE(change(pending, false, {}, [](TradeHeaderChange::Input& in) { in.paid = 95; }).close);
    EXPECT_EQ(num("select sum(jh_zje) from qmv_jhsp where gl_djh=?", { pending }), 95);
    EXPECT_EQ(num("select j_yfje from qmv_jhd where gl_djh=?", { pending }), 95);
    // Paid above the payable: nothing to spread, both amounts become the payable.
    ASSERT_TRUE(change(posted, true, {}, [](TradeHeaderChange::Input& in) { in.paid = 120; }).close);
    EXPECT_EQ(num("select j_yfje from qmv_jhd where gl_djh=?", { posted }), 100);
    EXPECT_EQ(num("select j_sfje from qmv_jhd where gl_djh=?", { posted }), 100);
}

// A paid amount changed in the header dialog is spread as the save spreads
// it, on a pending receipt and an approved sales bill: the due the header
// holds (30.7, its total at one decimal) differs from the lines' 30.74, and
// each pass spreads what the lines still hold above the amount paid; the
// cents the last pass took beyond it go back onto a line.
TEST_F(HeaderChangeTest, AChangedPaidAmountIsSpreadFromWhatTheLinesHold)
{
    setting("cs_xsjgts", "0");
    stockIn("A", 100, 1, "2025-01-02 08:00");
    std::vector<TradeLine> lines(24, TradeLine { "A", 1.22, 1 });
    lines.push_back({ "A", 1.46, 1 });
    for (const char* kind : { "CJ", "XS" }) {
        SCOPED_TRACE(kind);
        const trade::TradeKind& k = trade::tradeKind(kind);
        const bool posted = k.sales;
        const QString n = posted ? approved(kind, "2025-03-10 09:00", lines, 30.7, "0")
                                 : purchase(kind, "2025-03-10 09:00", lines, 30.7, "0");
        db().exec(QStringLiteral("update %1 set %2yfje=30.7 where gl_djh=?").arg(k.header, k.h), { n });
        prompt.yes();
        ASSERT_TRUE(change(n, posted, {}, [](TradeHeaderChange::Input& in) { in.paid = 30.6; }).close)
            << prompt.last().toStdString();
        EXPECT_EQ(num(QStringLiteral("select %1yfje from %2 where gl_djh=?").arg(k.h, k.header), { n }), 30.6);
        EXPECT_EQ(num(QStringLiteral("select %1sfje from %2 where gl_djh=?").arg(k.h, k.header), { n }), 30.6);
        EXPECT_EQ(
            num(QStringLiteral("select numeric8(sum(%1zje)) from %2 where gl_djh=?").arg(k.l, k.lines), { n }), 30.6);
    }
}

// An approved receipt moved back a month is posted as if it had been entered
// on that day: goods A goes through the date change, goods B is entered on
// the day directly; their ledgers and stock agree, the later sale takes the
// new average cost, and the receipt stays approved by its first approver.
TEST_F(HeaderChangeTest, ApprovedReceiptMovedBackPostsAsIfEnteredThen)
{
    for (const char* g : { "A", "B" })
        stockIn(g, 10, 10, "2025-01-02 08:00");
    const QString direct = approved("CJ", "2025-02-15 09:00", { { "B", 16, 10 } }, 0);
    // Sales leave the stock at the cost price of their lines.
    approved("XS", "2025-02-20 09:00", { { "A", 20, 5, 1, -1, 10 }, { "B", 20, 5, 1, -1, 10 } }, 0);
    const QString moved = approved("CJ", "2025-03-15 09:00", { { "A", 16, 10 } }, 0);
    db().exec("update qmv_jhd set j_checker='first' where gl_djh=?", { moved });
    const QString running = "select gl_kc,gl_kczje,gl_pjjj from qmv_goodslist where gl_djh=?";
    EXPECT_EQ(fields(running, { moved }), "15|210|14"); // 5 x 10 left, then 10 x 16

    prompt.yes(); // the un-approval's confirmation
    const TradeHeaderChange::Result r = change(moved, true, "2025-02-15");
    ASSERT_TRUE(r.close);
    ASSERT_TRUE(r.number.startsWith("CJ250215")) << r.number.toStdString();
    EXPECT_NE(r.number, direct);

    for (const char* col : { "kc_sl", "kc_cbj", "kc_zcb" })
        EXPECT_EQ(stock("A", W1, col), stock("B", W1, col)) << col;
    EXPECT_EQ(stock("A"), 15);
    EXPECT_EQ(fields(running, { r.number }), "20|260|13"); // 10 x 10 and 10 x 16 before the sale
    const QString ledger = "select gl_flag,substr(gl_kdrq,1,10),gl_sl,gl_dj,gl_cbj,gl_je,gl_kc,gl_pjjj,gl_kczje "
                           "from qmv_goodslist where g_sn=? order by gl_kdrq,id";
    const Rows a = db().rows(ledger, { "A" }), b = db().rows(ledger, { "B" });
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        for (int c = 0; c < a.columnCount(); ++c)
            EXPECT_EQ(a.text(i, c), b.text(i, c)) << "row " << i << " column " << a.columns().at(c).toStdString();
    EXPECT_EQ(count("qmv_goodslist", moved), 0);
    EXPECT_EQ(count("qmv_ysyfk", moved), 0);
    EXPECT_TRUE(text("select k_rq from qmv_ysyfk where gl_djh=?", { r.number }).startsWith("2025-02-15"));
    EXPECT_EQ(balance("qmv_ghsxx", "ghs_sn", "100001"), 320);
    EXPECT_EQ(fields("select j_status,j_checker from qmv_jhd where gl_djh=?", { r.number }), "1|first");
}

// Every kind keeps its approval and moves its whole posting to the new number
// and party: stock, ledger, party rows and balances.
TEST_F(HeaderChangeTest, ApprovedDocumentsOfEveryKindMoveWithTheirPosting)
{
    stockIn("A", 20, 10, "2025-01-02 08:00");
    struct Case {
        const char* kind;
        const char* table; // party master
        const char* key;
        double stockAfter; // of A in W1
        double newPartyBalance;
    };
    const Case cases[] = {
        { "CJ", "qmv_ghsxx", "ghs_sn", 22, 24 },
        { "CT", "qmv_ghsxx", "ghs_sn", 18, -24 },
        { "XS", "qmv_khxx", "kh_sn", 18, 24 },
        { "XT", "qmv_khxx", "kh_sn", 22, -24 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString n = approved(c.kind, "2025-03-10 09:00", { { "A", 12, 2 } }, 0);
        const double oldBalance = balance(c.table, c.key, "100001");
        prompt.yes();
        const TradeHeaderChange::Result r
            = change(n, true, "2025-03-05", [](TradeHeaderChange::Input& in) { in.partySn = "100002"; });
        ASSERT_TRUE(r.close);
        ASSERT_TRUE(r.number.startsWith(QString(c.kind) + "250305"));
        EXPECT_EQ(stock("A"), c.stockAfter);
        EXPECT_EQ(balance(c.table, c.key, "100002"), c.newPartyBalance);
        EXPECT_EQ(balance(c.table, c.key, "100001"), oldBalance - c.newPartyBalance);
        EXPECT_EQ(count("qmv_goodslist", r.number), 1);
        EXPECT_EQ(text("select k_ghskh from qmv_ysyfk where gl_djh=?", { r.number }), "100002");
        for (const char* t : { "qmv_goodslist", "qmv_ysyfk", "qmv_xjyh", "qmv_fpdjb" })
            EXPECT_EQ(count(t, n), 0) << t;
        // Undo this case's posting so the next starts from the same stock.
        ScriptedPrompt quiet;
        quiet.yes();
        const auto unapprove = QString(c.kind) == "CJ" ? unCheckCgjh
            : QString(c.kind) == "CT"                  ? unCheckCgth
            : QString(c.kind) == "XS"                  ? unCheckSpxs
                                                       : unCheckXsth;
        ASSERT_EQ(unapprove(s(), quiet, r.number, {}), UnapproveResult::Done);
        EXPECT_EQ(stock("A"), 20);
    }
}

// A payment made later for an approved receipt stays with it under its new
// number: the registration follows, the paid total stays, and a later
// un-approval still takes it. Its supplier cannot change under it.
TEST_F(HeaderChangeTest, LaterPaymentFollowsTheMovedReceipt)
{
    setting("cs_shdj", "True");
    const QString n = approved("CJ", "2025-03-10 09:00", { { "A", 10, 10 } }, 0);
    DocPayment pay(s(), prompt, n);
    const DocPayment::Result paid = pay.save({ 40, "100001", "现金", "2025-03-12", "" });
    ASSERT_TRUE(paid.saved);
    EXPECT_EQ(balance("qmv_ghsxx", "ghs_sn", "100001"), 60);

    const Snapshot before = snapshot();
    const TradeHeaderChange::Result refused
        = change(n, true, "2025-03-05", [](TradeHeaderChange::Input& in) { in.partySn = "100002"; });
    EXPECT_FALSE(refused.close);
    EXPECT_EQ(prompt.last(), "该单据已有付款记录，不能更换供货商！");
    EXPECT_EQ(difference(before, snapshot()), "");

    prompt.yes();
    const TradeHeaderChange::Result r = change(n, true, "2025-03-05");
    ASSERT_TRUE(r.close);
    EXPECT_EQ(text("select gl_djh2 from qmv_ysyfk_dj where gl_djh=?", { paid.number }), r.number);
    EXPECT_EQ(num("select j_hkje from qmv_jhd where gl_djh=?", { r.number }), 40);
    EXPECT_EQ(balance("qmv_ghsxx", "ghs_sn", "100001"), 60);

    ScriptedPrompt quiet;
    quiet.yes();
    ASSERT_EQ(unCheckCgjh(s(), quiet, r.number), UnapproveResult::Done);
    EXPECT_EQ(count("qmv_ysyfk_dj", paid.number), 0);
    EXPECT_EQ(balance("qmv_ghsxx", "ghs_sn", "100001"), 0);
}

// A collection registered later for an approved sales bill follows the bill
// to its new number, pending or approved: deleted while pending it takes
// its amount back off the bill's collected total; approved, the bill's
// un-approval takes it off the customer's account with the bill.
TEST_F(HeaderChangeTest, ACollectionFollowsTheMovedSalesBill)
{
    stockIn("A", 100, 1, "2025-01-02 08:00");
    for (const bool approveOnSave : { false, true }) {
        SCOPED_TRACE(approveOnSave ? "approved on save" : "pending");
        setting("cs_shdj", approveOnSave ? "True" : "False");
        const double owed = balance("qmv_khxx", "kh_sn", "100001");
        const QString n = approved("XS", "2025-03-10 09:00", { { "A", 10, 10 } }, 0);
        const DocPayment::Result got = DocPayment(s(), prompt, n).save({ 40, "100001", "现金", "2025-03-12", "" });
        ASSERT_TRUE(got.saved);
        prompt.yes();
        const TradeHeaderChange::Result r = change(n, true, "2025-03-11");
        ASSERT_TRUE(r.close);
        ASSERT_NE(r.number, n);
        EXPECT_EQ(text("select gl_djh2 from qmv_ysyfk_dj where gl_djh=?", { got.number }), r.number);
        EXPECT_EQ(num("select ls_hkje from qmv_lsxsd where gl_djh=?", { r.number }), 40);
        if (!approveOnSave) {
            AccountDocs receipts(s(), prompt.yes(), receiptKind());
            ASSERT_TRUE(receipts.remove(got.number));
            EXPECT_EQ(num("select ls_hkje from qmv_lsxsd where gl_djh=?", { r.number }), 0);
            continue;
        }
        EXPECT_EQ(text("select gl_djh2 from qmv_ysyfk where gl_djh=?", { got.number }), r.number);
        ScriptedPrompt quiet;
        ASSERT_EQ(unCheckSpxs(s(), quiet.yes(), r.number), UnapproveResult::Done);
        EXPECT_EQ(count("qmv_ysyfk_dj", got.number), 0);
        EXPECT_EQ(count("qmv_xjyh", got.number), 0);
        EXPECT_EQ(balance("qmv_khxx", "kh_sn", "100001"), owed);
    }
}

// What is typed into the amount boxes of the collection and date-change
// dialogs is stored at the set's amount decimals (halves up): never with a
// decimal the box does not have; a collection that rounds to nothing is
// refused as a collection of 0.
TEST_F(HeaderChangeTest, TypedAmountsAreStoredAtTheAmountDecimals)
{
    stockIn("A", 1000, 1, "2025-01-02 08:00");
    struct Collection {
        const char* kind;
        int decimals;
        double typed;
        const char* stored; // empty: refused
    };
    const Collection collections[] = {
        { "XS", 2, 12.345, "12.35" },
        { "XS", 2, 0.004, "" },
        { "XT", 0, -7.6, "-8" },
        { "CJ", 3, 1.23456, "1.235" },
        { "CT", 4, -0.00005, "" },
    };
    for (const Collection& c : collections) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.typed));
        s().settings.amountDecimals = c.decimals;
        const trade::TradeKind& k = trade::tradeKind(c.kind);
        const QString n = approved(c.kind, "2025-03-10 09:00", { { "A", 100, 1 } }, 0);
        const Snapshot before = snapshot();
        const DocPayment::Result r = DocPayment(s(), prompt, n).save({ c.typed, "100001", "现金", "2025-03-12", "" });
        const QString later = text(QStringLiteral("select %1hkje from %2 where gl_djh=?").arg(k.h, k.header), { n });
        if (QString(c.stored).isEmpty()) {
            EXPECT_FALSE(r.saved);
            EXPECT_EQ(prompt.last(), "收款不能为0！");
            EXPECT_EQ(difference(before, snapshot()), "");
            continue;
        }
        ASSERT_TRUE(r.saved);
        EXPECT_EQ(r.amountText, c.stored);
        EXPECT_EQ(text("select k_sfje from qmv_ysyfk_dj where gl_djh=?", { r.number }), c.stored);
        EXPECT_EQ(later, c.stored);
    }
    s().settings.amountDecimals = 2;

    // Typed into the date change of an approved sales bill and a pending
    // sales return (shown positive, stored negative).
    const QString bill = approved("XS", "2025-03-10 09:00", { { "A", 200, 1 } }, 0);
    prompt.yes();
    const TradeHeaderChange::Result moved = change(bill, true, "2025-03-11", [](TradeHeaderChange::Input& in) {
        in.paid = 150.125;
        in.freight = 3.333;
        in.packing = 1.005;
        in.invoiceAmount = 99.999;
    });
    ASSERT_TRUE(moved.close);
    EXPECT_EQ(fields("select ls_yfje,ls_sfje,ls_yf,ls_bzf,ls_fpje from qmv_lsxsd where gl_djh=?", { moved.number }),
        "200|150.13|3.33|1.01|100");
    const QString ret = tradeDoc("XT", "2025-03-10 09:00", { { "A", 30, 1 } }, 0);
    ASSERT_TRUE(change(ret, false, "", [](TradeHeaderChange::Input& in) {
        in.paid = 20.555;
    }).close);
    EXPECT_EQ(fields("select th_yfje,th_sfje from qmv_xsthd where gl_djh=?", { ret }), "-30|-20.56");
}

// Whatever stops a change of an approved document leaves every table as it
// was: the un-approval declined, a stock refusal after the posting was
// removed, a re-posting refused for a missing handler.
TEST_F(HeaderChangeTest, FailuresLeaveTheDatabaseUnchanged)
{
    stockIn("A", 10, 10, "2025-01-02 08:00");
    const QString bill = approved("XS", "2025-03-10 09:00", { { "A", 20, 8 } }, 0);
    const QString receipt = approved("CJ", "2025-03-11 09:00", { { "A", 10, 1 } }, 0);
    setting("cs_kc", "False");

    struct Case {
        const char* name;
        QString number;
        std::function<void(TradeHeaderChange::Input&)> edit;
        bool answer; // to the un-approval's confirmation
        bool closes;
        QString message;
    };
    const Case cases[] = {
        { "declined", receipt, {}, false, true, "" },
        { "stock", bill, [](TradeHeaderChange::Input& in) { in.ckSn = W2; }, true, false, "库存不足" },
        { "handler", receipt, [](TradeHeaderChange::Input& in) { in.uSn = "999999"; }, true, false, "经办人" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before = snapshot();
        prompt.log.clear();
        prompt.answer(c.answer ? Prompt::Answer::Yes : Prompt::Answer::No);
        const TradeHeaderChange::Result r = change(c.number, true, "2025-03-01", c.edit);
        EXPECT_EQ(r.close, c.closes);
        EXPECT_TRUE(r.number.isEmpty());
        EXPECT_EQ(difference(before, snapshot()), "");
        EXPECT_TRUE(prompt.last().contains(c.message)) << prompt.last().toStdString();
    }
    // The stock of the bill's own warehouse counts its delivered goods back:
    // moving it in its warehouse needs no question.
    prompt.log.clear();
    prompt.yes();
    const TradeHeaderChange::Result r = change(bill, true, "2025-03-01");
    EXPECT_TRUE(r.close);
    EXPECT_EQ(prompt.log.size(), 1u); // the un-approval's confirmation only
}

// A dialog opened on a pending document that was approved meanwhile (or the
// reverse) changes nothing: the header is renamed only in the state expected.
TEST_F(HeaderChangeTest, DocumentThatChangedStateMeanwhileIsLeftAlone)
{
    const QString n = approved("CJ", "2025-03-10 09:00", { { "A", 10, 1 } }, 0);
    TradeHeaderChange pendingView(s(), prompt, n, false);
    ASSERT_TRUE(pendingView.dateStep().dateChanged("2025-03-01"));
    const Snapshot before = snapshot();
    const TradeHeaderChange::Result r = pendingView.save(pendingView.unchanged());
    EXPECT_TRUE(r.close);
    EXPECT_TRUE(r.number.isEmpty());
    EXPECT_EQ(difference(before, snapshot()), "");
}

// ---------------------------------------------------------------- payments

// The open amount proposed and paid for each kind, with and without approval
// on saving: registration, ledger and cash rows, the later-paid total and the
// document's remark.
TEST_F(HeaderChangeTest, PaymentOfTheOpenAmount)
{
    struct Case {
        const char* kind;
        double due, paid, open;
        bool approveOnSave;
        const char* prefix;
        const char* master;
        const char* key;
    };
    const Case cases[] = {
        { "CJ", 1000, 600, 400, true, "FK", "qmv_ghsxx", "ghs_sn" },
        { "CT", 300, 100, -200, true, "FK", "qmv_ghsxx", "ghs_sn" },
        { "XS", 100, 60, 40, true, "SK", "qmv_khxx", "kh_sn" },
        { "XT", 50, 0, -50, false, "SK", "qmv_khxx", "kh_sn" },
    };
    stockIn("A", 100, 1, "2025-01-02 08:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        setting("cs_shdj", c.approveOnSave ? "True" : "False");
        const QString n = approved(c.kind, "2025-03-10 09:00", { { "A", c.due, 1 } }, c.paid);
        const double before = balance(c.master, c.key, "100001");
        DocPayment pay(s(), prompt, n);
        ASSERT_TRUE(pay.found());
        EXPECT_EQ(pay.document().open(), c.open);
        const DocPayment::Result r = pay.save({ pay.document().open(), "100001", "现金", "2025-03-20", "备注" });
        ASSERT_TRUE(r.saved);
        EXPECT_TRUE(r.number.startsWith(QString(c.prefix) + "250320"));
        EXPECT_EQ(r.amountText, numberText(c.open));
        const QString word = QString(c.prefix) == "FK" ? "付款" : "收款";
        EXPECT_EQ(fields("select k_sfje,gl_djh2,k_djlx,k_djtxt,k_note,k_check,k_fkfs from qmv_ysyfk_dj where gl_djh=?",
                      { r.number }),
            QStringList({ numberText(c.open), n, c.prefix, "单据" + word, "单据【" + n + "】" + word + " 备注",
                            c.approveOnSave ? "True" : "False", "现金" })
                .join('|'));
        EXPECT_EQ(count("qmv_ysyfk", r.number), c.approveOnSave ? 1 : 0);
        EXPECT_EQ(count("qmv_xjyh", r.number), c.approveOnSave ? 1 : 0);
        EXPECT_EQ(balance(c.master, c.key, "100001"), c.approveOnSave ? before - c.open : before);
        const trade::TradeKind& k = trade::tradeKind(c.kind);
        EXPECT_EQ(num(QStringLiteral("select %1hkje from %2 where gl_djh=?").arg(k.h, k.header), { n }), c.open);
        EXPECT_TRUE(text(QStringLiteral("select %1note from %2 where gl_djh=?").arg(k.h, k.header), { n })
                        .startsWith("  " + word + ":" + r.number + "金额:" + numberText(c.open) + "，" + word
                            + "日期：2025-03-20 "));
    }
}

// The open amount is offered as the stored amounts leave it, also with more
// decimals than the amount box shows (3 x 33.335; 0.95 x 20.13 on a sales
// bill; totals not rounded) or with a binary sum a hair below the due
// (436.02 + 35.366 against 471.386): paying it leaves nothing open, and the
// query offers no payment or collection any more.
TEST_F(HeaderChangeTest, PayingTheOfferedAmountLeavesNothingOpen)
{
    struct Case {
        const char* kind;
        double price, qty, paid, open;
    };
    const Case cases[] = {
        { "CJ", 33.335, 3, 0, 100.005 },
        { "CT", 33.335, 3, 0, -100.005 },
        { "XS", 19.1235, 1, 0, 19.1235 },
        { "XT", 19.1235, 1, 0, -19.1235 },
        { "CJ", 471.386, 1, 436.02, 35.366 },
        { "XS", 593.69, 1, 590.51, 3.18 },
    };
    setting("cs_zjews", "0");
    stockIn("A", 100, 1, "2025-01-02 08:00");
    TradeQueryFilter period;
    period.from = period.to = "2025-03-10";
    TradeQueryFilter owing = period;
    owing.kind = TradeQueryFilter::kOwing;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.open));
        const trade::TradeKind& k = trade::tradeKind(c.kind);
        const TradeDocQuery query(s(), k.sales ? salesQueryKind() : purchaseQueryKind());
        const QString n = approved(c.kind, "2025-03-10 09:00", { { "A", c.price, c.qty } }, c.paid);
        {
            DocPayment pay(s(), prompt, n);
            ASSERT_TRUE(pay.found());
            EXPECT_EQ(pay.document().open(), c.open);
            ASSERT_TRUE(pay.save({ pay.document().open(), "100001", "现金", "2025-03-20", "" }).saved);
        }
        DocPayment again(s(), prompt, n);
        EXPECT_EQ(again.document().open(), 0);
        const SqlQuery q = query.documents(period);
        const Rows r = db().rows(q.sql, q.params);
        int at = -1;
        for (int i = 0; i < r.size(); ++i)
            if (r.text(i, "djh") == n)
                at = i;
        ASSERT_GE(at, 0);
        EXPECT_EQ(r.number(at, "wfje"), 0);
        EXPECT_EQ(query.paymentRefusal(
                      n, r.number(at, "yfje"), r.number(at, "sfje"), r.number(at, "yhje"), r.number(at, "hkje")),
            QStringLiteral("该单据不需要%1！").arg(k.sales ? "收款" : "付款"));
        const SqlQuery o = query.documents(owing);
        const Rows owes = db().rows(o.sql, o.params);
        for (int i = 0; i < owes.size(); ++i)
            EXPECT_NE(owes.text(i, "djh"), n);
    }
}

// Refusals write nothing; more than the open amount is taken; the remark is
// cut at 200 characters; without the right the payment is dated today.
TEST_F(HeaderChangeTest, PaymentRefusalsAndLimits)
{
    const QString n = approved("CJ", "2025-03-10 09:00", { { "A", 100, 1 } }, 0);
    db().exec("update qmv_jhd set j_note=? where gl_djh=?", { QString(190, QChar(u'注')), n });
    const Snapshot before = snapshot();
    {
        DocPayment pay(s(), prompt, n);
        EXPECT_FALSE(pay.save({ 0, "100001", "", kToday, "" }).saved);
        EXPECT_EQ(prompt.last(), "收款不能为0！");
        EXPECT_FALSE(pay.save({ 10, "", "", kToday, "" }).saved);
        EXPECT_EQ(prompt.last(), "经办人不能为空！");
        EXPECT_EQ(difference(before, snapshot()), "");
        // Approved on saving, a registration the approval refuses (its
        // handler is gone) leaves the document's later-paid total as well.
        setting("cs_shdj", "True");
        EXPECT_FALSE(pay.save({ 10, "999999", "", kToday, "" }).saved);
        EXPECT_EQ(prompt.last(), approval::kMissingHandler);
        EXPECT_EQ(difference(before, snapshot()), "");
        setting("cs_shdj", "False");
    }
    db().exec("update qmv_role set wlzk=replace(wlzk,'1','0') where r_sn='100001'");
    DocPayment pay(s(), prompt, n);
    EXPECT_FALSE(pay.canChangeDate());
    const DocPayment::Result r = pay.save({ 150, "100001", "", "2025-03-20", "x" });
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(text("select k_rq from qmv_ysyfk_dj where gl_djh=?", { r.number }).startsWith(kToday));
    EXPECT_EQ(num("select j_hkje from qmv_jhd where gl_djh=?", { n }), 150);
    EXPECT_EQ(text("select length(j_note) from qmv_jhd where gl_djh=?", { n }), "200");
}

// A payment or collection for one document is written whole or not at all:
// a failure at the document's paid total leaves no registration, posting or
// log row that the document does not count.
TEST_F(HeaderChangeTest, APaymentThatFailsPartWayWritesNothing)
{
    stockIn("A", 100, 1, "2025-01-02 08:00");
    for (const bool approveOnSave : { false, true }) {
        setting("cs_shdj", approveOnSave ? "True" : "False");
        for (const char* kind : { "CJ", "XS" }) {
            SCOPED_TRACE(std::string(kind) + (approveOnSave ? " approved on save" : ""));
            const QString n = approved(kind, "2025-03-10 09:00", { { "A", 10, 1 } }, 0);
            const QString logs = text("select count(*) from qmv_log");
            const Snapshot before = snapshot();
            injectFault(db(), "before update on " + trade::tradeKind(kind).header);
            DocPayment pay(s(), prompt, n);
            ASSERT_TRUE(pay.found());
            EXPECT_THROW(pay.save({ 4, "100001", "现金", "2025-03-12", "" }), DbError);
            removeFault(db());
            EXPECT_EQ(difference(before, snapshot()), "");
            EXPECT_EQ(text("select count(*) from qmv_log"), logs);
        }
    }
}
} // namespace
} // namespace kavtest
