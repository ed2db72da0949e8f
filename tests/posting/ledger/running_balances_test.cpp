/*
 * Checks the running balances kept on party account rows, invoice register rows and cash journal
 * rows. Tests insert rows straight into the tables, often with a stale stored balance, replay one
 * account from a date and read the stored balances back as text. A replay takes the balance before
 * its start date and carries it forward through the rows by date and then id. The party replay
 * also writes the closing balance to the supplier or customer master row, so those rows have to
 * exist first.
 */
#include "core/rounding.h"
#include "posting/ledger/running_balances.h"
#include "posting_fixture.h"

#include <vector>

namespace {

class RunningBalancesTest : public kavtest::PostingTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the inserts below go through its database.
        PostingTest::SetUp();
        // Both master balances start at 0, so a different figure read later was written by a
        // replay.
        db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_lwje) values ('S1','供货商',0)");
        db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_lwje) values ('K1','客户',0)");
    }

    // The balance is stored as given, not worked out from the amounts, so a test can plant a stale
    // figure. A replay makes it previous balance + opening + due - paid. The returned id also
    // decides the order of rows that share a date.
    qint64 partyRow(const QString& party, const QString& type, const QString& date, double due, double paid,
        double balance, double opening = 0)
    {
        db().exec("insert into qmv_ysyfk (k_ghskh,k_type,k_rq,k_qcje,k_yfje,k_sfje,k_ljje) values (?,?,?,?,?,?,?)",
            { party, type, date, opening, due, paid, balance });
        return db().insertId();
    }
    // Rows belong to customer K1 with opening amount 0. An approved row moves the balance by due -
    // invoiced.
    qint64 invoiceRow(const QString& date, double due, double invoiced, bool approved, double balance = 0)
    {
        db().exec("insert into qmv_fpdjb (fp_ghskh,fp_type,fp_rq,fp_qcje,fp_yfje,fp_kpje,fp_check,fp_ljje) "
                  "values ('K1','kh',?,0,?,?,?,?)",
            { date, due, invoiced, approved ? 1 : 0, balance });
        return db().insertId();
    }
    // The amount is signed, negative for money going out. A row with chk "0" keeps its stored
    // balance and adds nothing to later ones.
    qint64 cashRow(
        const QString& account, const QString& date, double amount, const QString& chk = "1", double balance = 0)
    {
        db().exec("insert into qmv_xjyh (xj_kmmc,xj_rq,xj_je,xj_chk,xj_ljje) values (?,?,?,?,?)",
            { account, date, amount, chk, balance });
        return db().insertId();
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text,
    // while the id is bound.
    QString balanceOf(qint64 id, const char* table, const char* col)
    {
        return text(QStringLiteral("select %1 from %2 where id=?").arg(col, table), { id });
    }
};

TEST_F(RunningBalancesTest, BackDatedSupplierRowReplaysTheLaterRowsAndTheMasterBalance)
{
    partyRow("S1", "ghs", "2026-03-01 09:00", 100, 0, 100);
    const qint64 later = partyRow("S1", "ghs", "2026-03-10 09:00", 0, 40, 60);
    // Read before the new row exists: the row of 03-01 gives 100, and the row of 03-10 lies after
    // the date.
    const double prev = kav::getYsyfkLjjeAt(s(), "S1", "ghs", 0, "2026-03-05 09:00");
    EXPECT_EQ(prev, 100);
    const qint64 receipt = partyRow("S1", "ghs", "2026-03-05 09:00", 50, 0, prev + 50 - 0);
    // Starts at the new row's date, so the later row becomes 150 + 0 - 40 = 110 and the master row
    // follows it.
    kav::recalcYsyfkLjje(s(), "S1", "ghs", "2026-03-05 09:00");
    EXPECT_EQ(balanceOf(receipt, "qmv_ysyfk", "k_ljje"), "150");
    EXPECT_EQ(balanceOf(later, "qmv_ysyfk", "k_ljje"), "110");
    EXPECT_EQ(text("select ghs_lwje from qmv_ghsxx where ghs_sn='S1'"), "110");
}

TEST_F(RunningBalancesTest, ReplayAfterTheLastRowSetsTheMasterToThatRowsBalance)
{
    const qint64 row = partyRow("K1", "kh", "2026-03-01", 80, 0, 77); // the stored balance is taken as it is
    // No row lies on or after this date, so nothing is replayed and the master takes the stored
    // 77, although the row's own amounts would give 80.
    kav::recalcYsyfkLjje(s(), "K1", "kh", "2026-04-01");
    EXPECT_EQ(balanceOf(row, "qmv_ysyfk", "k_ljje"), "77");
    EXPECT_EQ(text("select kh_lwje from qmv_khxx where kh_sn='K1'"), "77");
}

TEST_F(RunningBalancesTest, AccountWithoutRows)
{
    // A non-zero start makes the 0 expected at the end proof that the replay wrote it.
    db().exec("update qmv_khxx set kh_lwje=5");
    EXPECT_EQ(kav::getYsyfkLjjeAt(s(), "K1", "kh", 0, "2026-03-01"), 0);
    EXPECT_EQ(kav::getYsyfkLjje(s(), "K1", "kh"), "0");
    EXPECT_EQ(kav::getFpdjbLjjeAt(s(), "K1", "kh", 0, "2026-03-01"), 0);
    EXPECT_EQ(kav::getXjyhLjje(s(), "测试账户"), 0);
    kav::recalcYsyfkLjje(s(), "K1", "kh", "2026-03-01");
    EXPECT_EQ(text("select kh_lwje from qmv_khxx where kh_sn='K1'"), "0");
}

TEST_F(RunningBalancesTest, SameDateRowsReplayInIdOrderWithOpeningAmounts)
{
    const qint64 a = partyRow("K1", "kh", "2026-03-01", 0, 0, 0, 20); // opening 20
    const qint64 b = partyRow("K1", "kh", "2026-03-01", 30, 10, 0);
    const qint64 other = partyRow("K1", "ghs", "2026-03-01", 999, 0, 5); // another account type
    // The shared date leaves the order to the ids: a becomes 0 + 20 = 20, then b becomes 20 + 30 -
    // 10 = 40. The row of the other type keeps its planted 5.
    kav::recalcYsyfkLjje(s(), "K1", "kh", "2026-03-01");
    EXPECT_EQ(balanceOf(a, "qmv_ysyfk", "k_ljje"), "20");
    EXPECT_EQ(balanceOf(b, "qmv_ysyfk", "k_ljje"), "40");
    EXPECT_EQ(balanceOf(other, "qmv_ysyfk", "k_ljje"), "5");
    EXPECT_EQ(text("select kh_lwje from qmv_khxx where kh_sn='K1'"), "40");
}

TEST_F(RunningBalancesTest, BalanceAtADateIsInclusiveAndHonoursTheIdLimit)
{
    partyRow("K1", "kh", "2026-03-01", 10, 0, 10);
    const qint64 second = partyRow("K1", "kh", "2026-03-02", 5, 0, 15);
    partyRow("K1", "kh", "2026-03-02", 1, 0, 16);
    // An id limit of 0 means no limit, so the last row of the date itself counts.
    EXPECT_EQ(kav::getYsyfkLjjeAt(s(), "K1", "kh", 0, "2026-03-02"), 16);
    // The limit is exclusive: ids below second + 1 still include the second row, but not the
    // third.
    EXPECT_EQ(kav::getYsyfkLjjeAt(s(), "K1", "kh", second + 1, "2026-03-02"), 15);
    EXPECT_EQ(kav::getYsyfkLjjeAt(s(), "K1", "kh", second, "2026-03-02"), 10);
}

TEST_F(RunningBalancesTest, CurrentBalanceRoundsHalfUpToTheTotalDecimals)
{
    struct Case {
        double balance;
        const char* shown;
    };
    // Halves go up, not away from zero: 12.345 becomes 12.35 but -12.345 becomes -12.34. Whole
    // figures show no decimals.
    for (const Case c : { Case { 12.345, "12.35" }, Case { -12.345, "-12.34" }, Case { 7, "7" } }) {
        // Clears the row of the case before, so the current balance can only come from this one.
        db().exec("delete from qmv_ysyfk");
        partyRow("K1", "kh", "2026-03-01", 0, 0, c.balance);
        EXPECT_EQ(kav::getYsyfkLjje(s(), "K1", "kh"), c.shown) << c.balance;
    }
}

TEST_F(RunningBalancesTest, InvoiceRegisterCountsApprovedRowsOnly)
{
    const qint64 first = invoiceRow("2026-03-01", 100, 0, true, 100);
    const qint64 pending = invoiceRow("2026-03-02", 500, 0, false, 3);
    const qint64 invoiced = invoiceRow("2026-03-03", 20, 70, true);
    // The unapproved row falls within the date but is passed over, so its stored 3 is not the
    // answer.
    EXPECT_EQ(kav::getFpdjbLjjeAt(s(), "K1", "kh", 0, "2026-03-02"), 100);
    kav::recalcFpdjbLjje(s(), "K1", "kh", "2026-03-01");
    EXPECT_EQ(balanceOf(first, "qmv_fpdjb", "fp_ljje"), "100");
    EXPECT_EQ(balanceOf(pending, "qmv_fpdjb", "fp_ljje"), "3");
    // 100 + 20 - 70 = 50; counting the unapproved 500 would give 550.
    EXPECT_EQ(balanceOf(invoiced, "qmv_fpdjb", "fp_ljje"), "50");
}

TEST_F(RunningBalancesTest, CashJournalSkipsRowsThatDoNotCount)
{
    const qint64 opening = cashRow("测试账户", "2026-03-01", 100, "1", 100);
    const qint64 unapproved = cashRow("测试账户", "2026-03-02", 1000, "0", 42);
    const qint64 out = cashRow("测试账户", "2026-03-03", -30.5);
    const qint64 otherAccount = cashRow("测试账户2", "2026-03-03", 9, "1", 9);
    // Starts at the unapproved row. The stored 100 before it is carried over it to the next
    // counted row: 100 - 30.5 = 69.5.
    kav::recalcXjyhLjje(s(), "测试账户", "2026-03-02");
    EXPECT_EQ(balanceOf(opening, "qmv_xjyh", "xj_ljje"), "100");
    EXPECT_EQ(balanceOf(unapproved, "qmv_xjyh", "xj_ljje"), "42");
    EXPECT_EQ(balanceOf(out, "qmv_xjyh", "xj_ljje"), "69.5");
    EXPECT_EQ(balanceOf(otherAccount, "qmv_xjyh", "xj_ljje"), "9");
    EXPECT_EQ(kav::getXjyhLjje(s(), "测试账户"), 69.5);
}

// A replay writes the balances that change and no others.
TEST_F(RunningBalancesTest, AReplayWritesOnlyTheBalancesThatChange)
{
    cashRow("测试账户", "2026-03-01", 100);
    const qint64 b = cashRow("测试账户", "2026-03-02", -30);
    const qint64 c = cashRow("测试账户", "2026-03-03", 5.25);
    const qint64 d = partyRow("K1", "kh", "2026-03-04", 10, 4, 0);
    kav::Transaction tx(db());
    kav::recalcXjyhLjje(s(), "测试账户", "2026-03-01");
    kav::recalcYsyfkLjje(s(), "K1", "kh", "2026-03-01");
    EXPECT_EQ(balanceOf(c, "qmv_xjyh", "xj_ljje"), "75.25");
    EXPECT_EQ(balanceOf(d, "qmv_ysyfk", "k_ljje"), "6");
    // Both replays have settled the balances, so the second cash replay must leave this counter
    // where it is.
    qint64 written = rowsWritten();
    kav::recalcXjyhLjje(s(), "测试账户", "2026-03-01");
    EXPECT_EQ(rowsWritten(), written);
    db().exec("update qmv_xjyh set xj_je=-40 where id=?", { b });
    // Read again after the test's own update, which would otherwise be counted too.
    written = rowsWritten();
    kav::recalcXjyhLjje(s(), "测试账户", "2026-03-02");
    // Two rows change: b to 100 - 40 = 60 and c to 60 + 5.25 = 65.25.
    EXPECT_EQ(rowsWritten() - written, 2);
    EXPECT_EQ(balanceOf(b, "qmv_xjyh", "xj_ljje"), "60");
    EXPECT_EQ(balanceOf(c, "qmv_xjyh", "xj_ljje"), "65.25");
}

// A long account: every later row takes its new balance, in however many
// statements the rows are written, and the rows of other accounts keep theirs.
TEST_F(RunningBalancesTest, ABackDatedRowReplaysEveryLaterRowOfALongAccount)
{
    std::vector<qint64> later;
    for (int i = 0; i < 300; ++i) {
        // Sixty rows a day, one a minute, from 03-02 09:00 to 03-06 09:59. The zero padding keeps
        // the text dates in time order. The stored balances are right until the opening row
        // arrives.
        later.push_back(cashRow("测试账户",
            QStringLiteral("2026-03-%1 09:%2")
                .arg(2 + i / 60, 2, 10, QLatin1Char('0'))
                .arg(i % 60, 2, 10, QLatin1Char('0')),
            1.25, "1", 1.25 * (i + 1)));
        // Rows of a second account get ids in between, so a write that went by id range would hit
        // them.
        cashRow("测试账户2", "2026-03-02", 7, "1", 7);
    }
    // Inserted last but dated first: it has the highest id, and the replay must still put it at
    // the front.
    const qint64 opening = cashRow("测试账户", "2026-03-01", 1000.1);
    kav::recalcXjyhLjje(s(), "测试账户", "2026-03-01");
    EXPECT_EQ(balanceOf(opening, "qmv_xjyh", "xj_ljje"), "1000.1");
    // Row 0 comes to 1001.35 and row 299 to 1375.1. The expected sum goes through numeric8 so that
    // binary noise in it does not count as a difference.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(
            balanceOf(later[size_t(i)], "qmv_xjyh", "xj_ljje"), kav::numberText(kav::numeric8(1000.1 + 1.25 * (i + 1))))
            << "row " << i;
    EXPECT_EQ(text("select count(*) from qmv_xjyh where xj_kmmc='测试账户2' and xj_ljje=7"), "300");
}

TEST_F(RunningBalancesTest, BalancesAreNotRounded)
{
    cashRow("测试账户", "2026-03-01", 0.1);
    const qint64 b = cashRow("测试账户", "2026-03-02", 0.2);
    const qint64 c = cashRow("测试账户", "2026-03-03", 1.0 / 3);
    kav::recalcXjyhLjje(s(), "测试账户", "2026-03-01");
    // Not rounded to the total decimals, but held as numeric(28,8) columns hold them.
    EXPECT_EQ(balanceOf(b, "qmv_xjyh", "xj_ljje"), "0.3");
    EXPECT_EQ(balanceOf(c, "qmv_xjyh", "xj_ljje"), "0.63333333");
}

} // namespace
