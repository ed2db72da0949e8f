// The columns the repair order's own writes leave out stay unwritten (NULL),
// as the rows a later step fills in.
#include "approval_fixture.h"

#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_lines.h"
#include "frontdesk/wxgl_orders.h"
#include "frontdesk/wxgl_phrases.h"

#include <gtest/gtest.h>

namespace {

using kav::RepairOrderEditor;
using kav::RepairOrderFields;
using kav::RepairPhrases;

class RepairColumnsTest : public kavtest::ApprovalTest { };

// A new order has no pickup sale yet: its sale number is not written.
TEST_F(RepairColumnsTest, ANewOrderLeavesThePickupSaleNumberUnwritten)
{
    RepairOrderEditor editor(s(), prompt);
    RepairOrderFields f = editor.newOrder();
    f.spmc = "笔记本电脑";
    f.warehouse = W1;
    f.clerk = "100001";
    ASSERT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
    EXPECT_EQ(text("select count(*) from qmv_wxd where gl_djh=? and wx_bcxx is null", { f.number }), "1");
    // The columns the add does write empty stay empty texts.
    EXPECT_EQ(text("select count(*) from qmv_wxd where gl_djh=? and wx_checker='' and wx_chkrq='' and wx_qjrq='' "
                   "and gl_djh2=''",
                  { f.number }),
        "1");
}

// 增加 of the phrase dialog appends the entry's code and list; the phrase is
// typed into the grid afterwards.
TEST_F(RepairColumnsTest, ANewPhraseHasNoTextUntilItIsTyped)
{
    RepairPhrases phrases(s(), prompt);
    const qint64 id = phrases.add(5);
    ASSERT_NE(id, 0);
    EXPECT_EQ(fields("select cs_flag,coalesce(cs_name,'(null)') from qmv_wxcs where id=?", { id }), "5|(null)");
    EXPECT_TRUE(phrases.rename(phrases.shown(id), "张师傅"));
    EXPECT_EQ(text("select cs_name from qmv_wxcs where id=?", { id }), "张师傅");
}

} // namespace

namespace {

// An order picked up or deleted on another PC while a dialog was open takes no
// more changes: its fees and parts sale are posted (or it is gone).
TEST_F(RepairColumnsTest, AnOrderArchivedOrDeletedMeanwhileTakesNoChange)
{
    RepairOrderEditor editor(s(), prompt);
    RepairOrderFields f = editor.newOrder();
    f.spmc = "笔记本电脑";
    f.warehouse = W1;
    f.clerk = "100001";
    f.wxfy = 20;
    RepairOrderEditor::recomputeTotal(f);
    ASSERT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
    kav::RepairLines lines(s(), prompt);
    ASSERT_TRUE(lines.saveService(f.number, 0, "清灰", 30, ""));
    const qint64 line = text("select id from qmv_wxsp where gl_djh=?", { f.number }).toLongLong();
    db().exec("update qmv_wxd set wx_status=1 where gl_djh=?", { f.number });
    const QString before = fields("select wx_hjfy,wx_gsje,wx_zt from qmv_wxd where gl_djh=?", { f.number });

    prompt.clear();
    EXPECT_FALSE(lines.saveService(f.number, 0, "换风扇", 10, ""));
    EXPECT_EQ(prompt.last(), kav::wxgl_texts::notOpen);
    prompt.answers = { kav::ScriptedPrompt::Answer::Yes };
    EXPECT_FALSE(kav::RepairOrders(s(), prompt).deleteLine(line));
    EXPECT_EQ(prompt.last(), kav::wxgl_texts::notOpen);
    const kav::RepairState st { kav::wxgl_texts::stateDone, kav::wxgl_texts::pickupOpen, kav::wxgl_texts::settled, "",
        QDateTime::currentDateTime() };
    EXPECT_EQ(kav::RepairOrders(s(), prompt).saveState(f.number, st, false, QDateTime::currentDateTime()),
        kav::RepairOrders::Outcome::Stale);
    f.wxfy = 99;
    EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Gone);
    EXPECT_EQ(fields("select wx_hjfy,wx_gsje,wx_zt from qmv_wxd where gl_djh=?", { f.number }), before);
    EXPECT_EQ(text("select count(*) from qmv_wxsp where gl_djh=?", { f.number }), "1");

    db().exec("delete from qmv_wxd where gl_djh=?", { f.number });
    EXPECT_EQ(kav::RepairOrders(s(), prompt).saveState(f.number, st, false, QDateTime::currentDateTime()),
        kav::RepairOrders::Outcome::Stale);
    EXPECT_EQ(prompt.last(), kav::wxgl_texts::gone);
}

} // namespace
