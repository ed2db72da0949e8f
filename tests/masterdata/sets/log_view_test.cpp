/*
 * Checks the log window's logic against a real account set: the dates each menu period stands for,
 * the query that filters by date and keyword, and the clearing of the log. Entries are written
 * straight into the table with chosen times, and the query's rows are read back as one
 * comma-joined text, so content and order are compared together. Clearing depends on the listed
 * count, the operator's right and the answer to the question.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/sets/log_view.h"
#include "test_data.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

class LogViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Role 100001 has the right to clear; the log is then emptied so that the tests can
        // compare exact entries and counts.
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        db().exec("delete from qmv_log");
    }
    void log(const char* time, const char* name, const char* note)
    {
        db().exec("insert into qmv_log (log_time,a_name,log_note) values (?,?,?)",
            { QString::fromUtf8(time), QString::fromUtf8(name), QString::fromUtf8(note) });
    }
    QString notes(const QDate& from, const QDate& to, const QString& key)
    {
        const kav::SqlQuery q = kav::LogView::query(from, to, key);
        return kavtest::rowsText(db(), QStringLiteral("select log_note from (%1)").arg(q.sql), q.params);
    }
    // Logs in an operator of a role without 清除日志.
    void withoutClearRight()
    {
        // The single 0 in qtcz is the right taken away; the other flags stay set, so a refusal can
        // come from that one alone.
        db().exec("insert into qmv_role (r_sn,r_name,qtcz) values ('100002','查看员','1111111111011111111')");
        s().login.r_sn = QStringLiteral("100002");
    }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    // Must stay above view, as prompt must: members are built in the order declared, and view is
    // built from both.
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    kav::LogView view { prog.session(), prompt };
};

TEST_F(LogViewTest, TheDateMenuSetsItsPeriods)
{
    using P = kav::LogPeriod;
    const QDate today(2026, 3, 15);
    const QDate newYear(2026, 1, 10);
    struct Case {
        P period;
        QDate day;
        QDate from, to;
    };
    // LastSevenDays goes back seven days from today, so 8 to 15 March covers eight dates.
    // LastMonth runs from the first of the month before up to today, whereas PreviousMonth stops
    // at that month's last day and, from January, falls in the year before.
    const Case cases[] = {
        { P::Today, today, today, today },
        { P::Yesterday, today, QDate(2026, 3, 14), QDate(2026, 3, 14) },
        { P::DayBeforeYesterday, today, QDate(2026, 3, 13), QDate(2026, 3, 13) },
        { P::LastSevenDays, today, QDate(2026, 3, 8), today },
        { P::LastMonth, today, QDate(2026, 2, 1), today },
        { P::ThisMonth, today, QDate(2026, 3, 1), today },
        { P::PreviousMonth, today, QDate(2026, 2, 1), QDate(2026, 2, 28) },
        { P::PreviousMonth, newYear, QDate(2025, 12, 1), QDate(2025, 12, 31) },
        { P::All, today, QDate(2000, 1, 1), QDate(9999, 12, 31) },
    };
    for (const Case& c : cases) {
        const kav::DateRange r = kav::LogView::periodRange(c.period, c.day);
        EXPECT_EQ(r.from, c.from) << int(c.period);
        EXPECT_EQ(r.to, c.to) << int(c.period);
    }
}

TEST_F(LogViewTest, TheRangeEndsAt235900AndTheKeywordMatchesTextOrOperator)
{
    log("2026-03-01 00:00:00", "admin", "登录系统");
    log("2026-03-31 23:58:59", "张三", "审核采购进货单");
    // On the last day of the range but past its end time, so it is left out, while the entry at
    // 23:58:59 is found.
    log("2026-03-31 23:59:30", "admin", "退出系统");
    log("2026-04-01 08:00:00", "admin", "删除单据");
    const QDate from(2026, 3, 1);
    const QDate to(2026, 3, 31);
    EXPECT_EQ(notes(from, to, ""), "审核采购进货单,登录系统"); // newest first
    // The blanks around the keyword are dropped, and the match is on the operator, as the note
    // does not contain the name.
    EXPECT_EQ(notes(from, to, " 张三 "), "审核采购进货单");
    EXPECT_EQ(notes(from, to, "系统"), "登录系统");
    EXPECT_EQ(notes(from, to, "100%"), "");
    const kav::DateRange all = kav::LogView::periodRange(kav::LogPeriod::All, to);
    // Three commas mean four entries: with the open range the two late ones are found too.
    EXPECT_EQ(notes(all.from, all.to, "").count(QLatin1Char(',')), 3);
}

// The keyword is a LIKE pattern as typed: "_" stands for any one character
// (its "%" the typing and the cleaning have already turned full-width); a
// backslash is an ordinary character on both engines.
TEST_F(LogViewTest, TheKeywordsUnderscoreMatchesAnyOneCharacter)
{
    log("2026-03-02 10:00:00", "admin", "审核采购进货单");
    log("2026-03-03 10:00:00", "admin", "单号 JH_001");
    log("2026-03-04 10:00:00", "admin", "路径 C:\\data");
    // Differs from the entry before by the backslash alone. Were the backslash an escape, the key
    // C:\d would find this one instead.
    log("2026-03-05 10:00:00", "admin", "路径 C:data");
    const QDate from(2026, 3, 1);
    const QDate to(2026, 3, 31);
    struct Case {
        const char* key;
        const char* notes;
    };
    const Case cases[] = {
        { "审核_购", "审核采购进货单" },
        { "JH_0", "单号 JH_001" },
        { "JH%0", "" },
        { "_", "路径 C:data,路径 C:\\data,单号 JH_001,审核采购进货单" },
        { "C:\\d", "路径 C:\\data" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes(from, to, QString::fromUtf8(c.key)), QString::fromUtf8(c.notes)) << c.key;
}

TEST_F(LogViewTest, ClearingEmptiesTheWholeLogAfterTheQuestion)
{
    for (int i = 0; i < 20; ++i)
        log("2025-01-01 10:00:00", "admin", "旧记录");
    log("2026-03-02 10:00:00", "admin", "新记录");
    EXPECT_TRUE(view.canClear());
    // The argument is the number of entries listed; at 0 the call returns before the question is
    // asked.
    EXPECT_FALSE(view.clear(0)); // an empty list clears nothing
    EXPECT_TRUE(prompt.log.empty());
    // Answers the next question only; the later clear(1) goes through without a queued answer.
    prompt.no();
    EXPECT_FALSE(view.clear(1));
    EXPECT_EQ(prompt.last(), "将清除所有日志，并不能恢复，确认清除吗？");
    EXPECT_EQ(db().value("select count(*) from qmv_log"), "21");
    EXPECT_TRUE(view.clear(1)); // the list showed one entry; all go
    EXPECT_EQ(db().value("select count(*) from qmv_log"), "0");
}

TEST_F(LogViewTest, WithoutTheRightNothingIsCleared)
{
    log("2026-03-02 10:00:00", "admin", "记录");
    // The role changes after view was built, so the right has to be looked up at the call, not
    // kept from construction.
    withoutClearRight();
    EXPECT_FALSE(view.canClear());
    // One listed entry gets past the empty-list check, so what refuses here is the missing right.
    EXPECT_FALSE(view.clear(1));
    EXPECT_EQ(prompt.last(), "您没有权限进行清除日志！");
    EXPECT_EQ(db().value("select count(*) from qmv_log"), "1");
}

} // namespace
