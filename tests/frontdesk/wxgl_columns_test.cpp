// The columns the repair order's own writes leave out stay unwritten (NULL),
// as the rows a later step fills in.
#include "approval_fixture.h"

#include "frontdesk/wxgl_editor.h"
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
    phrases.rename(id, "张师傅");
    EXPECT_EQ(text("select cs_name from qmv_wxcs where id=?", { id }), "张师傅");
}

} // namespace
