/*
 * Runs the year-end settlement on an account set filled with ledgers, documents and log entries on
 * both sides of 2024-12-31. SetUp writes the rows directly, running balances included, because the
 * settlement has to carry the last balance of each account forward. The tests script the prompt's
 * answers, call settle() with a fixed time of day and read the tables back as joined text. They
 * cover the opening rows, the summaries and deletions, a repeated settlement, and failures that
 * must change nothing.
 */
#include "system_tools_fixture.h"

#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/year_end.h"
#include "test_server.h"

#include <QFileInfo>

namespace kavtest {

// Ledgers and documents around the settlement date 2024-12-31, with the
// running figures the postings would have left.
class YearEndTest : public SystemToolsTest {
protected:
    void SetUp() override
    {
        SystemToolsTest::SetUp();
        // Stock ledger of G1: warehouse 100001 ends the year with 10 at 6.
        const char* ledger
            = "insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_zje,gl_je,gl_kc,gl_pjjj,"
              "gl_kczje,ghs_name) values (?,?,?,'G1',?,?,?,?,?,?,?,?,'供货商')";
        // Each row gives quantity, price and two amounts, then stock, average cost and stock value
        // after the movement. Ten at 5 and five at 8 make 90 for 15 pieces, which is the cost of 6
        // used from then on.
        ledgerRow(ledger, { "qc", "", "2024-03-01 10:00", "100001", 10, 5, 50, 50, 10, 5, 50 });
        ledgerRow(ledger, { "cj", "CJ24060110001", "2024-06-01 09:00", "100001", 5, 8, 40, 40, 15, 6, 90 });
        ledgerRow(ledger, { "xs", "XS24123110001", "2024-12-31 18:00", "100001", -3, 6, -18, -18, 12, 6, 72 });
        // Same time as the row before, entered later: this one is the balance at the date.
        ledgerRow(ledger, { "xs", "XS24123110002", "2024-12-31 18:00", "100001", -2, 6, -12, -12, 10, 6, 60 });
        ledgerRow(ledger, { "xs", "XS25010510001", "2025-01-05 10:00", "100001", -1, 6, -6, -6, 9, 6, 54 });
        // The second warehouse has only its opening row, 4 at 2.5, so its balance must be kept
        // apart from that of the first.
        ledgerRow(ledger, { "qc", "", "2024-05-01 08:00", "100002", 4, 2.5, 10, 10, 4, 2.5, 10 });

        // Party ledger: the customer is square at the date, the supplier owed 120.
        const char* party
            = "insert into qmv_ysyfk (gl_djh,k_rq,k_type,k_ghskh,k_yfje,k_sfje,k_ljje) values (?,?,?,?,?,?,?)";
        // The last figure is the running balance: 100 less 100 leaves the customer at 0, 200 less
        // 80 leaves the supplier at 120, and the payment of 2025 brings that to 100.
        ledgerRow(party, { "YS24020110001", "2024-02-01", "kh", "100001", 100, 0, 100 });
        ledgerRow(party, { "SK24030110001", "2024-03-01", "kh", "100001", 0, 100, 0 });
        ledgerRow(party, { "YF24040110001", "2024-04-01", "ghs", "100001", 200, 0, 200 });
        ledgerRow(party, { "FK24080110001", "2024-08-01", "ghs", "100001", 0, 80, 120 });
        ledgerRow(party, { "FK25020110001", "2025-02-01", "ghs", "100001", 0, 20, 100 });

        // Cash: an unapproved movement in between the approved ones.
        const char* cash
            = "insert into qmv_xjyh (gl_djh,xj_rq,xj_kmmc,xj_chk,xj_je,xj_ljje,xj_note) values (?,?,?,?,?,?,'')";
        // A3 continues from 500 and not from 530: the unapproved 30 of A2 is no part of its
        // balance, so 300 is what has to be carried.
        ledgerRow(cash, { "A1", "2024-05-01", "现金", "1", 500, 500 });
        ledgerRow(cash, { "A2", "2024-06-01", "现金", "0", 30, 530 });
        ledgerRow(cash, { "A3", "2024-07-01", "现金", "1", -200, 300 });

        const char* invoice = "insert into qmv_fpdjb (gl_djh,fp_rq,fp_type,fp_ghskh,fp_check,fp_yfje,fp_sfje,fp_ljje) "
                              "values (?,?,?,?,?,?,?,?)";
        // The second invoice has fp_check 0, so the balance to carry is 50 and not its 80.
        ledgerRow(invoice, { "CJ24040110001", "2024-04-01", "ghs", "100001", 1, 50, 0, 50 });
        ledgerRow(invoice, { "CJ24050110001", "2024-05-01", "ghs", "100001", 0, 30, 0, 80 });

        // Documents: an approved and a pending receipt before the date, one after it.
        const char* receipt = "insert into qmv_jhd (gl_djh,j_jhrq,j_status,j_yfje) values (?,?,?,?)";
        const char* receiptLine = "insert into qmv_jhsp (gl_djh,g_sn,jh_sl) values (?,'G1',?)";
        ledgerRow(receipt, { "CJ24060110001", "2024-06-01", 1, 40 });
        ledgerRow(receiptLine, { "CJ24060110001", 5 });
        ledgerRow(receipt, { "CJ24070110001", "2024-07-01", 0, 99 });
        ledgerRow(receiptLine, { "CJ24070110001", 9 });
        ledgerRow(receipt, { "CJ25010510001", "2025-01-05", 1, 8 });
        ledgerRow(receiptLine, { "CJ25010510001", 1 });
        ledgerRow("insert into qmv_lsxsd (gl_djh,ls_xsrq,ls_status,ls_yfje) values (?,?,1,30)",
            { "XS24123110001", "2024-12-31 18:00" });
        // Two lines of one bill: their quantities add up to 5, while the bill counts once with its
        // 30.
        ledgerRow("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl) values (?,'G1',?)", { "XS24123110001", 3 });
        ledgerRow("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl) values (?,'G1',?)", { "XS24123110001", 2 });
        // The two quantities differ, 7 in pd_sl and 9 in kc_sl, so the summary shows which column
        // each of its figures comes from.
        ledgerRow("insert into qmv_kcpd (gl_djh,pd_rq,pd_status,pd_sl,kc_sl) values (?,?,1,7,9)",
            { "PD24100110001", "2024-10-01" });
        ledgerRow("insert into qmv_yyfy (gl_djh,fy_rq,fy_flag,fy_je) values (?,?,'1',15)", { "FY1", "2024-03-01" });
        ledgerRow("insert into qmv_ysyfk_dj (gl_djh,k_rq) values (?,?)", { "YS24020110001", "2024-02-01" });
        ledgerRow("insert into qmv_log (log_time,log_note) values (?,'x')", { "2024-12-31 23:59:30" });
        ledgerRow("insert into qmv_log (log_time,log_note) values (?,'y')", { "2024-12-31 23:58:59" });
        ledgerRow("insert into qmv_wxd (gl_djh,wx_wxrq) values (?,?)", { "WX24050110001", "2024-05-01" });
    }

    void ledgerRow(const char* sql, const kav::Params& p) { db().exec(QString::fromUtf8(sql), p); }
    // The time of the run is fixed, because it goes into the name of the backup file and into the
    // nj_jsrq date of the summary.
    bool settle(const QDate& date, bool withBackup = false)
    {
        return kav::YearEndSettlement(session(), prompt).settle(date, withBackup, at);
    }
    QString rows(const QString& sql) { return rowsText(db(), sql); }

    const QDate yearEnd { 2024, 12, 31 };
    const QDateTime at { QDate(2025, 1, 10), QTime(8, 0, 0) };
    const QString d = QStringLiteral("2024-12-31 23:59:00");
};

TEST_F(YearEndTest, LedgersCarryTheirBalancesIntoOpeningRows)
{
    prompt.yes();
    ASSERT_TRUE(settle(yearEnd, true));
    // The name carries the time of the run, 2025-01-10 08:00:00, and not the settlement date. The
    // copy must hold all six ledger rows, as it is made before any of them is replaced.
    const QString copy = programFile(QString::fromUtf8("默认帐套(数据结算)25_01_10_08_00_00.DAT"));
    EXPECT_TRUE(prompt.said(QString::fromUtf8("备份成功！备份文件保存在：") + QDir::toNativeSeparators(copy)));
    // A file copy, or on a server account set the server's own dump.
    EXPECT_EQ(valueIn(readableBackup(copy), "select count(*) from qmv_goodslist"), "6");
    EXPECT_EQ(prompt.last(), kav::kNzjsDone);

    // One opening row per goods item and warehouse, holding stock, cost and value at the date.
    EXPECT_EQ(rows("select ck_sn,gl_flag,gl_kdrq,gl_sl,gl_dj,gl_zje,gl_je,gl_djh,gl_note,ghs_name from qmv_goodslist "
                   "where gl_kdrq<='2024-12-31 23:59:00' order by ck_sn"),
        QString::fromUtf8("100001/qc/2024-12-31 23:59:00/10/6/60/60//数据结算结转/数据结算结转,"
                          "100002/qc/2024-12-31 23:59:00/4/2.5/10/10//数据结算结转/数据结算结转"));
    // A movement after the limit keeps its own figures: its stock of 9 still follows from the 10
    // carried over.
    EXPECT_EQ(
        rows("select gl_djh,gl_sl,gl_kc from qmv_goodslist where gl_kdrq>'2024-12-31 23:59:00'"), "XS25010510001/-1/9");

    // The square customer has no row left; the supplier's balance carries over.
    EXPECT_EQ(rows("select k_type,k_ghskh,k_yfje,k_sfje,k_ljje,k_rq,gl_djh from qmv_ysyfk where k_rq<='" + d
                  + "' order by id"),
        "ghs/100001/120/0/120/" + d + "/");
    EXPECT_EQ(rows("select gl_djh,k_ljje from qmv_ysyfk where k_rq>'" + d + "'"), "FK25020110001/100");

    // The last approved cash movement carries the account's balance.
    EXPECT_EQ(rows("select xj_kmmc,xj_je,xj_ljje,xj_rq,xj_dlx from qmv_xjyh where xj_rq<='" + d + "'"),
        QString::fromUtf8("现金/300/300/") + d + QString::fromUtf8("/数据结算结转"));
    EXPECT_EQ(rows("select fp_ghskh,fp_yfje,fp_ljje,fp_rq from qmv_fpdjb"), "100001/50/50/" + d);
}

TEST_F(YearEndTest, DocumentsUpToTheDateAreSummarisedAndDeleted)
{
    prompt.yes();
    ASSERT_TRUE(settle(yearEnd));
    // Each row ends in count, quantity and amount. The approved receipt gives 1/5/40, the bill's
    // lines of 3 and 2 add up to 5, the stocktake shows its 7 and 9, and the expense has a
    // quantity of 0.
    EXPECT_EQ(rows("select nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je from qmv_nj order by id"),
        QString::fromUtf8("2025-01-10/2024-12-31/采购进货单/1/5/40,"
                          "2025-01-10/2024-12-31/商品销售单/1/5/30,"
                          "2025-01-10/2024-12-31/库存盘点单/1/7/9,"
                          "2025-01-10/2024-12-31/费用及收入--费用/1/0/15"));
    // The pending receipt goes as well, uncounted; the later one stays.
    EXPECT_EQ(rows("select gl_djh from qmv_jhd"), "CJ25010510001");
    EXPECT_EQ(rows("select gl_djh from qmv_jhsp"), "CJ25010510001");
    // qmv_ysyfk_dj and qmv_wxd have no row in the summary above but are emptied as well.
    for (const char* t : { "qmv_lsxsd", "qmv_lsxssp", "qmv_kcpd", "qmv_yyfy", "qmv_ysyfk_dj", "qmv_wxd" })
        EXPECT_EQ(value(QString("select count(*) from ") + t), "0") << t;
    // Only what lies up to 23:59:00 of the day counts as that day.
    EXPECT_EQ(rows("select log_note from qmv_log where log_note in ('x','y')"), "x");
}

TEST_F(YearEndTest, SettlingAgainAsksAndALaterDateDoesNot)
{
    const QString again = QString::fromUtf8("2024-12-31日期已经结算过了，还要重新结算吗？");
    prompt.yes();
    ASSERT_TRUE(settle(yearEnd));
    prompt.clear();
    prompt.no();
    // An earlier date counts as settled once a later one has been, so June asks too.
    EXPECT_FALSE(settle(QDate(2024, 6, 30)));
    EXPECT_EQ(prompt.texts(), QStringList { QString::fromUtf8("2024-06-30日期已经结算过了，还要重新结算吗？") });
    prompt.clear();
    prompt.no();
    // The day after the settled date skips that question and goes straight to the notice about the
    // backup, where the no ends the run.
    EXPECT_FALSE(settle(QDate(2025, 1, 1)));
    EXPECT_FALSE(prompt.said(again));
    EXPECT_TRUE(prompt.texts().first().startsWith(QString::fromUtf8("数据结算前将备份数据库。")));

    // Nothing to settle: every summary row is empty and removed again.
    db().exec("delete from qmv_nj");
    prompt.clear();
    // The data starts in 2024, so the summary must end up empty although the run itself succeeds.
    ASSERT_TRUE(settle(QDate(2020, 12, 31)));
    EXPECT_EQ(value("select count(*) from qmv_nj"), "0");
}

TEST_F(YearEndTest, AFailureLeavesEverythingAsItWas)
{
    // The trigger works row by row, so it needs a row dated before the limit in order to fire.
    db().exec("insert into qmv_kdd (kd_dh,kd_rq) values ('K1','2024-02-01')");
    // A delete late in the run fails, after the ledgers were rewritten.
    if (db().isServer()) {
        db().exec("create function stop_kdd() returns trigger language plpgsql as "
                  "$$ begin raise exception 'refused'; end $$");
        db().exec("create trigger stop_kdd before delete on qmv_kdd for each row execute function stop_kdd()");
    } else {
        db().exec("create trigger stop_kdd before delete on qmv_kdd begin select raise(abort,'refused'); end");
    }
    // The whole ledger with its ids as text, so that a row deleted and written again would show
    // too.
    const QString ledgerBefore = rows("select * from qmv_goodslist order by id");
    prompt.yes();
    // The exception reaches the caller, and what the run had already written must be undone: no
    // summary, all three receipts, the same ledger.
    EXPECT_THROW(settle(yearEnd), kav::DbError);
    EXPECT_EQ(value("select count(*) from qmv_nj"), "0");
    EXPECT_EQ(value("select count(*) from qmv_jhd"), "3");
    EXPECT_EQ(rows("select * from qmv_goodslist order by id"), ledgerBefore);

    // The copy asked for fails its check: it is said, and nothing is settled.
    SpoiledCopies spoiled;
    prompt.clear();
    prompt.yes();
    // When the copy fails its check the run ends through the return value, not through an
    // exception as above.
    EXPECT_FALSE(settle(yearEnd, true));
    EXPECT_TRUE(prompt.said(kav::kBackupCheckFailed));
    EXPECT_FALSE(prompt.said(QString::fromUtf8("备份成功！备份文件保存在：")
        + QDir::toNativeSeparators(programFile(QString::fromUtf8("默认帐套(数据结算)25_01_10_08_00_00.DAT")))));
    EXPECT_FALSE(prompt.said(kav::kNzjsDone));
    EXPECT_EQ(value("select count(*) from qmv_nj"), "0");
    EXPECT_EQ(value("select count(*) from qmv_jhd"), "3");
    EXPECT_EQ(rows("select * from qmv_goodslist order by id"), ledgerBefore);

    // The settlement itself checks the role. The prompt is cleared first, so the message cannot be
    // left over from the runs before.
    session().login.r_sn = "100002";
    prompt.clear();
    EXPECT_FALSE(settle(yearEnd));
    EXPECT_EQ(prompt.last(), QString::fromUtf8("只有系统管理员才能使用此功能！"));
}

TEST_F(YearEndTest, DefaultDateAndHint)
{
    // The default is the last day of the year before the given date, here 2024-12-31 for a day in
    // March 2025.
    EXPECT_EQ(kav::YearEndSettlement::defaultDate(QDate(2025, 3, 4)), QDate(2024, 12, 31));
    EXPECT_EQ(kav::YearEndSettlement::hintText(QDate(2024, 12, 31)),
        QString::fromUtf8("将删除： 2024-12-31 及该日期之前的全部数据！"));
}

} // namespace kavtest
