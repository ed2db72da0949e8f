// The configuration templates (header flags, paste, delete, the line editor's
// slot moves and save) and the warranty notes' default flag.
#include "frontdesk_fixture.h"

#include "frontdesk/bxsm.h"
#include "frontdesk/mbgl.h"
#include "frontdesk/pjxz.h"
#include "frontdesk/pz_buffer.h"
#include "frontdesk/qt_sheet.h"

#include <functional>
#include <stdexcept>

using namespace kav;

namespace kavtest {
namespace {

class TemplateTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        // Two templates of this operator (the first a default), one of another.
        db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) values "
                  "('MB1','办公','n1',1,1,'2025-01-01','admin',4100,4100),"
                  "('MB2','游戏','n2',0,0,'2025-01-02','admin',0,0),"
                  "('MB3','别人','n3',1,1,'2025-01-03','li',0,0)");
        db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
                  "('MB1','1001100','CPU1',2900,1,2900,0,'不保修'),('MB1','1001101','MB1',1200,1,1200,1,'不保修'),"
                  "('MB1','1001102','MEM1',0,1,0,2,'')");
    }

    int defaults(const QString& op)
    {
        return text("select count(*) from qmv_pzmb where mb_mr<>0 and a_name=? and gl_djh<>'xt0001'", { op }).toInt();
    }
    QString orderOf(const QString& number)
    {
        QStringList out;
        // The slots, without the row that holds a sheet's number.
        const Rows r = db().rows(
            "select g_sn from qmv_pzzctmp where gl_djh=? and gc_sn<>'' order by pz_order,id", { number });
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, 0);
        return out.join(',');
    }
};

TEST_F(TemplateTest, ANewDefaultIsTheOperatorsOnlyOne)
{
    const QString builtIn = text("select mb_mr from qmv_pzmb where gl_djh='xt0001'");
    TemplateManager m(s(), prompt);
    const QString djh = m.add({ QStringLiteral(" 新模板 "), QStringLiteral("说明"), true, true });
    EXPECT_TRUE(djh.startsWith("MB" + QDate::currentDate().toString("yyMMdd")));
    EXPECT_EQ(prompt.texts(), QStringList { "模板创建成功！" });
    EXPECT_EQ(row("select mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje from qmv_pzmb where gl_djh=?", { djh }),
        "新模板/说明/True/True/" + today + "/admin/0");
    EXPECT_EQ(defaults("admin"), 1);
    EXPECT_EQ(text("select mb_mr from qmv_pzmb where gl_djh='MB1'"), "False");
    EXPECT_EQ(defaults("li"), 1); // other operators keep theirs
    EXPECT_EQ(text("select mb_mr from qmv_pzmb where gl_djh='xt0001'"), builtIn);
    EXPECT_EQ(QtSheet(s(), prompt).defaultTemplate(), djh);
    EXPECT_EQ(text("select count(*) from qmv_pzmbnr where gl_djh=?", { djh }), "0"); // no lines yet
}

TEST_F(TemplateTest, HeaderRefusalsSaveNothing)
{
    struct Case {
        const char* name;
        const char* note;
        const char* message;
    };
    for (const Case& c : { Case { " ", "n", "模板名称必须填写！" }, Case { "名", "  ", "模板说明必须填写！" } }) {
        ScriptedPrompt p;
        TemplateManager m(s(), p);
        EXPECT_TRUE(m.add({ QString::fromUtf8(c.name), QString::fromUtf8(c.note), true, true }).isEmpty());
        EXPECT_FALSE(m.modify("MB2", { QString::fromUtf8(c.name), QString::fromUtf8(c.note), true, true }));
        EXPECT_EQ(p.texts(), QStringList({ QString::fromUtf8(c.message), QString::fromUtf8(c.message) }));
    }
    EXPECT_EQ(text("select count(*) from qmv_pzmb"), "4");
    EXPECT_EQ(defaults("admin"), 1);
    EXPECT_EQ(text("select mb_name from qmv_pzmb where gl_djh='MB2'"), "游戏");
}

TEST_F(TemplateTest, TogglesAndTheEditorsHeaderClearNoOtherDefault)
{
    TemplateManager m(s(), prompt);
    m.toggleDefault("MB2");
    EXPECT_EQ(defaults("admin"), 2);
    // The front desk takes the first by id.
    EXPECT_EQ(QtSheet(s(), prompt).defaultTemplate(), "MB1");
    m.toggleDefault("MB1");
    EXPECT_EQ(QtSheet(s(), prompt).defaultTemplate(), "MB2");
    EXPECT_TRUE(m.modify("MB1", { "办公", "n1", false, true }));
    EXPECT_EQ(defaults("admin"), 2);
    EXPECT_EQ(row("select mb_gy,mb_mr from qmv_pzmb where gl_djh='MB1'"), "False/True");
    m.togglePublic("MB1");
    EXPECT_EQ(text("select mb_gy from qmv_pzmb where gl_djh='MB1'"), "True");
    // The built-in template's own flag has no effect and is never toggled.
    const QString builtIn = text("select mb_mr from qmv_pzmb where gl_djh='xt0001'");
    m.toggleDefault("xt0001");
    EXPECT_EQ(text("select mb_mr from qmv_pzmb where gl_djh='xt0001'"), builtIn);
}

TEST_F(TemplateTest, APasteCopiesHeaderAndLines)
{
    TemplateManager m(s(), prompt);
    const QString djh = m.paste("MB1", "办公");
    ASSERT_FALSE(djh.isEmpty());
    EXPECT_EQ(
        row("select mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje from qmv_pzmb where gl_djh=?", { djh }),
        "办公 粘贴/n1/True/True/2025-01-01/admin/4100/4100");
    EXPECT_EQ(text("select group_concat(g_sn||':'||mb_order||':'||cast(mb_dj as integer),',') from "
                   "(select * from qmv_pzmbnr where gl_djh=? order by mb_order)",
                  { djh }),
        "CPU1:0:2900,MB1:1:1200,MEM1:2:0");
    // A template deleted since it was copied pastes nothing.
    db().exec("delete from qmv_pzmb where gl_djh='MB2'");
    const QString before = text("select count(*) from qmv_pzmb");
    EXPECT_TRUE(m.paste("MB2", "游戏").isEmpty());
    EXPECT_EQ(text("select count(*) from qmv_pzmb"), before);
}

TEST_F(TemplateTest, TheBuiltInTemplateCannotBeDeleted)
{
    TemplateManager m(s(), prompt);
    EXPECT_FALSE(m.remove("xt0001"));
    EXPECT_EQ(prompt.texts(), QStringList { "系统默认模板不能删除！" });
    EXPECT_EQ(text("select count(*) from qmv_pzmb where gl_djh='xt0001'"), "1");

    prompt.no().yes();
    EXPECT_FALSE(m.remove("MB1"));
    EXPECT_EQ(text("select count(*) from qmv_pzmbnr where gl_djh='MB1'"), "3");
    EXPECT_TRUE(m.remove("MB1"));
    EXPECT_EQ(prompt.texts().mid(1), QStringList({ "您确定要删除该模板信息吗！", "您确定要删除该模板信息吗！" }));
    EXPECT_EQ(text("select count(*) from qmv_pzmb where gl_djh='MB1'"), "0");
    EXPECT_EQ(text("select count(*) from qmv_pzmbnr where gl_djh='MB1'"), "0");
}

TEST_F(TemplateTest, TheEditorMovesSlotsAndSavesThemAsAWhole)
{
    db().exec("update qmv_pzmbnr set g_sn='GONE' where g_sn='MEM1'");
    db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
              "('MB1','1001102','MEM1',405,2,810,3,'')");
    TemplateEditor e(s(), prompt, "MB1");
    e.open();
    // The line whose goods item is gone is left out.
    EXPECT_EQ(orderOf("MB1"), "CPU1,MB1,MEM1");
    const auto id = [&](const char* g) {
        return text("select id from qmv_pzzctmp where gl_djh='MB1' and g_sn=?", { QString::fromLatin1(g) })
            .toLongLong();
    };
    ConfigBuffer& b = e.buffer();
    EXPECT_FALSE(b.moveSlot("MB1", id("CPU1"), true)); // the first cannot go up
    EXPECT_FALSE(b.moveSlot("MB1", id("MEM1"), false)); // nor the last down
    EXPECT_EQ(orderOf("MB1"), "CPU1,MB1,MEM1");
    EXPECT_TRUE(b.moveSlot("MB1", id("MEM1"), true));
    EXPECT_EQ(orderOf("MB1"), "CPU1,MEM1,MB1");
    EXPECT_TRUE(b.moveSlot("MB1", id("CPU1"), false));
    EXPECT_EQ(orderOf("MB1"), "MEM1,CPU1,MB1");
    // Two slots of one order never swap.
    db().exec("update qmv_pzzctmp set pz_order=5 where gl_djh='MB1'");
    EXPECT_FALSE(b.moveSlot("MB1", id("CPU1"), true));
    EXPECT_FALSE(b.moveSlot("MB1", id("CPU1"), false));
    db().exec("update qmv_pzzctmp set pz_order=case g_sn when 'MEM1' then 0 when 'CPU1' then 1 else 2 end "
              "where gl_djh='MB1'");

    b.setPrice(id("MB1"), 1250);
    e.save();
    EXPECT_EQ(text("select group_concat(g_sn||':'||mb_order||':'||cast(mb_zje as integer),',') from "
                   "(select * from qmv_pzmbnr where gl_djh='MB1' order by mb_order)"),
        "MEM1:0:810,CPU1:1:2900,MB1:2:1250");
    EXPECT_EQ(row("select mb_hjje,mb_xsje from qmv_pzmb where gl_djh='MB1'"), "4960/4960");
}

// A template line without its part (a slot saved as it was) is stored, but
// no load brings it back: not a fresh sheet, not a sheet after a save, not an
// import, not the template editor.
TEST_F(TemplateTest, SlotsWithoutAPartAreStoredButNotLoaded)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    ASSERT_EQ(orderOf(sheet.number()), "CPU1,MB1,MEM1"); // the operator's default
    ASSERT_NE(SlotEditor(s(), sheet.number()).add("1001102"), 0);
    sheet.saveAsTemplate("MB1");
    EXPECT_EQ(text("select group_concat(g_sn||':'||gc_sn,',') from "
                   "(select * from qmv_pzmbnr where gl_djh='MB1' order by mb_order,id)"),
        "CPU1:1001100,MB1:1001101,MEM1:1001102,:1001102");

    const struct {
        const char* load;
        std::function<QString()> run;
    } loads[] = {
        { "activation", [&] { return sheet.start(true); } },
        { "new sheet", [&] { return sheet.start(false); } },
        { "import",
            [&] {
                sheet.importTemplate("MB1");
                return sheet.number();
            } },
        { "editor",
            [&] {
                TemplateEditor(s(), prompt, "MB1").open();
                return QStringLiteral("MB1");
            } },
    };
    for (const auto& l : loads) {
        const QString number = l.run();
        EXPECT_EQ(orderOf(number), "CPU1,MB1,MEM1") << l.load;
    }
}

TEST_F(TemplateTest, DeletingASlotAsksFirst)
{
    TemplateEditor e(s(), prompt, "MB1");
    e.open();
    const qint64 cpu = text("select id from qmv_pzzctmp where gl_djh='MB1' and g_sn='CPU1'").toLongLong();
    prompt.no().yes();
    EXPECT_FALSE(e.deleteLine(cpu));
    EXPECT_EQ(e.lineCount(), 3);
    EXPECT_TRUE(e.deleteLine(cpu));
    EXPECT_EQ(e.lineCount(), 2);
    EXPECT_EQ(prompt.texts(), QStringList({ "您确定要删除该信息吗！", "您确定要删除该信息吗！" }));
}

TEST_F(TemplateTest, OneNoteAtMostIsTheDefault)
{
    WarrantyNotes notes(s(), prompt);
    ConfigBuffer buffer(s());
    EXPECT_EQ(buffer.defaultNote(), "一年保修,一月保换");
    ASSERT_TRUE(notes.add(QStringLiteral(" 两年保修 "), true));
    const auto marked = [&] {
        return text("select group_concat(bx_mc,',') from (select bx_mc from qmv_bxsm where bx_mr<>0 order by id)");
    };
    EXPECT_EQ(marked(), "两年保修");
    EXPECT_EQ(buffer.defaultNote(), "两年保修");
    // Modified without the flag, the note loses it and nothing else gains it.
    const qint64 id = text("select id from qmv_bxsm where bx_mc='两年保修'").toLongLong();
    ASSERT_TRUE(notes.modify(id, QStringLiteral("两年保修"), false));
    EXPECT_EQ(marked(), "");
    // With no note marked a new part gets the first real note, never the
    // drop-down item that opens the list.
    EXPECT_EQ(buffer.defaultNote(), "一年保修,一月保换");
    const qint64 never = text("select id from qmv_bxsm where bx_mc='不保修'").toLongLong();
    ASSERT_TRUE(notes.modify(never, QStringLiteral("不保修"), true));
    EXPECT_EQ(marked(), "不保修");
    ASSERT_TRUE(notes.add(QStringLiteral("三月保换"), false));
    EXPECT_EQ(marked(), "不保修");

    EXPECT_FALSE(notes.add(QStringLiteral("  "), true));
    EXPECT_EQ(prompt.texts(), QStringList { "内容必须填写！" });
    EXPECT_EQ(marked(), "不保修");

    // The drop-down item is never the default note, even when marked.
    db().exec("update qmv_bxsm set bx_mr=1 where bx_mc=?", { ConfigBuffer::kAddNoteItem });
    EXPECT_EQ(buffer.defaultNote(), "不保修");
    db().exec("update qmv_bxsm set bx_mr=0 where bx_mc=?", { ConfigBuffer::kAddNoteItem });

    // The default note may be deleted; then the first real note is taken.
    prompt.yes();
    EXPECT_TRUE(notes.remove(never));
    EXPECT_EQ(buffer.defaultNote(), "一年保修,一月保换");
    db().exec("delete from qmv_bxsm where bx_mc<>?", { ConfigBuffer::kAddNoteItem });
    EXPECT_EQ(buffer.defaultNote(), "");
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

// The header dialog's save and the lines its caller stores with it are one
// action: when storing the lines fails, the new template is not left behind
// without them, nor an edited one renamed over its old lines.
TEST_F(TemplateTest, AHeaderAndItsLinesAreStoredTogetherOrNotAtAll)
{
    TemplateManager m(s(), prompt);
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    const QString before = text("select count(*) from qmv_pzmb");
    auto failing = [&](const QString& tmpl) -> bool {
        sheet.saveAsTemplate(tmpl);
        throw std::runtime_error("disk full");
    };
    EXPECT_THROW(m.add({ "新模板", "说明", true, false }, failing), std::runtime_error);
    EXPECT_EQ(text("select count(*) from qmv_pzmb"), before);
    EXPECT_EQ(text("select count(*) from qmv_pzmbnr where gl_djh not in (select gl_djh from qmv_pzmb)"), "0");

    EXPECT_THROW(m.modify("MB1", { "改名", "n9", true, true }, failing), std::runtime_error);
    EXPECT_EQ(row("select mb_name,mb_note from qmv_pzmb where gl_djh='MB1'"), "办公/n1");
    EXPECT_EQ(text("select count(*) from qmv_pzmbnr where gl_djh='MB1'"), "3");

    // Without a failure both are stored.
    const QString djh
        = m.add({ "新模板", "说明", true, false }, [&](const QString& t) { return sheet.saveAsTemplate(t); });
    ASSERT_FALSE(djh.isEmpty());
    EXPECT_EQ(text("select count(*) from qmv_pzmbnr where gl_djh=?", { djh }), "3");
    EXPECT_EQ(prompt.last(), "模板创建成功！");
}

} // namespace
} // namespace kavtest
