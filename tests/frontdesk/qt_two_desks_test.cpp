// Several front desks on one account set: each sheet holds its own number
// from its start, so that what two operators assemble at once stays apart; a
// second front desk of the same operator leaves the first one's sheet alone;
// two editors of one template cannot double its lines.
#include "frontdesk_fixture.h"
#include "interrupting_prompt.h"

#include "child_process.h"
#include "core/db/db_faults.h"
#include "core/db/shown_row.h"
#include "core/system_settings.h"
#include "db_faults.h"
#include "frontdesk/mbgl.h"
#include "frontdesk/pjxz.h"
#include "frontdesk/qt_sheet.h"

#include <QTextStream>

using namespace kav;

namespace kavtest {
namespace {

class TwoDesksTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        receive("CPU1", 5, 2500);
        receive("MB1", 5, 1000);
        receive("MEM1", 10, 300);
        db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) values "
                  "('MB1','办公','n1',1,0,'2025-01-01','admin',3404,3404)");
        db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
                  "('MB1','1001100','CPU1',2999,1,2999,0,''),('MB1','1001102','MEM1',405,1,405,1,'')");
    }

    // A slot of category `gc` filled with `goods` at `price`.
    static qint64 addPart(Session& session, const QString& number, const QString& gc, const QString& goods, double price)
    {
        SlotEditor editor(session, number);
        const qint64 id = editor.add(gc);
        EXPECT_NE(id, 0);
        EXPECT_TRUE(PartPicker(session).choose(id, goods));
        ConfigBuffer(session).setPrice(id, price);
        return id;
    }
    QString slotsOf(const QString& number, const QString& op)
    {
        QStringList out;
        const Rows r = db().rows("select g_sn from qmv_pzzctmp where gl_djh=? and a_name=? and gc_sn<>'' "
                                 "order by pz_order,id",
            { number, op });
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, 0);
        return out.join(',');
    }
    QString templateLines(const QString& djh)
    {
        return text("select group_concat(g_sn||':'||cast(mb_zje as integer),',') from (select * from qmv_pzmbnr "
                    "where gl_djh=? order by mb_order,id)",
            { djh });
    }
};

// Two operators start their front desks one after the other on one set with
// an empty default template: each sheet holds its own number from the start
// (the two used to share one), and what each assembles stays its own: a
// template saved from the one sheet and its print take none of the other's
// parts.
TEST_F(TwoDesksTest, TwoFrontDesksKeepTheirNumbersAndPartsApart)
{
    auto li = otherOperator("li");
    ScriptedPrompt liPrompt;
    QtSheet mine(s(), prompt), theirs(*li, liPrompt);
    mine.start(true);
    theirs.start(true);
    EXPECT_NE(mine.number(), theirs.number());
    addPart(s(), mine.number(), "1001100", "CPU1", 2999);
    addPart(*li, theirs.number(), "1001101", "MB1", 1299);

    TemplateManager m(s(), prompt);
    const QString tmpl = m.add({ "我的", "说明", true, false }, [&](const QString& t) { return mine.saveAsTemplate(t); });
    ASSERT_FALSE(tmpl.isEmpty());
    EXPECT_EQ(templateLines(tmpl), "CPU1:2999");
    EXPECT_EQ(text("select mb_hjje from qmv_pzmb where gl_djh=?", { tmpl }), "2999");
    const Rows print = mine.printRows();
    ASSERT_EQ(print.size(), 1);
    EXPECT_EQ(print.text(0, "g_sn"), "CPU1");
}

// The same operator opens the front desk on a second PC: the sheet being
// assembled on the first stays, and is submitted there as it was (the second
// front desk's start used to delete every row of the operator).
TEST_F(TwoDesksTest, TheSameOperatorsSecondFrontDeskLeavesTheFirstOnesSheet)
{
    QtSheet first(s(), prompt);
    first.start(true);
    addPart(s(), first.number(), "1001102", "MEM1", 405);
    auto pc2 = otherCopy(prog.dir(), s());
    ScriptedPrompt pc2Prompt;
    QtSheet second(*pc2, pc2Prompt);
    second.start(true);
    EXPECT_NE(second.number(), first.number());
    EXPECT_EQ(slotsOf(first.number(), "admin"), "MEM1");
    EXPECT_EQ(first.partCount(), 1);
    const QtSheetHeader h { first.number(), Customer, QStringLiteral("普通客户"), W, Adviser, QStringLiteral("现金"),
        QDateTime::currentDateTime(), QString() };
    ASSERT_TRUE(first.checkSubmit(h)) << prompt.texts().join('|').toStdString();
    const auto r = first.submit(h, { first.total(), 405, 0 }, false);
    ASSERT_EQ(r.outcome, QtSheet::Outcome::Posted) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(row("select g_sn,ls_sl,ls_zje from qmv_lsxssp where gl_djh=?", { r.djh }), "MEM1/1/405");
    // The second PC's sheet is still there too.
    EXPECT_EQ(text("select count(*) from qmv_pzzctmp where gl_djh=?", { second.number() }), "1");
}

// Two operators edit one template at once. Each sees and saves only its own
// rows, and the second save is refused: the lines the first saved stay (they
// used to be saved twice, the total 3,404 becoming 6,808, nothing said).
TEST_F(TwoDesksTest, TwoEditorsOfOneTemplateCannotDoubleItsLines)
{
    auto li = otherOperator("li");
    ScriptedPrompt liPrompt;
    TemplateEditor mine(s(), prompt, "MB1"), theirs(*li, liPrompt, "MB1");
    mine.open();
    theirs.open();
    EXPECT_EQ(mine.lineCount(), 2);
    EXPECT_EQ(theirs.lineCount(), 2);

    const qint64 cpu = text("select id from qmv_pzzctmp where gl_djh='MB1' and a_name='li' and g_sn='CPU1'").toLongLong();
    theirs.buffer().setPrice(cpu, 2899);
    TemplateManager theirManager(*li, liPrompt);
    ASSERT_TRUE(theirManager.modify("MB1", { "办公", "n1", true, false }, [&](const QString&) { return theirs.save(); }));
    EXPECT_EQ(templateLines("MB1"), "CPU1:2899,MEM1:405");

    const Snapshot before = snapshotOf(db());
    TemplateManager m(s(), prompt);
    prompt.clear();
    EXPECT_FALSE(m.modify("MB1", { "办公", "n1", true, false }, [&](const QString&) { return mine.save(); }));
    EXPECT_EQ(prompt.texts(), QStringList { kRowChanged });
    EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
    EXPECT_EQ(templateLines("MB1"), "CPU1:2899,MEM1:405");
    EXPECT_EQ(text("select mb_hjje from qmv_pzmb where gl_djh='MB1'"), "3304");

    // Read again, the editor saves on the lines as they are now.
    mine.open();
    EXPECT_EQ(mine.lineCount(), 2);
    EXPECT_TRUE(m.modify("MB1", { "办公", "n1", true, false }, [&](const QString&) { return mine.save(); }));
    EXPECT_EQ(templateLines("MB1"), "CPU1:2899,MEM1:405");
}

// args: program folder, account set, operator, go file.
int startFrontDeskAtOnce(const QStringList& args)
{
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    s.login.a_sn = QStringLiteral("100001");
    s.login.a_name = args.value(2);
    s.login.r_sn = QStringLiteral("100001");
    loadSystemSettings(s);
    ScriptedPrompt prompt;
    QtSheet sheet(s, prompt);
    if (!readyAndWait(args.value(3)))
        return 3;
    QTextStream out(stdout);
    try {
        out << sheet.start(true) << Qt::endl;
    } catch (const DbError& e) {
        out << "error " << e.message().simplified() << Qt::endl;
    }
    return 0;
}

const bool registered = registerChild(QStringLiteral("front-desk-start"), startFrontDeskAtOnce);

// Two copies of the program, each its own process, start their front desks
// at the same moment (an empty default template, as in a new set): each
// holds a number of its own, or one is told the set is busy and holds none.
TEST_F(TwoDesksTest, FrontDesksStartedAtOnceHoldNumbersOfTheirOwn)
{
    ASSERT_TRUE(registered);
    const QString set = db().isServer() ? db().path() : QStringLiteral("qmv.mdb");
    const QString go = prog.path(QStringLiteral("go"));
    const QStringList started = runAtOnce(QStringLiteral("front-desk-start"),
        { { prog.dir(), set, QStringLiteral("张三"), go }, { prog.dir(), set, QStringLiteral("李四"), go } }, go);
    ASSERT_EQ(started.size(), 2);
    QStringList numbers;
    const QString operators[] = { QStringLiteral("张三"), QStringLiteral("李四") };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(started[i].toStdString());
        if (started[i].startsWith(QLatin1String("XS"))) {
            numbers << started[i];
            // The number is held for its operator from the start.
            EXPECT_EQ(text("select a_name from qmv_pzzctmp where gl_djh=? group by a_name", { started[i] }),
                operators[i]);
            continue;
        }
        EXPECT_EQ(started[i], "error " + kAccountSetBusy);
        EXPECT_EQ(text("select count(*) from qmv_pzzctmp where a_name=?", { operators[i] }), "0");
    }
    ASSERT_GE(numbers.size(), 1);
    if (numbers.size() == 2) {
        EXPECT_NE(numbers[0], numbers[1]);
    }
}

} // namespace
} // namespace kavtest
