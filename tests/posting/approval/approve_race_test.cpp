// One copy of the program un-approves a document while another approves it,
// both having read it as approved before a third connection lets go of the
// write lock: the un-approval goes first, then the approval decides on what
// it reads under the lock. The document ends approved and posted once, with
// its header; before the mend the approval deleted the header the
// un-approval had just made pending. Run on both engines.
//
// The order is made certain, not hoped for: on a server, waiters for the
// write lock are granted it in the order they asked; on the embedded engine
// the approving copy's busy handler waits for a gate file that appears only
// once the un-approving copy has finished.
#include "approval_fixture.h"
#include "child_process.h"

#include "core/db/db_faults.h"
#include "posting/approval/approve_trade.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/approval/unapprove.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <optional>

using namespace kav;

namespace kavtest {
namespace {

// The embedded engine's busy handler of a racing copy: says "waiting" the
// first time it waits for the write lock, then keeps trying (for up to two
// minutes), but not before its gate file exists when it has one.
struct Gate {
    QString file;
    bool announced = false;
    QDeadlineTimer deadline { 120000 };
};

int gatedBusy(void* p, int)
{
    auto* g = static_cast<Gate*>(p);
    if (!g->announced) {
        g->announced = true;
        std::fputs("waiting\n", stdout);
        std::fflush(stdout);
    }
    if (g->deadline.hasExpired())
        return 0;
    QThread::msleep(5);
    return 1;
}

int gatedBusyWithFile(void* p, int count)
{
    auto* g = static_cast<Gate*>(p);
    while (!QFileInfo::exists(g->file) && !g->deadline.hasExpired()) {
        gatedBusy(p, count);
        QThread::msleep(20);
    }
    return gatedBusy(p, count);
}

ApproveResult approveKind(Session& s, Prompt& p, const QString& kind, const QString& djh)
{
    if (kind == QLatin1String("CJ"))
        return checkCgjh(s, p, djh);
    if (kind == QLatin1String("CT"))
        return checkCgth(s, p, djh);
    if (kind == QLatin1String("XS"))
        return checkSpxs(s, p, djh);
    return checkXsth(s, p, djh);
}

// args: program folder, account set, kind, number, "approve" or
// "unapprove", gate file (embedded engine; may be empty).
int raceAct(const QStringList& args)
{
    DbTimeouts t = dbTimeouts();
    t.lockMilliseconds = 120000; // the test decides when the lock comes free
    setDbTimeouts(t);
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    ApprovalTest::useTestSettings(s);
    Gate gate;
    gate.file = args.value(5);
    if (!s.db().isServer())
        sqlite3_busy_handler(s.db().handle(), gate.file.isEmpty() ? gatedBusy : gatedBusyWithFile, &gate);
    ScriptedPrompt prompt;
    QTextStream out(stdout);
    try {
        if (args.value(4) == QLatin1String("approve")) {
            const ApproveResult r = approveKind(s, prompt, args.value(2), args.value(3));
            out << "result "
                << (r == ApproveResult::Posted                   ? "posted"
                           : r == ApproveResult::AlreadyApproved ? "already approved"
                                                                 : "other")
                << Qt::endl;
        } else {
            const UnapproveResult r = unCheckByNumber(s, prompt, args.value(3));
            out << "result " << (r == UnapproveResult::Done ? "done" : "other") << Qt::endl;
        }
    } catch (const DbError& e) {
        out << "result error " << e.message().simplified() << Qt::endl;
    }
    return 0;
}

const bool registered = registerChild(QStringLiteral("race-act"), raceAct);

class ApproveRace : public ApprovalTest {
protected:
    // Waiters for the write lock on the server, in this account set.
    int serverWaiters()
    {
        return text("select count(*) from pg_locks where locktype='advisory' and objid=7351 and not granted "
                    "and database=(select oid from pg_database where datname=current_database())")
            .toInt();
    }
    // Until `child` waits for the write lock (the `waiters`-th to wait).
    bool waitsForLock(QProcess& child, int waiters, QStringList& seen)
    {
        if (!db().isServer())
            return waitForLine(child, QStringLiteral("waiting"), 60000, &seen);
        QDeadlineTimer deadline(60000);
        while (serverWaiters() < waiters) {
            if (deadline.hasExpired() || child.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
    static QString resultOf(const QStringList& lines)
    {
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String("result ")))
                return l.mid(7);
        return QStringLiteral("(no result: %1)").arg(lines.join(QLatin1String(" / ")));
    }
};

TEST_F(ApproveRace, UnapprovalAndApprovalWaitingForTheLockLeaveTheDocumentPostedOnce)
{
    ASSERT_TRUE(registered);
    const QString set = db().isServer() ? db().path() : QStringLiteral("qmv.mdb");
    stockIn(QStringLiteral("A"), 50, 3);
    const char* const kinds[] = { "CJ", "CT", "XS", "XT" };
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        const QString k = QString::fromLatin1(kind);
        const QString n = tradeDoc(k, QStringLiteral("2025-03-01 09:00"), { { QStringLiteral("A"), 4, 2 } }, 0);
        ASSERT_EQ(approveKind(s(), prompt, k, n), ApproveResult::Posted);
        const double stockAfter = stock(QStringLiteral("A"));
        const QString header = trade::tradeKind(k).header;
        const QString status = trade::tradeKind(k).status();

        // The third connection holds the write lock while both copies act.
        Db holder;
        holder.open(db().path());
        std::optional<Transaction> hold(std::in_place, holder);

        QStringList seenA, seenB;
        const QString gate = prog.path(QStringLiteral("gate-") + k);
        auto a = startChild(QStringLiteral("race-act"), { prog.dir(), set, k, n, QStringLiteral("unapprove"), {} });
        ASSERT_TRUE(waitsForLock(*a, 1, seenA)) << seenA.join(QLatin1Char('/')).toStdString();
        auto b = startChild(QStringLiteral("race-act"),
            { prog.dir(), set, k, n, QStringLiteral("approve"), db().isServer() ? QString() : gate });
        ASSERT_TRUE(waitsForLock(*b, 2, seenB)) << seenB.join(QLatin1Char('/')).toStdString();
        // Both read the document as approved; now the lock comes free.
        hold.reset();
        holder.close();
        seenA << finishChild(*a, 120000);
        QFile(gate).open(QIODevice::WriteOnly); // the approving copy may go on (embedded engine)
        seenB << finishChild(*b, 120000);

        EXPECT_EQ(resultOf(seenA), QStringLiteral("done"));
        EXPECT_EQ(resultOf(seenB), QStringLiteral("posted"));
        EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(header), { n }), "1");
        EXPECT_EQ(text(QStringLiteral("select %1 from %2 where gl_djh=?").arg(status, header), { n }), "1");
        EXPECT_EQ(
            text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(trade::tradeKind(k).lines), { n }), "1");
        EXPECT_EQ(text(QStringLiteral("select count(*) from qmv_goodslist where gl_djh=?"), { n }), "1");
        EXPECT_EQ(text(QStringLiteral("select count(*) from qmv_ysyfk where gl_djh=?"), { n }), "1");
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), stockAfter);
    }
}

} // namespace
} // namespace kavtest
