// Postings are all or nothing, and two operators approving or un-approving
// the same document post or reverse it once.
#include "approval_fixture.h"
#include "interrupting_prompt.h"

#include "core/codes.h"
#include "core/db/db_faults.h"
#include "core/text_helpers.h"
#include "posting/approval/approve_payments.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/unapprove.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/stock_ledger.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace kav;

namespace kavtest {
namespace {

class AtomicPostingTest : public ApprovalTest {
public:
    // A second program on the same account set.
    std::unique_ptr<Session> otherOperator() { return otherCopy(prog.dir(), s()); }
    int logRows() { return text("select count(*) from qmv_log").toInt(); }
};

// A failing statement in the middle of a posting leaves every table as it
// was and the document pending; once the fault is gone it posts normally.
TEST_F(AtomicPostingTest, FaultInTheMiddleOfAnApproval)
{
    stockIn("A", 20, 5, "2025-03-01 09:00");
    stockIn("B", 20, 3, "2025-03-01 09:00");
    struct Case {
        const char* name;
        std::function<QString()> make;
        std::function<ApproveResult(const QString&)> approve;
        QString event, condition;
        QString status; // select of the document's status
    } cases[] = {
        { "sales bill, second line's goods total",
            [&] {
                return sale("XS", "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 }, { "B", 6, 3, 1, -1, 3 } }, 36);
            },
            [&](const QString& n) { return checkSpxs(s(), prompt, n); }, "before update on qmv_goods", "new.g_sn='B'",
            "select ls_status from qmv_lsxsd where gl_djh=?" },
        { "purchase receipt, the log row",
            [&] {
                return purchase("CJ", "2025-03-02 09:00", { { "A", 5, 2 }, { "B", 3, 1 } }, 13, "1",
                    { { "j_yf", 5 }, { "j_yffs", "我方付运费" } });
            },
            [&](const QString& n) { return checkCgjh(s(), prompt, n); }, "before insert on qmv_log", "1",
            "select j_status from qmv_jhd where gl_djh=?" },
        { "transfer, the serial numbers",
            [&] {
                return stockDoc("DB", "2025-03-02 09:00", {},
                    { { { "g_sn", "A" }, { "db_sl", 2 }, { "db_zsl", 2 }, { "db_dj", 5 }, { "db_zje", 10 },
                        { "g_xlh", "X1" } } });
            },
            [&](const QString& n) { return approveStockDocument(s(), prompt, "DB", n); }, "before insert on qmv_tkc",
            "1", "select db_status from qmv_kcdbd where gl_djh=?" },
        { "receipt, the cash row", [&] { return payment("SK", "2025-03-02 09:00", 10, 1); },
            [&](const QString& n) { return checkYsksk(s(), prompt, n); }, "before insert on qmv_xjyh", "1",
            "select k_check from qmv_ysyfk_dj where gl_djh=?" },
        { "receivable registration, the log row",
            [&] {
                const QString djh = kav::getNewDjhByDate(s(), "qmv_ysyfk_dj", "gl_djh", "YS", "2025-03-02 09:00");
                insert(QStringLiteral("qmv_ysyfk_dj"),
                    { { "gl_djh", djh }, { "k_rq", "2025-03-02 09:00" }, { "k_fkfs", "应收款" }, { "k_yfje", 40 },
                        { "k_sfje", 0 }, { "k_qcje", 0 }, { "k_yhje", 0 }, { "k_ljje", 0 }, { "k_mlje", 0 },
                        { "k_flag", 1 }, { "k_type", "kh" }, { "k_djlx", "YS" }, { "k_djtxt", "增加应收款" },
                        { "gl_djh2", "" }, { "k_note", "" }, { "k_check", 0 }, { "k_checker", "" },
                        { "k_chkrq", "" }, { "u_sn", "100001" }, { "a_name", "admin" }, { "k_ghskh", "100001" } });
                return djh;
            },
            [&](const QString& n) { return checkYsdj(s(), prompt, n); }, "before insert on qmv_log", "1",
            "select k_check from qmv_ysyfk_dj where gl_djh=?" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = c.make();
        const Snapshot before = snapshot();
        const int logs = logRows();
        injectFault(db(), c.event, c.condition);
        EXPECT_THROW(c.approve(n), DbError);
        removeFault(db());
        EXPECT_EQ(difference(before, snapshot()), "");
        EXPECT_EQ(logRows(), logs);
        EXPECT_FALSE(isTrueValue(text(c.status, { n })));
        EXPECT_EQ(c.approve(n), ApproveResult::Posted);
    }
}

// The same for an un-approval: it stays approved, with no log row.
TEST_F(AtomicPostingTest, FaultInTheMiddleOfAnUnapproval)
{
    stockIn("A", 20, 5, "2025-03-01 09:00");
    const QString n = sale("XS", "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 } }, 10);
    ASSERT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Posted);
    const Snapshot before = snapshot();
    const int logs = logRows();
    injectFault(db(), "before delete on qmv_xjyh");
    EXPECT_THROW(unCheckSpxs(s(), prompt, n), DbError);
    removeFault(db());
    EXPECT_EQ(difference(before, snapshot()), "");
    EXPECT_EQ(logRows(), logs);
    EXPECT_EQ(unCheckSpxs(s(), prompt, n), UnapproveResult::Done);
}

// A receipt with a rounding-off stays approved with its account, rounding-off,
// stock-ledger and cash rows when its un-approval fails at the last delete.
TEST_F(AtomicPostingTest, FaultInTheMiddleOfAReceiptsUnapproval)
{
    const QString n = payment("SK", "2025-03-02 09:00", 10, 1);
    ASSERT_EQ(checkYsksk(s(), prompt, n), ApproveResult::Posted);
    const Snapshot before = snapshot();
    const int logs = logRows();
    injectFault(db(), "before delete on qmv_goodslist");
    EXPECT_THROW(unCheckYsyfkDj(s(), n, QStringLiteral("取消审核收款")), DbError);
    removeFault(db());
    EXPECT_EQ(difference(before, snapshot()), "");
    EXPECT_EQ(logRows(), logs);
    EXPECT_EQ(unCheckYsyfkDj(s(), n, QStringLiteral("取消审核收款")), UnapproveResult::Done);
    EXPECT_EQ(text("select count(*) from qmv_ysyfk where gl_djh=? or gl_djh2=?", { n, n }), "0");
}

// A replay run on its own rewrites a ledger whole or not at all: a failure at
// its last row leaves the earlier rows, the goods and the party as they were,
// not running figures that no longer follow one another.
TEST_F(AtomicPostingTest, FaultInTheMiddleOfAReplay)
{
    stockIn("A", 10, 5, "2025-03-01 09:00");
    stockIn("A", 10, 7, "2025-03-03 09:00");
    const QString customer = text("select kh_sn from qmv_khxx order by id limit 1");
    for (const char* day : { "2025-03-04 09:00", "2025-03-05 09:00" }) {
        checkSpxs(s(), prompt, sale("XS", day, { { "A", 9, 1 } }, 0));
        insert(QStringLiteral("qmv_fpdjb"),
            { { "fp_ghskh", customer }, { "fp_type", "kh" }, { "fp_check", 1 }, { "fp_rq", day }, { "fp_yfje", 9 },
                { "fp_kpje", 0 }, { "fp_qcje", 0 }, { "fp_ljje", 999 } });
    }
    // Running figures that only a replay puts right.
    db().exec("update qmv_goodslist set gl_kc=999,gl_pjjj=999 where g_sn='A'");
    db().exec("update qmv_ysyfk set k_ljje=999");
    const auto last = [&](const char* sql) { return text(sql, { customer }); };
    const struct {
        const char* name;
        QString event, condition;
        std::function<void()> replay;
    } cases[] = {
        { "stock card", "before update on qmv_goodslist",
            "old.id=" + text("select max(id) from qmv_goodslist where g_sn='A'"),
            [&] { replayStockCard(s(), "A", W1, "2025-01-01"); } },
        { "party ledger", "before update on qmv_khxx", "1",
            [&] { recalcYsyfkLjje(s(), customer, "kh", "2025-01-01"); } },
        { "invoice register", "before update on qmv_fpdjb",
            "old.id=" + last("select max(id) from qmv_fpdjb where fp_ghskh=?"),
            [&] { recalcFpdjbLjje(s(), customer, "kh", "2025-01-01"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before = snapshot();
        injectFault(db(), c.event, c.condition);
        EXPECT_THROW(c.replay(), DbError);
        removeFault(db());
        EXPECT_EQ(difference(before, snapshot()), "");
        c.replay();
        EXPECT_NE(difference(before, snapshot()), "");
    }
}

// Another operator approves the document while this one reads the stock
// question: this approval then finds it approved and posts nothing.
TEST_F(AtomicPostingTest, ApprovedByAnotherOperatorMeanwhile)
{
    stockIn("A", 1, 5, "2025-03-01 09:00");
    const QString n = sale("XS", "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 } }, 18);
    auto other = otherOperator();
    InterruptingPrompt p;
    ApproveResult theirs = ApproveResult::NotFound;
    p.meanwhile = [&] {
        ScriptedPrompt q;
        theirs = checkSpxs(*other, q, n);
    };
    EXPECT_EQ(checkSpxs(s(), p, n), ApproveResult::AlreadyApproved);
    EXPECT_EQ(theirs, ApproveResult::Posted);
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "1");
    EXPECT_EQ(text("select count(*) from qmv_xjyh where gl_djh=?", { n }), "1");
    EXPECT_EQ(stock("A"), -1);
    EXPECT_EQ(goods("A", "g_xspl"), 1);
}

// Another operator un-approves the document while this one reads the
// confirmation: this un-approval reverses nothing and logs nothing.
TEST_F(AtomicPostingTest, UnapprovedByAnotherOperatorMeanwhile)
{
    stockIn("A", 10, 5, "2025-03-01 09:00");
    const QString n = sale("XS", "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 } }, 18);
    ASSERT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Posted);
    auto other = otherOperator();
    InterruptingPrompt p;
    UnapproveResult theirs = UnapproveResult::NotApproved;
    p.meanwhile = [&] {
        ScriptedPrompt q;
        theirs = unCheckSpxs(*other, q, n);
    };
    const int logs = logRows();
    EXPECT_EQ(unCheckSpxs(s(), p, n), UnapproveResult::NotApproved);
    EXPECT_EQ(theirs, UnapproveResult::Done);
    EXPECT_EQ(logRows(), logs + 1);
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(goods("A", "g_kc"), 10);
}

// Two programs approve one document at the same moment: one posts it; the
// other finds it approved, or, when it waited for the first one's write lock
// longer than a copy waits (a loaded machine), is refused as busy.
TEST_F(AtomicPostingTest, TwoConnectionsApproveConcurrently)
{
    stockIn("A", 50, 5, "2025-03-01 09:00");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const QString n = sale("XS", "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 }, { "00000000", -1, 1 } }, 17);
        auto first = otherOperator();
        auto second = otherOperator();
        std::atomic<int> ready { 0 };
        struct Outcome {
            ApproveResult result = ApproveResult::NotFound;
            QString refusal; // the error it ended with
        } outcomes[2];
        auto run = [&](Session* session, Outcome* out) {
            ScriptedPrompt p;
            ++ready;
            while (ready.load() < 2) { }
            try {
                out->result = checkSpxs(*session, p, n);
            } catch (const DbError& e) {
                out->refusal = e.message();
            }
        };
        std::thread a(run, first.get(), &outcomes[0]);
        std::thread b(run, second.get(), &outcomes[1]);
        a.join();
        b.join();
        int posted = 0;
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(o.refusal.toStdString());
            posted += o.result == ApproveResult::Posted ? 1 : 0;
            EXPECT_TRUE(o.result == ApproveResult::Posted || o.result == ApproveResult::AlreadyApproved
                || o.refusal == kAccountSetBusy);
        }
        EXPECT_EQ(posted, 1);
        EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "2");
        EXPECT_EQ(text("select count(*) from qmv_ysyfk where gl_djh=?", { n }), "1");
        EXPECT_EQ(stock("A"), 50 - 2 * (round + 1));
    }
}

} // namespace
} // namespace kavtest
