// The repair order editor on one PC while another adds a part line to the
// order: the note saved here keeps the fees of every line, and the pickup
// settles them all.
#include "approval_fixture.h"
#include "interrupting_prompt.h"

#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_lines.h"
#include "frontdesk/wxgl_orders.h"

#include <gtest/gtest.h>

namespace kavtest {
namespace {

using namespace kav;
namespace texts = wxgl_texts;
using Outcome = RepairOrders::Outcome;

class RepairEditorFeesTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 10, 12);
    }

    // An open order of the default customer in W1 with the repair fee `fee`.
    QString order(double fee)
    {
        RepairOrderEditor editor(s(), prompt);
        RepairOrderFields f = editor.newOrder();
        f.spmc = QStringLiteral("笔记本电脑");
        f.warehouse = W1;
        f.clerk = QStringLiteral("100001");
        f.account = QStringLiteral("现金");
        f.wxfy = fee;
        RepairOrderEditor::recomputeTotal(f);
        EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
        return f.number;
    }
};

// The editor's 修改 writes only what the operator changed, and takes the
// fees from the order's lines as they are when it saves. Another PC added a
// part line (fees 405 -> 3,404) while the editor was open: the note saved
// here used to write the fees 405 back, and the pickup then sold 2,999 of
// parts against a total of 405.
TEST_F(RepairEditorFeesTest, TheEditorWritesWhatItChangedOverFeesChangedMeanwhile)
{
    const QString n = order(405);
    RepairOrderEditor editor(s(), prompt);
    RepairOrderFields f = editor.load(n);
    ASSERT_NE(f.id, 0);

    auto other = otherCopy(prog.dir(), s());
    ScriptedPrompt theirs;
    RepairLines lines(*other, theirs);
    lines.stage({ QStringLiteral("A"), 2999, 1, 1, QString() }, W1);
    ASSERT_TRUE(lines.confirm(n));
    ASSERT_EQ(fields("select wx_pjfy,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { n }), "2999|3404|3404");

    f.note = QStringLiteral("客户要求加急");
    ASSERT_EQ(editor.save(f), RepairOrderEditor::Result::Saved) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(fields("select wx_note,wx_wxfy,wx_pjfy,wx_gsje,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { n }),
        "客户要求加急|405|2999|0|3404|3404");

    // The pickup settles the whole total: the parts sale and the service.
    const QDateTime now = QDateTime::currentDateTime();
    const RepairState picked { texts::stateDone, texts::pickupDone, texts::settled, now.date().toString("yyyy-MM-dd"),
        now };
    ASSERT_EQ(RepairOrders(s(), prompt).saveState(n, picked, true), Outcome::PickedUp);
    const QString sale = text("select wx_bcxx from qmv_wxd where gl_djh=?", { n });
    EXPECT_EQ(fields("select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { sale }), "2999|2999");
    EXPECT_EQ(fields("select k_yfje,k_sfje from qmv_ysyfk where gl_djh=?", { n }), "405|405");
    EXPECT_DOUBLE_EQ(num("select kh_lwje from qmv_khxx where kh_sn='100001'"), 0);
}

} // namespace
} // namespace kavtest
