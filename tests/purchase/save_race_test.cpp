// A save whose draft changes under it while it waits: another PC restores a
// backup while the operator answers the save question, or another copy holds
// the write lock while it replaces the lines and the save waits for the lock.
// Once it holds the lock the save stores the lines it is about (those the
// window showed) or nothing: it never writes a document without lines or with
// other lines, nor says one was saved, and it never takes the lines of a
// saved document for its draft. Run on both engines.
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
    // Another PC restores `copy`; true when it was restored.
    bool restoreElsewhere(const QString& copy)
    {
        auto other = otherCopy(prog.dir(), s());
        ScriptedPrompt quiet;
        BackupRestore r(*other, quiet);
        return r.restore(copy);
    }
    // No documents, drafts, log rows or postings.
    void startAfresh()
    {
        for (const char* table : { "qmv_jhd", "qmv_jhsp", "qmv_log", "qmv_kcsp", "qmv_goodslist" })
            db().exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }
    // A new draft of A 1 and B 2, and with `third` A 3; returns its number.
    QString draftOfAB(bool third)
    {
        QString n = service().newNumber(today);
        n = addLine(n, QStringLiteral("A"), 1, 12);
        n = addLine(n, QStringLiteral("B"), 2, 5);
        return third ? addLine(n, QStringLiteral("A"), 3, 12) : n;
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
    const QString n = draftOfAB(true);
    ASSERT_EQ(service().draftLineCount(n), 3);

    InterruptingPrompt p;
    bool restored = false;
    // Another PC restores the empty backup while the operator reads the question.
    p.meanwhile = [&] { restored = restoreElsewhere(copy); };
    const auto r = service().save(p, input(n, 34));
    ASSERT_TRUE(restored);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(p.last(), kLinesGone);
    EXPECT_EQ(text("select count(*) from qmv_jhd"), "0");
    EXPECT_EQ(text("select count(*) from qmv_jhsp"), "0");
    EXPECT_EQ(logs(), "0");
}

// Lines another copy changed while it held the write lock the save waited for.
// The save stores the lines it was about or nothing.
TEST_F(SaveRaceTest, SaveWaitingForTheLockDecidesOnTheLinesAsTheLockLeavesThem)
{
    struct Case {
        const char* name;
        const char* change; // run by the other copy under its lock; ? is the draft's number
        bool saved;
        const char* lines; // left in the line table
    };
    const Case cases[] = {
        // The data were replaced: no draft lines are left.
        { "lines gone", "delete from qmv_jhsp where gl_djh=?", false, "0" },
        { "one line gone", "delete from qmv_jhsp where gl_djh=? and g_sn='B'", false, "2" },
        { "a quantity changed", "update qmv_jhsp set jh_sl=5,jh_je=25,jh_zje=25 where gl_djh=? and g_sn='B'", false,
            "3" },
        // The other copy wrote elsewhere: the draft is saved as it was.
        { "elsewhere", "update qmv_jhd set j_status=0 where gl_djh=?", true, "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        const QString n = draftOfAB(true);

        InterruptingPrompt p;
        const QString sql = QString::fromUtf8(c.change);
        p.meanwhile = [&] { holdLockWhile([&](Db& d) { d.exec(sql, { n }); }); };
        const auto r = service().save(p, input(n, 0, 1));
        worker_.join();
        EXPECT_EQ(r.saved, c.saved) << p.last().toStdString();
        EXPECT_EQ(r.linesChanged, !c.saved);
        EXPECT_EQ(text("select count(*) from qmv_jhd"), c.saved ? "1" : "0");
        EXPECT_EQ(text("select count(*) from qmv_jhsp"), c.lines);
        EXPECT_EQ(logs(), c.saved ? "1" : "0");
        if (c.saved) {
            EXPECT_EQ(text("select log_note from qmv_log where log_note like '增加未审核进货单%'"),
                QStringLiteral("增加未审核进货单%1，共3种商品").arg(r.djh));
        } else {
            EXPECT_EQ(p.last(), kLinesGone);
        }
    }
}

// The backup holds an older state of the draft; another PC restores it after
// the window read the lines, or while the operator answers the save question.
// What the operator saw is gone: nothing is saved, and the older lines stay a
// draft.
TEST_F(SaveRaceTest, ARestoredOlderStateOfTheDraftIsNeverSavedAsTheDocumentShown)
{
    const struct {
        const char* name;
        bool whileAsked; // else after the window read the lines, before the save
    } cases[] = { { "while asked", true }, { "before the save", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        QString n = draftOfAB(false);
        const QString copy = backupNow();
        ASSERT_FALSE(copy.isEmpty());
        // Later: one more line, and the quantity of B raised.
        n = addLine(n, QStringLiteral("A"), 3, 12);
        db().exec("update qmv_jhsp set jh_sl=4,jh_je=20,jh_zje=20 where gl_djh=? and g_sn='B'", { n });
        DocHeaderInput in = input(n, 0, 1);
        in.linesSeen = service().draftStamp(n);
        bool restored = false;
        auto restore = [&] { restored = restoreElsewhere(copy); };
        InterruptingPrompt p;
        if (c.whileAsked)
            p.meanwhile = restore;
        else
            restore();
        const auto r = service().save(p, in);
        ASSERT_TRUE(restored);
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.linesChanged);
        EXPECT_EQ(p.last(), kLinesGone);
        EXPECT_EQ(text("select count(*) from qmv_jhd"), "0");
        EXPECT_EQ(row("select count(*),sum(jh_sl) from qmv_jhsp where gl_djh=?", { n }), "2/3");
        EXPECT_EQ(logs(), "0");
    }
}

// The operator's lines under the draft's number belong to a document this
// operator saved: one a restore brought back (the operator had deleted it,
// and the draft took its number again), or this very draft saved by another
// copy of the operator. They are never moved off as the draft: the saved
// document keeps its lines, and its goods enter stock once.
TEST_F(SaveRaceTest, LinesOfADocumentSavedUnderTheDraftsNumberStayWithIt)
{
    const struct {
        const char* name;
        bool restore; // else another copy of the operator saves the draft
    } cases[] = { { "restored document", true }, { "saved by another copy", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        InterruptingPrompt p;
        QString n = service().newNumber(today);
        QString doc, copy;
        if (c.restore) {
            doc = save(input(addLine(n, QStringLiteral("A"), 2, 12), 0, 1));
            ASSERT_EQ(service().approveSelected(prompt.yes(), doc), ApproveResult::Posted);
            copy = backupNow();
            ASSERT_FALSE(copy.isEmpty());
            prompt.answers.push_back(Prompt::Answer::Yes);
            ASSERT_EQ(service().unapprove(prompt, doc), UnapproveResult::Done);
            ASSERT_TRUE(service().deletePending(prompt.yes(), doc));
            n = service().newNumber(today);
            ASSERT_EQ(n, doc);
            n = addLine(n, QStringLiteral("B"), 5, 5);
            p.meanwhile = [&] { ASSERT_TRUE(restoreElsewhere(copy)); };
        } else {
            n = addLine(n, QStringLiteral("A"), 2, 12);
            doc = n;
            p.meanwhile = [&] {
                auto other = otherCopy(prog.dir(), s());
                DocumentService there(*other, purchaseReceiptKind());
                ScriptedPrompt yes;
                yes.answers.push_back(Prompt::Answer::Yes);
                ASSERT_TRUE(there.save(yes, input(n, 0, 1)).saved);
                ASSERT_EQ(there.approveSelected(yes.yes(), n), ApproveResult::Posted);
            };
        }
        const auto r = service().save(p, input(n, 0, 1));
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(p.last(), kLinesGone);
        EXPECT_EQ(text("select count(*) from qmv_jhd"), "1");
        EXPECT_EQ(row("select gl_djh,j_status from qmv_jhd"), doc + QStringLiteral("/1"));
        EXPECT_EQ(row("select gl_djh,g_sn,jh_sl from qmv_jhsp"), doc + QStringLiteral("/A/2"));
        EXPECT_EQ(text("select count(*) from qmv_jhsp"), "1");
        EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "2");
    }
}

} // namespace
} // namespace kavtest
