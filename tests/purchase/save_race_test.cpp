// A save whose draft changes under it while it waits: another PC restores a
// backup while the operator answers the save question, or another copy holds
// the write lock while it replaces the lines and the save waits for the lock.
// The save decides on the lines as they are once it holds the lock: it never
// writes a document without lines nor says one was saved, and its log counts
// what it wrote. Run on both engines.
#include "receipt_fixture.h"

#include "interrupting_prompt.h"
#include "masterdata/sets/backup_restore.h"
#include "posting/documents/lines_gone.h"

#include <QDir>
#include <QThread>

#include <future>
#include <thread>

using namespace kav;

namespace kavtest {
namespace {

class SaveRaceTest : public ReceiptTest {
protected:
    // A backup of the set as it is now (no documents, no drafts).
    QString backupNow()
    {
        s().login.zt_name = QStringLiteral("帐套一");
        s().login.zt_dbname = prog.accountSetName();
        BackupOptions o;
        o.path = prog.path(QStringLiteral("bk"));
        QDir().mkpath(o.path);
        ScriptedPrompt quiet;
        BackupRestore backup(s(), quiet);
        return backup.backup(o).written;
    }
    // Another copy takes the write lock, runs `change` on its own connection,
    // and keeps the lock a little longer, so that the save, which has counted
    // its lines already, waits for it; answers once the lock is held.
    void holdLockWhile(const std::function<void(Db&)>& change)
    {
        other_ = otherCopy(prog.dir(), s());
        std::promise<void> held;
        std::future<void> isHeld = held.get_future();
        worker_ = std::thread([this, change, held = std::move(held)]() mutable {
            Db& d = other_->db();
            Transaction tx(d);
            change(d);
            held.set_value();
            QThread::msleep(300);
            tx.commit();
        });
        isHeld.wait();
    }
    void TearDown() override
    {
        if (worker_.joinable())
            worker_.join();
    }
    QString logs() { return text("select count(*) from qmv_log where log_note like '增加未审核进货单%'"); }

    std::unique_ptr<Session> other_;
    std::thread worker_;
};

TEST_F(SaveRaceTest, SaveThatWaitedOutARestoreWritesNothing)
{
    const QString copy = backupNow();
    ASSERT_FALSE(copy.isEmpty());
    QString n = service().newNumber(today);
    n = addLine(n, QStringLiteral("A"), 1, 12);
    n = addLine(n, QStringLiteral("B"), 2, 5);
    n = addLine(n, QStringLiteral("A"), 3, 12);
    ASSERT_EQ(service().draftLineCount(n), 3);

    InterruptingPrompt p;
    bool restored = false;
    // Another PC restores the empty backup while the operator reads the question.
    p.meanwhile = [&] {
        auto other = otherCopy(prog.dir(), s());
        ScriptedPrompt quiet;
        BackupRestore r(*other, quiet);
        restored = r.restore(copy);
    };
    const auto r = service().save(p, input(n, 34));
    ASSERT_TRUE(restored);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(p.last(), kLinesGone);
    EXPECT_EQ(text("select count(*) from qmv_jhd"), "0");
    EXPECT_EQ(text("select count(*) from qmv_jhsp"), "0");
    EXPECT_EQ(logs(), "0");
}

// Lines another copy changed while it held the write lock the save waited for.
TEST_F(SaveRaceTest, SaveWaitingForTheLockDecidesOnTheLinesAsTheLockLeavesThem)
{
    struct Case {
        const char* name;
        const char* change; // run by the other copy under its lock; ? is the draft's number
        bool saved;
        const char* lines; // on the saved document
        const char* log; // the save's log rows
    };
    const Case cases[] = {
        // The data were replaced: no draft lines are left.
        { "lines gone", "delete from qmv_jhsp where gl_djh=?", false, "0", "0" },
        // One line went: the document holds two and the log says two.
        { "one line gone", "delete from qmv_jhsp where gl_djh=? and g_sn='B'", true, "2", "1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("delete from qmv_jhd");
        db().exec("delete from qmv_jhsp");
        db().exec("delete from qmv_log");
        QString n = service().newNumber(today);
        n = addLine(n, QStringLiteral("A"), 1, 12);
        n = addLine(n, QStringLiteral("B"), 2, 5);
        n = addLine(n, QStringLiteral("A"), 3, 12);

        InterruptingPrompt p;
        const QString sql = QString::fromUtf8(c.change);
        p.meanwhile = [&] { holdLockWhile([&](Db& d) { d.exec(sql, { n }); }); };
        const auto r = service().save(p, input(n, 0, 1));
        worker_.join();
        EXPECT_EQ(r.saved, c.saved) << p.last().toStdString();
        EXPECT_EQ(text("select count(*) from qmv_jhd"), c.saved ? "1" : "0");
        EXPECT_EQ(text("select count(*) from qmv_jhsp"), c.lines);
        EXPECT_EQ(logs(), c.log);
        if (c.saved) {
            EXPECT_EQ(text("select log_note from qmv_log where log_note like '增加未审核进货单%'"),
                QStringLiteral("增加未审核进货单%1，共2种商品").arg(r.djh));
        } else {
            EXPECT_EQ(p.last(), kLinesGone);
        }
    }
}

} // namespace
} // namespace kavtest
