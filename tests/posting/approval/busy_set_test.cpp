// Another PC holds the account set's write lock longer than this one waits
// for it (an approval, a backup, a restore): the action is refused in the
// operator's words, not in the engine's with its statement, and nothing of
// it is written; tried again once the lock is free, it goes through. Run on
// both engines.
#include "approval_fixture.h"

#include "core/db/db_faults.h"
#include "core/exception_text.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/unapprove.h"

#include <functional>

using namespace kav;

namespace kavtest {
namespace {

class BusySetTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        // The other PC waits a fifth of a second for the lock.
        const DbTimeouts saved = dbTimeouts();
        DbTimeouts t = saved;
        t.lockMilliseconds = 200;
        setDbTimeouts(t);
        other = std::make_unique<Session>(prog.dir());
        other->dm().connectDb(prog.accountSetName());
        setDbTimeouts(saved);
        useTestSettings(*other);
    }

    std::unique_ptr<Session> other;
};

TEST_F(BusySetTest, AnActionThatWaitsOutTheLockIsRefusedInChinese)
{
    const QString pending = purchase("CJ", "2025-03-01 09:00", { { "A", 2, 1 } }, 0);
    const QString posted = purchase("CJ", "2025-03-01 10:00", { { "A", 3, 1 } }, 0);
    ASSERT_EQ(checkCgjh(s(), prompt, posted), ApproveResult::Posted);
    const Snapshot before = snapshot();
    const struct {
        const char* name;
        std::function<void()> run;
    } actions[] = {
        { "approval", [&] { checkCgjh(*other, prompt, pending); } },
        { "un-approval", [&] { unCheckByNumber(*other, prompt, posted); } },
    };
    {
        // This PC holds the write lock throughout.
        Transaction held(db());
        for (const auto& a : actions) {
            SCOPED_TRACE(a.name);
            try {
                a.run();
                ADD_FAILURE() << "went through";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), kAccountSetBusy);
                EXPECT_TRUE(e.isBusy());
                const ExceptionOutcome out = describeException(e.message());
                EXPECT_EQ(out.text, kAccountSetBusy);
                EXPECT_FALSE(out.quit);
            }
        }
        held.commit();
    }
    EXPECT_EQ(difference(before, snapshot()), "");
    // The lock free, the same actions go through.
    EXPECT_EQ(checkCgjh(*other, prompt, pending), ApproveResult::Posted);
    EXPECT_EQ(unCheckByNumber(*other, prompt, posted), UnapproveResult::Done);
}

} // namespace
} // namespace kavtest
