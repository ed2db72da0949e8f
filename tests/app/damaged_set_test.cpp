// A file that is not a sound account set is refused before anything is
// written into it, at start-up and at the login, and the operator is told
// which file it is. A damage that only the whole check finds (left to the
// background on a large set) stops the writes once it is found.
#include "account_set.h"
#include "set_damage.h"
#include "app/login_logic.h"
#include "core/db/checked_writes.h"
#include "core/db/data_module.h"
#include "core/db/set_check.h"
#include "core/exception_text.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using kavtest::bytesOf;
using kavtest::eightKbOfGarbage;
using kavtest::oneBitFlipped;
using kavtest::oneBitFlippedInATablesSchemaText;
using kavtest::overwrite;

// A goods code of the second set (see secondSet), found in its indexes.
const QString kIndexedCode = QStringLiteral("IX000750");

// One bit of a goods code in a row of an index over the goods codes: every
// page still holds together and the table is whole, but the index no longer
// matches it (a read through the index misses the goods item).
void oneBitFlippedInAnIndex(const QString& path)
{
    const QByteArray b = bytesOf(path);
    const QByteArray key = kIndexedCode.toUtf8();
    for (qint64 at = b.indexOf(key); at >= 0; at = b.indexOf(key, at + 1)) {
        if (b[at / 4096 * 4096] != '\x0a') // a leaf page of an index
            continue;
        const qint64 last = at + key.size() - 1;
        overwrite(path, last, QByteArray(1, char(b[last] ^ 0x01)));
        return;
    }
    FAIL() << "no index row holds the code";
}

// The blank after the first collation of the roles' table becomes a "0":
// "COLLATE NOCASE0null", a collation SQLite does not know, so that its
// integrity check cannot even be compiled. The pages hold together.
void aCollationNameDamagedInTheSchemaText(const QString& path)
{
    oneBitFlippedInATablesSchemaText(path, "qmv_role", "COLLATE NOCASE null", 14, 0x10);
}

void emptied(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
}

void foreignHeader(const QString& path)
{
    // What a zip archive or an office document begins with.
    overwrite(path, 0, QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(92, 'x'));
}

struct Damage {
    const char* name;
    std::function<void(const QString&)> apply;
    kav::SetFault fault;
};

const Damage kDamages[] = {
    { "8 KB of garbage in the middle", eightKbOfGarbage, kav::SetFault::Damaged },
    { "one bit flipped in a table page", oneBitFlipped, kav::SetFault::Damaged },
    { "one bit flipped in an index row", oneBitFlippedInAnIndex, kav::SetFault::Damaged },
    { "a collation name damaged in the schema text", aCollationNameDamagedInTheSchemaText, kav::SetFault::Damaged },
    { "a zero-length file", emptied, kav::SetFault::Empty },
    { "a header that is not SQLite", foreignHeader, kav::SetFault::Foreign },
};

class DamagedSetTest : public ::testing::Test {
protected:
    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;

    // A second account set, registered as 100002, with some pages of data.
    QString secondSet()
    {
        const QString file = acc.path("data/qmv_100002.mdb");
        fillSet(file, 3000);
        kav::Db zt;
        zt.open(acc.path("data/codeinfo.dll"));
        zt.exec("insert into qmv_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) values "
                "('100002','第二帐套',1,0,'qmv_100002.mdb')");
        return file;
    }

    // What the login to the second set is refused with; "" when it logs in.
    QString loginRefusal()
    {
        const kav::AccountSetItem zt { QString::fromUtf8("第二帐套"), "qmv_100002.mdb" };
        kav::LoginLogic logic(acc.session(), prompt);
        try {
            logic.setAdminValue(zt);
            logic.login("admin", "", zt);
        } catch (const kav::DbError& e) {
            return e.message();
        }
        return {};
    }

    // An account set file with `logRows` rows of the log and 1,500 goods.
    static void fillSet(const QString& file, int logRows)
    {
        kav::makeAccountSetFile(file);
        kav::Db set;
        set.open(file);
        set.exec(QString("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                         "insert into qmv_log (log_time, a_name, log_note) select '2024-01-01', 'admin', "
                         "printf('%08d 一条足够长的日志，让帐套有很多页', i) from n")
                     .arg(logRows));
        set.exec("with recursive n(i) as (select 1 union all select i+1 from n where i<1500) "
                 "insert into qmv_goods (g_sn, g_name) select printf('IX%06d', i), '键盘' from n");
        set.close();
        // Brought up to date as a first login does, so that a login needs
        // to change nothing of its tables.
        kav::DataModule dm(QFileInfo(file).absolutePath());
        dm.conn().open(file);
        kav::upgradeDatabase(dm);
    }
};

TEST_F(DamagedSetTest, ADamagedEmptyOrForeignSetIsRefusedWithItsNameAndLeftAsItWas)
{
    const QString first = acc.path("data/qmv.mdb");
    const QString sound = acc.path("sound.mdb");
    ASSERT_TRUE(QFile::rename(secondSet(), sound));
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        acc.db().close();
        kav::removeDatabaseFile(first);
        ASSERT_TRUE(QFile::copy(sound, first));
        QFile::setPermissions(first, QFile::ReadOwner | QFile::WriteOwner);
        d.apply(first);
        const QByteArray before = bytesOf(first);

        // At start-up: the program names the file and ends.
        try {
            acc.session().dm().create();
            FAIL() << "opened";
        } catch (const kav::DbError& e) {
            EXPECT_EQ(e.message(), kav::unusableSetText(first, d.fault));
            const kav::ExceptionOutcome out = kav::describeException(e.message());
            EXPECT_TRUE(out.quit);
            EXPECT_EQ(out.text, QString::fromUtf8("数据库格式不可识别！\r\n\r\n系统将退出！"));
        }
        EXPECT_FALSE(acc.db().isOpen());

        // At the login to a further set: refused with its name, when it is
        // chosen and again when the login is confirmed; the program goes on.
        const QString second = acc.path("data/qmv_100002.mdb");
        kav::removeDatabaseFile(second);
        ASSERT_TRUE(QFile::copy(first, second));
        const kav::AccountSetItem zt { QString::fromUtf8("第二帐套"), "qmv_100002.mdb" };
        kav::LoginLogic logic(acc.session(), prompt);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0)
                    logic.setAdminValue(zt);
                else
                    logic.login("admin", "", zt);
                FAIL() << "logged in";
            } catch (const kav::DbError& e) {
                EXPECT_EQ(e.message(), kav::unusableSetText(second, d.fault));
                const kav::ExceptionOutcome out = kav::describeException(e.message());
                EXPECT_FALSE(out.quit);
                EXPECT_TRUE(out.text.contains(QDir::toNativeSeparators(second)));
            }
        }
        EXPECT_TRUE(acc.session().login.a_name.isEmpty());
        EXPECT_EQ(bytesOf(first), before);
        EXPECT_EQ(bytesOf(second), before);
        // Nothing waits in a journal to be written into it either.
        EXPECT_EQ(QFileInfo(second + "-wal").size(), 0);
        EXPECT_FALSE(QFileInfo::exists(second + "-journal"));
        kav::removeDatabaseFile(second);
    }
}

TEST_F(DamagedSetTest, DamageFoundInTheBackgroundStopsTheWrites)
{
    const QString file = secondSet();
    const QString sound = acc.path("sound.mdb");
    ASSERT_TRUE(QFile::copy(file, sound));
    const kav::AccountSetItem zt { QString::fromUtf8("第二帐套"), "qmv_100002.mdb" };
    for (const Damage& d : kDamages) {
        if (d.fault != kav::SetFault::Damaged)
            continue;
        SCOPED_TRACE(d.name);
        acc.session().dm().connectDb("qmv.mdb");
        kav::removeDatabaseFile(file);
        ASSERT_TRUE(QFile::copy(sound, file));
        d.apply(file);
        // A set too large to be checked whole within the login's time.
        kav::setSetCheckBudget(0);
        kav::LoginLogic logic(acc.session(), prompt);
        try {
            logic.setAdminValue(zt);
        } catch (...) {
            kav::setSetCheckBudget(400);
            throw;
        }
        kav::setSetCheckBudget(400);
        EXPECT_FALSE(kav::waitForSetCheck(file));
        const QString logged = acc.db().value("select count(*) from qmv_log");
        try {
            acc.session().login.a_name = "admin";
            kav::saveLog(acc.session(), "after the check");
            FAIL() << "written";
        } catch (const kav::DbError& e) {
            EXPECT_EQ(e.message(), kav::unusableSetText(file, kav::SetFault::Damaged, true));
            EXPECT_TRUE(kav::describeException(e.message()).text.contains(QDir::toNativeSeparators(file)));
        }
        EXPECT_EQ(acc.db().value("select count(*) from qmv_log"), logged);
        // Chosen again in the login's list, the set stays closed to writes.
        logic.setAdminValue(zt);
        EXPECT_THROW(kav::saveLog(acc.session(), "chosen again"), kav::DbError);
    }

    // A sound set checked in the background takes writes as before.
    kav::setSetCheckBudget(0);
    acc.session().dm().connectDb("qmv.mdb");
    kav::setSetCheckBudget(400);
    EXPECT_TRUE(kav::waitForSetCheck(acc.path("data/qmv.mdb")));
    EXPECT_NO_THROW(kav::saveLog(acc.session(), "sound"));
}

// SQLite's own verdict on a file, read without writing anything.
QString integrityCheckOf(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QString verdict;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "pragma integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        verdict = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return verdict;
}

// One flipped bit renames a column in the schema text ("g_name" becomes
// "g_namu"): every page holds together and SQLite's check passes, but the
// goods table now lacks a defined column while it holds one no definition
// knows. The login refuses the set as damaged, naming the file and the
// table, before anything is written into it: no column is added beside the
// renamed one (whose values would drop out of sight), no log row. Nothing
// else the session then tries reaches the file either.
TEST_F(DamagedSetTest, AColumnRenamedInTheSchemaTextIsToldAsDamageAndNotUpgradedOver)
{
    const QString file = secondSet();
    oneBitFlippedInATablesSchemaText(file, "qmv_goods", "[g_name]", 6, 0x10);
    ASSERT_EQ(integrityCheckOf(file), "ok");
    const QByteArray before = bytesOf(file);
    const QString refused = loginRefusal();
    EXPECT_EQ(refused,
        kav::damagedSetText(file,
            { QString::fromUtf8(
                "表qmv_goods的字段与本系统的定义不符：缺少字段g_name，却有本系统没有的字段g_namu。") }));
    const kav::ExceptionOutcome out = kav::describeException(refused);
    EXPECT_FALSE(out.quit);
    EXPECT_TRUE(out.text.contains(QDir::toNativeSeparators(file)));
    EXPECT_TRUE(out.text.contains("qmv_goods"));
    EXPECT_TRUE(acc.session().login.a_name.isEmpty());
    EXPECT_EQ(acc.db().value("select g_namu from qmv_goods where g_sn=?", { kIndexedCode }),
        QString::fromUtf8("键盘"));
    EXPECT_THROW(kav::saveLog(acc.session(), "after the refusal"), kav::DbError);
    acc.session().dm().connectDb("qmv.mdb");
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(QFileInfo(file + "-wal").size(), 0);
}

// The same for the serial column, which the upgrade step of 2023-08-12
// owns, in a set whose stamp is before that step (a new set until its
// first login, every set after the settings' defaults were restored): the
// login refuses the set, naming the table, and its serial stock stays; the
// step used to drop the table and make it anew without a word.
TEST_F(DamagedSetTest, TheSerialColumnRenamedInASetOfAnOlderStampIsToldAndItsRowsKept)
{
    const QString file = secondSet();
    {
        kav::Db set;
        set.open(file);
        set.exec("insert into qmv_tkc (g_sn, ck_sn, t_xlh, t_sl) values ('IX000001', '100001', 'SN-A', 1)");
        set.exec("insert into qmv_tkc (g_sn, ck_sn, t_xlh, t_sl) values ('IX000001', '100001', 'SN-B', 1)");
        set.exec("update qmv_xtcs set cs_employdate='1900-01-01'");
        set.exec("pragma wal_checkpoint(truncate)");
    }
    oneBitFlippedInATablesSchemaText(file, "qmv_tkc", "[t_xlh]", 5, 0x02);
    ASSERT_EQ(integrityCheckOf(file), "ok");
    const QByteArray before = bytesOf(file);
    EXPECT_EQ(loginRefusal(),
        kav::damagedSetText(file,
            { QString::fromUtf8("表qmv_tkc的字段与本系统的定义不符：缺少字段t_xlh，却有本系统没有的字段t_xlj。") }));
    EXPECT_TRUE(acc.session().login.a_name.isEmpty());
    acc.session().dm().connectDb("qmv.mdb");
    EXPECT_EQ(bytesOf(file), before);
    kav::Db set;
    set.open(file);
    EXPECT_EQ(set.value("select group_concat(t_xlj, ',') from qmv_tkc where t_sl=1"), "SN-A,SN-B");
}

// The background check of one file held before it reads, standing for the
// check of a set far larger than the login's time allows, until released.
class HeldCheck {
public:
    explicit HeldCheck(QString path)
        : path_(std::move(path))
    {
        kav::setBackgroundCheckHook([this](const QString&) {
            std::unique_lock g(lock_);
            // Not a measure of anything: only that a test that went wrong
            // ends instead of waiting for ever.
            if (!wake_.wait_for(g, std::chrono::minutes(2), [&] { return released_; }))
                timedOut_ = true;
        });
    }
    ~HeldCheck()
    {
        release();
        kav::waitForSetCheck(path_);
        kav::setBackgroundCheckHook({});
    }
    HeldCheck(const HeldCheck&) = delete;
    HeldCheck& operator=(const HeldCheck&) = delete;
    void release()
    {
        {
            std::lock_guard g(lock_);
            released_ = true;
        }
        wake_.notify_all();
    }
    bool released()
    {
        std::lock_guard g(lock_);
        return released_;
    }
    bool timedOut()
    {
        std::lock_guard g(lock_);
        return timedOut_;
    }

private:
    QString path_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool released_ = false;
    bool timedOut_ = false;
};

void toRollbackJournal(const QString& path)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "pragma journal_mode=delete", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// A set whose whole check runs in the background (one too large for the
// login's time) takes no write of any kind before the check has passed,
// however long it takes: the login (its log row included) and the
// operator's looking around leave the file's bytes as they were, a write
// the operator starts meanwhile waits for the verdict, and a set found
// damaged gets nothing at all. A sound set then gets what waited.
TEST_F(DamagedSetTest, NothingIsWrittenIntoASetBeforeItsWholeCheckHasPassed)
{
    const QString file = secondSet();
    const kav::AccountSetItem zt { QString::fromUtf8("第二帐套"), "qmv_100002.mdb" };
    struct Budget {
        Budget() { kav::setSetCheckBudget(0); }
        ~Budget() { kav::setSetCheckBudget(400); }
    } budget;
    const Damage sound { "sound", [](const QString&) {}, kav::SetFault::NoFault };
    int damagedSetsLoggedInto = 0;
    for (const int logRows : { 300, 3000, 30000 }) {
        const QString source = acc.path(QString("sound_%1.mdb").arg(logRows));
        fillSet(source, logRows);
        for (const bool rollbackJournal : { false, true }) {
            for (const Damage& d : kDamages) {
                if (d.fault != kav::SetFault::Damaged && d.fault != kav::SetFault::NoFault)
                    continue;
                for (const Damage* damage : { &d, &sound }) {
                    if (damage == &sound && &d != &kDamages[0])
                        continue;
                    SCOPED_TRACE(QString("%1 log rows, %2, %3")
                                     .arg(logRows)
                                     .arg(rollbackJournal ? "rollback journal" : "write-ahead log", damage->name)
                                     .toStdString());
                    acc.session().dm().connectDb("qmv.mdb");
                    acc.session().login = {};
                    kav::removeDatabaseFile(file);
                    ASSERT_TRUE(QFile::copy(source, file));
                    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
                    if (rollbackJournal)
                        toRollbackJournal(file);
                    damage->apply(file);
                    const QByteArray before = bytesOf(file);
                    const bool damaged = damage->fault == kav::SetFault::Damaged;

                    HeldCheck held(file);
                    kav::LoginLogic logic(acc.session(), prompt);
                    bool loggedIn = false;
                    QString refusedAtLogin;
                    try {
                        logic.setAdminValue(zt);
                        loggedIn = logic.login("admin", "", zt);
                    } catch (const kav::DbError& e) {
                        refusedAtLogin = e.message();
                    }
                    if (!loggedIn) {
                        // A damage the opening itself meets (the schema's
                        // pages): refused there, with nothing written.
                        EXPECT_TRUE(damaged) << refusedAtLogin.toStdString();
                        held.release();
                        kav::waitForSetCheck(file);
                        acc.session().dm().connectDb("qmv.mdb");
                        EXPECT_EQ(bytesOf(file), before);
                        continue;
                    }
                    damagedSetsLoggedInto += damaged ? 1 : 0;
                    // The operator looks around.
                    EXPECT_EQ(acc.db().value("select a_name from qmv_admin where a_name='admin'"), "admin");
                    EXPECT_EQ(bytesOf(file), before);
                    EXPECT_EQ(QFileInfo(file + "-wal").size(), 0);
                    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));

                    // A write started meanwhile waits for the check's verdict.
                    bool releasedFirst = false;
                    QString refusal;
                    std::thread releaser([&] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        held.release();
                    });
                    try {
                        kav::saveLog(acc.session(), "查看之后");
                    } catch (const kav::DbError& e) {
                        refusal = e.message();
                    }
                    releasedFirst = held.released();
                    releaser.join();
                    EXPECT_TRUE(releasedFirst);
                    EXPECT_FALSE(held.timedOut());
                    EXPECT_EQ(kav::waitForSetCheck(file), !damaged);
                    if (damaged) {
                        EXPECT_EQ(refusal, kav::unusableSetText(file, kav::SetFault::Damaged, true));
                        EXPECT_THROW(kav::runDeferredWrites(acc.db()), kav::DbError);
                        acc.session().dm().connectDb("qmv.mdb");
                        EXPECT_EQ(bytesOf(file), before);
                        EXPECT_EQ(QFileInfo(file + "-wal").size(), 0);
                        continue;
                    }
                    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                    // What the login held back went first, with the login's time.
                    const kav::Rows r = acc.db().rows(
                        "select log_note from qmv_log where log_time<>'2024-01-01' order by id");
                    ASSERT_EQ(r.size(), 2);
                    EXPECT_EQ(r.text(0, 0), QString::fromUtf8("登录系统"));
                    EXPECT_EQ(r.text(1, 0), QString::fromUtf8("查看之后"));
                    EXPECT_EQ(acc.db().value("pragma journal_mode"), "wal");
                }
            }
        }
    }
    // Most damages are met only by the whole check.
    EXPECT_GE(damagedSetsLoggedInto, 12);
}

// Kept writes of a sound set are written when its check has passed, without
// a further write of the operator's.
TEST_F(DamagedSetTest, WhatTheLoginKeptIsWrittenOnceTheCheckHasPassed)
{
    const QString file = secondSet();
    const kav::AccountSetItem zt { QString::fromUtf8("第二帐套"), "qmv_100002.mdb" };
    acc.session().dm().connectDb("qmv.mdb");
    kav::setSetCheckBudget(0);
    {
        HeldCheck held(file);
        kav::LoginLogic logic(acc.session(), prompt);
        try {
            logic.setAdminValue(zt);
            ASSERT_TRUE(logic.login("admin", "", zt));
        } catch (...) {
            kav::setSetCheckBudget(400);
            throw;
        }
        kav::setSetCheckBudget(400);
        kav::runDeferredWrites(acc.db()); // the check still runs: nothing yet
        EXPECT_EQ(acc.db().value("select count(*) from qmv_log where log_note='登录系统'"), "0");
        held.release();
        EXPECT_TRUE(kav::waitForSetCheck(file));
    }
    kav::runDeferredWrites(acc.db());
    EXPECT_EQ(acc.db().value("select count(*) from qmv_log where log_note='登录系统'"), "1");
    kav::runDeferredWrites(acc.db()); // once
    EXPECT_EQ(acc.db().value("select count(*) from qmv_log where log_note='登录系统'"), "1");
}

// The start opens the set the login's list then offers first: the login
// does not check it a second time (the time of a check on a large set is
// spent once), nor does confirming the login.
TEST_F(DamagedSetTest, TheStartAndTheLoginCheckTheSetOnce)
{
    acc.db().close();
    QStringList checked;
    kav::setSetCheckHook([&](const QString& path) { checked << QFileInfo(path).fileName(); });
    struct Unhook {
        ~Unhook() { kav::setSetCheckHook({}); }
    } unhook;
    acc.session().dm().create();
    kav::LoginLogic logic(acc.session(), prompt);
    const kav::AccountSetItem zt { QString::fromUtf8("帐套一"), "qmv.mdb" };
    logic.setAdminValue(zt);
    ASSERT_TRUE(logic.login("admin", "", zt));
    EXPECT_EQ(checked, QStringList { "qmv.mdb" });
}

} // namespace
