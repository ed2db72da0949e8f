// A backup of an earlier build restored while another PC waits to write:
// the set has every table and column of this build before that PC's write
// gets the write lock, and the operator is told only that the restore is
// done. On either engine.
#include "system_tools_fixture.h"

#include "core/db/db_copy.h"
#include "core/db/db_faults.h"
#include "core/db/server_copy.h"
#include "core/schema/schema_ops.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"
#include "test_server.h"

#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>

namespace kavtest {

namespace {

// Another PC that wants to write into the set from the moment the restore
// holds its write lock (its safety copy is written then): it waits for the
// lock as every writing action does, tries again while it is refused as busy,
// and once it has the lock keeps it until the restore has ended. It notes
// whether the set it got had the column the earlier build lacked.
class WaitingWriter {
public:
    explicit WaitingWriter(QString location) : location_(std::move(location))
    {
        kav::setCopyWrittenHook([this](const QString&) {
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
        });
    }
    ~WaitingWriter()
    {
        kav::setCopyWrittenHook({});
        restoreEnded();
    }
    WaitingWriter(const WaitingWriter&) = delete;
    WaitingWriter& operator=(const WaitingWriter&) = delete;

    void restoreEnded()
    {
        ended_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    bool started() const { return started_; }
    bool wrote() const { return wrote_; }
    // What the column's probe answered once the lock was had.
    QString sawColumn() const
    {
        std::lock_guard<std::mutex> g(m_);
        return sawColumn_;
    }
    QString error() const
    {
        std::lock_guard<std::mutex> g(m_);
        return error_;
    }

private:
    void run()
    {
        started_ = true;
        try {
            kav::Db other;
            for (;;) {
                try {
                    if (!other.isOpen())
                        other.open(location_);
                    kav::Transaction t(other);
                    QString saw;
                    try {
                        saw = other.value(QStringLiteral("select count(c_note) from qmv_company"));
                    } catch (const kav::DbError& e) {
                        if (!e.isMissingObject())
                            throw;
                        saw = QStringLiteral("no column c_note");
                    }
                    other.exec(QStringLiteral("insert into qmv_log (log_note) values ('other pc')"));
                    {
                        std::lock_guard<std::mutex> g(m_);
                        sawColumn_ = saw;
                    }
                    while (!ended_)
                        QThread::msleep(10);
                    t.commit();
                    wrote_ = true;
                    return;
                } catch (const kav::DbError& e) {
                    // Refused as busy while the restore holds the lock (or
                    // met the set just restored): tried again.
                    if (!e.isBusy() || ended_)
                        throw;
                }
            }
        } catch (const kav::DbError& e) {
            std::lock_guard<std::mutex> g(m_);
            error_ = e.message();
        }
    }

    QString location_;
    std::thread thread_;
    std::atomic<bool> ended_ { false };
    std::atomic<bool> started_ { false };
    std::atomic<bool> wrote_ { false };
    mutable std::mutex m_;
    QString sawColumn_;
    QString error_;
};

} // namespace

class EarlierBuildRestore : public SystemToolsTest {
protected:
    void TearDown() override
    {
        kav::setDbTimeouts(saved_);
        SystemToolsTest::TearDown();
    }
    const kav::DbTimeouts saved_ = kav::dbTimeouts();
};

// The backup lacks qmv_company.c_note, as one of an earlier build does. The
// program waits for the write lock a short second here, so that an upgrade
// made after the restore had let the lock go would be refused as busy while
// the other PC held it.
TEST_F(EarlierBuildRestore, TheSetIsUpgradedBeforeAnotherPcWaitingToWriteGetsTheLock)
{
    const QString bk = folder("bk");
    const QString archive = QDir(bk).filePath(QStringLiteral("earlier.DAT"));
    if (onServer()) {
        const QString scratch = newServerAccountSet();
        {
            kav::Db older;
            older.open(scratch);
            older.exec(QStringLiteral("alter table qmv_company drop column c_note"));
        }
        kav::dumpServerDatabase(scratch, archive);
        dropServerDatabase(scratch);
    } else {
        ASSERT_TRUE(kav::BackupService(session(), &prompt).copyOpenDatabase(archive)) << prompt.last().toStdString();
        kav::Db older;
        older.open(archive);
        older.exec(QStringLiteral("alter table qmv_company drop column c_note"));
    }
    kav::DbTimeouts shorter = saved_;
    shorter.lockMilliseconds = 1000;
    kav::setDbTimeouts(shorter);
    const QString live = onServer() ? set.accountSetName() : dataFile(QStringLiteral("qmv.mdb"));

    prompt.clear();
    kav::BackupRestore window(session(), prompt);
    bool restored = false;
    {
        WaitingWriter other(live);
        restored = window.restore(archive);
        other.restoreEnded();
        EXPECT_TRUE(other.started());
        EXPECT_EQ(other.error(), "");
        EXPECT_TRUE(other.wrote());
        // The other PC's write met the set upgraded.
        EXPECT_EQ(other.sawColumn(), "0");
    }
    ASSERT_TRUE(restored) << prompt.texts().join("|").toStdString();
    // Told that the restore is done, and nothing else.
    EXPECT_EQ(prompt.texts(), QStringList { kav::restoreDoneText(window.safetyCopy(), false) });
    EXPECT_EQ(db().value(QStringLiteral("select count(c_note) from qmv_company")), "0");
    EXPECT_NO_THROW(kav::refuseDamagedTables(session().dm()));
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from qmv_log where log_note='other pc'")), "1");
}

} // namespace kavtest
