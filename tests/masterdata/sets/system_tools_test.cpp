/*
 * Tests three small tools on a shared fixture: the tip of the day, the notepad and the refusals
 * behind the maintenance buttons. Each works on the session's account set. Several checks make a
 * fresh object on the same session, to prove that the state lives in the database and not in the
 * object.
 */
#include "system_tools_fixture.h"

#include "masterdata/sets/maintenance_panel.h"
#include "masterdata/sets/notepad.h"
#include "masterdata/sets/tip_of_the_day.h"

namespace kavtest {

using SystemTools = SystemToolsTest;

TEST_F(SystemTools, TipOfTheDayAlternatesWhileNoTipIsPagedTo)
{
    // Here n counts from 1 in id order, hence the offset of n - 1.
    const auto tip = [&](int n) { return value("select mr_ts from qmv_mryt order by id limit 1 offset ?", { n - 1 }); };
    const QDate day(2024, 5, 6);
    kav::TipOfTheDay t(session());
    EXPECT_TRUE(t.showAtStart());
    EXPECT_EQ(t.open(true, day), tip(2));
    EXPECT_EQ(rowsText(db(), "select id,mr_rq from qmv_mryt where mr_state='1'"), t.currentId() + "/2024-05-06");
    // Another day, and the same day again: the order by state keeps the first tip ahead.
    EXPECT_EQ(kav::TipOfTheDay(session()).open(true, day.addDays(1)), tip(3));
    EXPECT_EQ(kav::TipOfTheDay(session()).open(true, day.addDays(1)), tip(2));

    // Paging wraps at both ends.
    kav::TipOfTheDay p(session());
    p.open(false, day);
    // Pages on to the tip with the highest id, so that the next step has to wrap to the first; the
    // step back from there lands on tip 16.
    while (p.currentId() != value("select max(id) from qmv_mryt"))
        p.next(false, day);
    EXPECT_EQ(p.next(false, day), tip(1));
    EXPECT_EQ(p.prev(false, day), tip(16));
    EXPECT_EQ(value("select t_mryt from qmv_txdisp"), "0");
    p.exit(true);
    EXPECT_EQ(value("select t_mryt from qmv_txdisp"), "1");
}

TEST_F(SystemTools, NotepadKeepsOneMemo)
{
    kav::Notepad n(session());
    EXPECT_EQ(n.load(), "");
    n.save("abc");
    EXPECT_EQ(kav::Notepad(session()).load(), "abc");
    n.save("");
    EXPECT_EQ(n.load(), kav::kNotepadEmpty);
    // Blanks are text: only a memo without any character is stored as empty.
    n.save("  ");
    EXPECT_EQ(n.load(), "  ");
    EXPECT_EQ(value("select count(*) from qmv_bqjl"), "1");

    // The expected position is a zero-based index, or -1. A hit at index 0 does not count: "word
    // and word" gives 9 and "word only" gives -1. Blanks around the word are cut, and an empty
    // word finds nothing.
    struct Case {
        const char* text;
        const char* word;
        int at;
    } cases[]
        = { { "word and word", "word", 9 }, { "word only", "word", -1 }, { "a word", " word ", 2 }, { "abc", "", -1 },
              // Latin letters match without case.
              { "Word and WORD", "word", 9 }, { "xAbc", "aBC", 1 }, { "ABC", "abc", -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(kav::Notepad::find(c.text, c.word), c.at) << c.text;
}

TEST_F(SystemTools, MaintenancePanelChecksRightsAndTheAdministratorRole)
{
    db().exec("insert into qmv_role (r_sn,r_name,qtcz) values ('100002','店员',?)", { QString(60, '1') });
    for (const kav::MaintenanceButton& b : kav::maintenanceButtons())
        EXPECT_EQ(kav::maintenanceRefusal(session(), b), "") << b.form.toStdString();

    // A role with 59 of its 60 rights separates the two rules: the log button is refused for the
    // missing right, the last two buttons for the role itself.
    session().login.r_sn = "100002";
    QString rights(60, '1');
    rights[9] = '0'; // 查看日志
    db().exec("update qmv_role set qtcz=? where r_sn='100002'", { rights });
    QStringList refusals;
    for (const kav::MaintenanceButton& b : kav::maintenanceButtons())
        refusals << kav::maintenanceRefusal(session(), b);
    EXPECT_EQ(refusals,
        (QStringList { "", "", QString::fromUtf8("您没有权限进行查看日志！"),
            QString::fromUtf8("只有系统管理员才能使用此功能！"),
            QString::fromUtf8("只有系统管理员才能使用此功能！") }));
}

} // namespace kavtest
