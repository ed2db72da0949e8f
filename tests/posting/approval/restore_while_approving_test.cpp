// A restore while another copy of the program approves documents on the same
// account set: the other copy stays on the live file, waits for the restore
// or is refused and says so, and nothing it reported as done is lost.
#include "approval_fixture.h"
#include "child_process.h"
#include "test_server.h"

#include "core/db/db.h"
#include "core/exception_text.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"
#include "posting/approval/approve_trade.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

using namespace kav;

namespace kavtest {
namespace {

// The other copy: approves the first pending purchase receipt, again and
// again, until the file `stop` appears; one line per approval on stdout.
// Until the file `restored` appears it approves no more than `kBeforeRestore`
// receipts, so that a slow restore still leaves receipts to approve after it.
constexpr int kBeforeRestore = 60;
int approveUntilStopped(const QStringList& args)
{
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    ApprovalTest::useTestSettings(s);
    ScriptedPrompt prompt;
    QTextStream out(stdout);
    const QString stop = QDir(args.value(0)).filePath(QStringLiteral("stop"));
    const QString restored = QDir(args.value(0)).filePath(QStringLiteral("restored"));
    QDeadlineTimer deadline(120000);
    int done = 0;
    while (!QFileInfo::exists(stop) && !deadline.hasExpired()) {
        if (done >= kBeforeRestore && !QFileInfo::exists(restored)) {
            QThread::msleep(5);
            continue;
        }
        QString djh;
        try {
            djh = s.db().value(QStringLiteral("select gl_djh from qmv_jhd where j_status=0 order by gl_djh limit 1"));
            if (!djh.isEmpty()) {
                const ApproveResult r = checkCgjh(s, prompt, djh);
                done += r == ApproveResult::Posted ? 1 : 0;
                out << (r == ApproveResult::Posted ? "done " : "skipped ") << djh << Qt::endl;
            }
        } catch (const DbError& e) {
            out << "refused " << djh << ' ' << describeException(e.message()).text.simplified() << Qt::endl;
        }
        QThread::msleep(5);
    }
    out << "end" << Qt::endl;
    return 0;
}

const bool registered = registerChild(QStringLiteral("approver"), approveUntilStopped);

class RestoreWhileApproving : public ApprovalTest {
protected:
    QString approvedIn(Db& d, const QString& djh)
    {
        return d.value(QStringLiteral("select j_status from qmv_jhd where gl_djh=?"), { djh });
    }
    // The stock of every goods item and warehouse is what its ledger adds up
    // to, and every approved receipt is in the ledger once.
    void expectConsistent(Db& d, const char* which)
    {
        SCOPED_TRACE(which);
        EXPECT_EQ(d.value("select count(*) from qmv_jhd where j_status=1"),
            d.value("select count(distinct gl_djh) from qmv_goodslist where gl_flag='cj'"));
        EXPECT_EQ(d.value("select count(*) from qmv_kcsp k where abs(k.kc_sl - (select coalesce(sum(gl_sl),0) "
                          "from qmv_goodslist l where l.g_sn=k.g_sn and l.ck_sn=k.ck_sn)) > 0.0001"),
            "0");
        EXPECT_EQ(d.value("select count(*) from qmv_goods g where abs(g.g_kc - (select coalesce(sum(gl_sl),0) "
                          "from qmv_goodslist l where l.g_sn=g.g_sn)) > 0.0001"),
            "0");
    }
};

TEST_F(RestoreWhileApproving, NothingTheOtherCopyReportsDoneIsLost)
{
    s().login.zt_name = QStringLiteral("帐套一");
    s().login.zt_dbname = prog.accountSetName();
    QStringList docs;
    for (int i = 0; i < 120; ++i)
        docs << purchase("CJ", "2025-03-01 09:00", { { "A", 2, 1 } }, 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(checkCgjh(s(), prompt, docs[i]), ApproveResult::Posted);
    BackupOptions o;
    o.path = prog.path("bk");
    QDir().mkpath(o.path);
    BackupRestore backup(s(), prompt);
    const QString copy = backup.backup(o).written;
    ASSERT_FALSE(copy.isEmpty());

    auto other = startChild(QStringLiteral("approver"), { prog.dir(), prog.accountSetName() });
    ASSERT_TRUE(other->waitForStarted());
    QStringList lines;
    auto read = [&] {
        while (other->canReadLine())
            lines << QString::fromUtf8(other->readLine()).trimmed();
    };
    auto approved = [&] { return text("select count(*) from qmv_jhd where j_status=1").toInt(); };
    QDeadlineTimer deadline(120000);
    // The other copy is well into its work when the restore comes.
    while (approved() < 25 && !deadline.hasExpired()) {
        other->waitForReadyRead(100);
        read();
    }
    ASSERT_GE(approved(), 25);

    // The other copy may hold the write lock longer than a restore waits for
    // it (a loaded machine): the restore is refused as busy, replaces
    // nothing, and the operator tries again.
    for (;;) {
        const int before = approved();
        if (backup.restore(copy))
            break;
        ASSERT_EQ(prompt.last(), kRestoreBusy);
        ASSERT_GE(approved(), before); // not the backup's 10
        ASSERT_FALSE(deadline.hasExpired());
        other->waitForReadyRead(100);
        read();
    }
    {
        QFile restored(prog.path("restored"));
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
    }
    const QString safety = backup.safetyCopy();
    EXPECT_EQ(prompt.last(), restoreDoneText(safety));
    EXPECT_TRUE(QFileInfo(safety).isFile());
    EXPECT_TRUE(safety.startsWith(o.path)) << safety.toStdString();

    // The other copy goes on, on the restored data, past what the safety
    // copy holds (the documents it approved before the restore are pending
    // again and come first).
    Db safe;
    safe.open(readableBackup(safety));
    const int inSafetyCopy = safe.value("select count(*) from qmv_jhd where j_status=1").toInt();
    while (approved() <= inSafetyCopy + 2 && !deadline.hasExpired()) {
        other->waitForReadyRead(100);
        read();
    }
    QFile stop(prog.path("stop"));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    ASSERT_TRUE(other->waitForFinished(60000));
    read();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "end");

    int lost = 0;
    int afterRestore = 0;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts[0] == "done") {
            const bool inFile = approvedIn(db(), parts[1]) == "1";
            const bool inSafety = approvedIn(safe, parts[1]) == "1";
            lost += inFile || inSafety ? 0 : 1;
            afterRestore += inFile && !inSafety ? 1 : 0;
        } else if (parts[0] == "refused") {
            // Refused while the restore held the set: it says so.
            EXPECT_TRUE(isBusyText(line.section(QLatin1Char(' '), 2))) << line.toStdString();
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(afterRestore, 0);
    // Everything approved before the restore is in the safety copy.
    EXPECT_GE(safe.value("select count(*) from qmv_jhd where j_status=1").toInt(), 25);
    expectConsistent(db(), "restored set with the later approvals");
    expectConsistent(safe, "safety copy");
}

} // namespace
} // namespace kavtest
