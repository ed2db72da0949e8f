// Two copies of the program, each its own process with its own connection,
// approve one pending purchase receipt at the same moment: it is posted once
// and the other copy is told it is already approved, or, when it waited for
// the first one's write lock longer than a copy waits (a loaded machine), is
// told the set is busy and writes nothing. Run on both engines.
#include "approval_fixture.h"
#include "child_process.h"

#include "core/db/db_faults.h"
#include "posting/approval/approve_trade.h"

#include <QTextStream>

using namespace kav;

namespace kavtest {
namespace {

// args: program folder, account set, document number, go file.
int approveAtOnce(const QStringList& args)
{
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    ApprovalTest::useTestSettings(s);
    ScriptedPrompt prompt;
    if (!readyAndWait(args.value(3)))
        return 3;
    QTextStream out(stdout);
    try {
        const ApproveResult r = checkCgjh(s, prompt, args.value(2));
        out << (r == ApproveResult::Posted            ? "posted"
                : r == ApproveResult::AlreadyApproved ? "already approved"
                                                      : "other")
            << Qt::endl;
    } catch (const DbError& e) {
        out << "error " << e.message().simplified() << Qt::endl;
    }
    return 0;
}

const bool registered = registerChild(QStringLiteral("approve-at-once"), approveAtOnce);

class TwoCopies : public ApprovalTest { };

TEST_F(TwoCopies, ApproveOnePendingReceiptAtTheSameMoment)
{
    ASSERT_TRUE(registered);
    const QString set = db().isServer() ? db().path() : QStringLiteral("qmv.mdb");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 4, 3 }, { "B", 2, 5 } }, 0);
        const QString go = prog.path(QStringLiteral("go%1").arg(round));
        const QStringList args { prog.dir(), set, n, go };
        const QStringList results = runAtOnce(QStringLiteral("approve-at-once"), { args, args }, go);
        EXPECT_EQ(results.count("posted"), 1) << results.join(" / ").toStdString();
        EXPECT_TRUE(results.contains("already approved") || results.contains("error " + kAccountSetBusy))
            << results.join(" / ").toStdString();
        EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { n }), "1");
        EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "2");
    }
    EXPECT_EQ(stock("A"), 9);
    EXPECT_EQ(stock("B"), 15);
}

} // namespace
} // namespace kavtest
