// 取消审核 in the stock ledger detail takes back the approval whose ledger
// row the operator chose, never a newer document that took its number on
// another PC meanwhile.
#include "write_paths_walk.h"
#include "interrupting_prompt.h"

#include "posting/approval/unapprove.h"
#include "posting/kinds/doc_state.h"
#include "posting/kinds/posting_kind.h"
#include "reports/forms/qmvmx.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace kavtest {

using namespace writepaths;

class LedgerUnapproveTest : public WalkTest {
protected:
    // The ledger rows of goods A, listed; the row of `number` chosen.
    bool listA(kav::TF_Qmvmx& mx, const QString& number)
    {
        mx.tkey->setFocus();
        QTest::keyClicks(mx.tkey, QStringLiteral("A"));
        for (QCheckBox* c : mx.findChildren<QCheckBox*>())
            if (c->text() == QStringLiteral("精确查询") && !c->isChecked())
                c->click();
        mx.btnSearch1Click();
        QApplication::processEvents();
        return mx.grid->locate(QStringLiteral("gl_djh"), number);
    }
    int approved(const QString& number)
    {
        const kav::PostingKind& k = kav::postingKind(QStringLiteral("CJ"));
        return db().value(QStringLiteral("select count(*) from %1 where gl_djh=? and %2=1").arg(k.headerTable, k.statusCol),
                       { number })
            .toInt();
    }
};

// The other PC takes the receipt's approval back, deletes it, saves a new
// receipt (which takes the number, the newest of the day) and approves it.
// The stale row's 取消审核 refuses, and the new receipt stays approved; a
// window that lists the new receipt's row takes it back as before.
TEST_F(LedgerUnapproveTest, TakesBackOnlyTheApprovalWhoseRowItShows)
{
    db().exec(QStringLiteral("update qmv_goods set gc_sn=(select gc_sn from qmv_goodsclass order by id limit 1) where g_sn='A'"));
    const kav::PostingKind& k = kav::postingKind(QStringLiteral("CJ"));
    const QString number = makeDoc(*this, QStringLiteral("CJ"));
    approveDoc(*this, QStringLiteral("CJ"), number);
    InterruptingPrompt p;
    p.defaultAnswer = kav::Prompt::Answer::Yes;
    kav::TF_Qmvmx mx(s(), nullptr, &p);
    mx.show();
    ASSERT_TRUE(listA(mx, number));

    {
        auto other = otherCopy(prog.dir(), s());
        kav::ScriptedPrompt quiet;
        ASSERT_EQ(kav::unCheckByNumber(*other, quiet, number), kav::UnapproveResult::Done);
        other->db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k.lineTable), { number });
        other->db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k.headerTable), { number });
    }
    const QString again = newDoc(*this, QStringLiteral("CJ"));
    ASSERT_EQ(again, number);
    approveDoc(*this, QStringLiteral("CJ"), again);
    ASSERT_EQ(approved(number), 1);
    const Snapshot before = snapshot();

    p.log.clear();
    mx.btn_UnChk->click();
    QApplication::processEvents();
    ASSERT_FALSE(p.log.empty());
    EXPECT_EQ(p.log.back().text, kav::kDocNoLongerApproved);
    EXPECT_EQ(approved(number), 1);
    EXPECT_EQ(snapshotDifference(before, snapshot()), QString());

    // The list read again shows the new receipt's row: that one is taken back.
    ASSERT_TRUE(mx.grid->locate(QStringLiteral("gl_djh"), number));
    mx.btn_UnChk->click();
    QApplication::processEvents();
    EXPECT_EQ(approved(number), 0);
    mx.hide();
}

} // namespace kavtest
