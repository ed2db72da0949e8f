// The account-set list changes or deletes a registry row another PC changed,
// or deleted and made again under the same code and file, after the window
// read it: refused with the reason, nothing written, no file deleted. Each
// command of the list against each step of the other PC: refused with the
// reason, or done as on the set as the other PC left it.
#include "interrupting_prompt.h"
#include "system_tools_fixture.h"
#include "test_data.h"

#include "core/db/db_faults.h"
#include "core/registry_read.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_service.h"

#include <QFileInfo>

#include <memory>

namespace kavtest {

namespace {

class AccountSetsMeanwhileTest : public SystemToolsTest {
protected:
    QString idOf(const QString& sn)
    {
        for (const kav::AccountSetRow& r : kav::AccountSets(session(), prompt).list())
            if (r.zt_sn == sn)
                return r.id;
        return {};
    }
    QString registry()
    {
        kav::RegistryRead reg(session().dm());
        return kavtest::rowsText(reg.db(), "select zt_sn,zt_name,zt_dbname from qmv_xtzt order by zt_sn");
    }
};

} // namespace

TEST_F(AccountSetsMeanwhileTest, ARegistryRowChangedOrReplacedMeanwhileIsNotWritten)
{
    kav::AccountSets::Fields f;
    f.name = QStringLiteral("乙");
    ASSERT_EQ(kav::AccountSets(session(), prompt).saveNew(f), "100002");
    auto other = otherCopy(set.dir(), session());
    kav::RegistryRead otherRead(other->dm());
    kav::Db& otherRegistry = otherRead.db();

    struct Case {
        const char* name;
        const char* elsewhere;
        bool remove;
        QString told;
    };
    const Case cases[] = {
        { "modify, renamed elsewhere", "update qmv_xtzt set zt_name='丙' where zt_sn='100002'", false,
            kav::kRowChanged },
        { "modify, deleted and made again",
            "delete from qmv_xtzt where zt_sn='100002';"
            "insert into qmv_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_dbname) "
            "values ('100002','丁',0,0,'qmv_100002.mdb')",
            false, kav::kRowGone },
        { "delete, deleted and made again under its code and file",
            "delete from qmv_xtzt where zt_sn='100002';"
            "insert into qmv_xtzt (zt_sn,zt_name,zt_default,"
            "zt_forbid,zt_dbname) values "
            "('100002','戊',0,0,'qmv_100002.mdb')",
            true, kav::kRowGone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterruptingPrompt p;
        kav::AccountSets sets(session(), p);
        const kav::ShownRow shown = sets.shownSet(idOf("100002"));
        const auto elsewhere = [&] {
            for (const QString& sql : QString::fromUtf8(c.elsewhere).split(';', Qt::SkipEmptyParts))
                otherRegistry.exec(sql);
        };
        bool done = false;
        QString before;
        if (c.remove) {
            p.meanwhile = [&] {
                elsewhere();
                before = registry();
            };
            done = sets.remove(shown);
        } else {
            elsewhere();
            before = registry();
            kav::AccountSets::Fields g;
            g.name = QStringLiteral("改名");
            done = sets.saveModi(shown, g);
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(p.last(), c.told);
        EXPECT_EQ(registry(), before);
        EXPECT_TRUE(QFileInfo::exists(dataFile("qmv_100002.mdb")));
    }
}

// The list (or the command's dialog) has read the set when the other PC
// (a) renames it, (b) deletes it with its file, (c) deletes it and makes a
// new set, which takes the same code and file name, or (d) logs into it.
// 修改 and 从帐套备份文件恢复数据 meet the other PC's step before they write;
// 删除 meets it before its click, or while its question is open.
TEST_F(AccountSetsMeanwhileTest, EveryCommandOfTheListMeetsAnotherPCsStep)
{
    // A busy file is told within a moment, not after the program's wait.
    const kav::DbTimeouts timeouts = kav::dbTimeouts();
    kav::DbTimeouts quick = timeouts;
    quick.lockMilliseconds = 200;
    kav::setDbTimeouts(quick);

    // 删除 meets the step before its click or while its question is open.
    enum Command { Modify, Delete, DeleteAsked, Restore, Backup };
    enum Step { Renamed, Deleted, MadeAgain, LoggedIn };
    struct Case {
        const char* name;
        Command command;
        Step step;
        QString told; // the refusal; empty: done
        const char* left; // the set's name in the registry afterwards ("" none)
        bool fileKept;
    };
    const QString done;
    const Case cases[] = {
        { "modify, renamed", Modify, Renamed, kav::kRowChanged, "丙", true },
        { "modify, deleted", Modify, Deleted, kav::kRowGone, "", false },
        { "modify, made again", Modify, MadeAgain, kav::kRowGone, "丁", true },
        { "modify, logged into", Modify, LoggedIn, done, "改名", true },
        { "delete, renamed", Delete, Renamed, done, "", false },
        { "delete, deleted", Delete, Deleted, kav::kRowGone, "", false },
        { "delete, made again", Delete, MadeAgain, kav::kRowGone, "丁", true },
        { "delete, logged into", Delete, LoggedIn, kav::kZtCurrentNotDeleted, "乙", true },
        { "delete asked, renamed", DeleteAsked, Renamed, done, "", false },
        { "delete asked, deleted", DeleteAsked, Deleted, kav::kRowGone, "", false },
        { "delete asked, made again", DeleteAsked, MadeAgain, kav::kRowGone, "丁", true },
        { "delete asked, logged into", DeleteAsked, LoggedIn, kav::kZtCurrentNotDeleted, "乙", true },
        { "restore, renamed", Restore, Renamed, done, "丙", true },
        { "restore, deleted", Restore, Deleted, kav::kRowGone, "", false },
        { "restore, made again", Restore, MadeAgain, kav::kRowGone, "丁", true },
        { "restore, logged into", Restore, LoggedIn, done, "乙", true },
        // 备份帐套数据到文件 writes no row; it copies the set it read or says why not.
        { "backup, deleted", Backup, Deleted, kav::kRowGone, "", false },
        { "backup, made again", Backup, MadeAgain, kav::kRowGone, "丁", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kav::ScriptedPrompt quiet;
        kav::AccountSets::Fields f;
        f.name = QStringLiteral("乙");
        // The newest set: one made after its deletion takes its code again.
        const QString sn = kav::AccountSets(session(), quiet).saveNew(f);
        ASSERT_FALSE(sn.isEmpty());
        const QString id = idOf(sn);
        const QString file = dataFile(kav::AccountSets::dbNameFor(sn));
        // A backup to restore from, and a change after it that the restore undoes.
        const QString copy = kav::AccountSets(session(), quiet).backupToFolder(id, folder("bk"));
        ASSERT_FALSE(copy.isEmpty());
        {
            kav::Db set;
            set.open(file);
            set.exec("delete from qmv_admin");
        }

        auto other = otherCopy(set.dir(), session());
        std::unique_ptr<kav::Session> loggedIn;
        const auto step = [&] {
            kav::RegistryRead reg(other->dm());
            kav::ScriptedPrompt yes;
            switch (c.step) {
            case Renamed:
                reg.db().exec("update qmv_xtzt set zt_name='丙' where id=?", { id });
                break;
            case Deleted:
                ASSERT_TRUE(kav::AccountSets(*other, yes).remove(id));
                break;
            case MadeAgain: {
                ASSERT_TRUE(kav::AccountSets(*other, yes).remove(id));
                kav::AccountSets::Fields g;
                g.name = QStringLiteral("丁");
                ASSERT_EQ(kav::AccountSets(*other, yes).saveNew(g), sn);
                break;
            }
            case LoggedIn:
                loggedIn = std::make_unique<kav::Session>(set.dir());
                loggedIn->dm().connectDb(kav::AccountSets::dbNameFor(sn));
                break;
            }
        };

        InterruptingPrompt p;
        p.defaultAnswer = kav::Prompt::Answer::Yes;
        kav::AccountSets sets(session(), p);
        const kav::ShownRow shown = sets.shownSet(id);
        bool did = false;
        if (c.command == DeleteAsked) {
            p.meanwhile = step;
            did = sets.remove(shown);
        } else {
            step();
            if (c.command == Delete) {
                did = sets.remove(shown);
            } else if (c.command == Modify) {
                kav::AccountSets::Fields g;
                g.name = QStringLiteral("改名");
                did = sets.saveModi(shown, g);
            } else if (c.command == Restore) {
                did = sets.restoreFromFile(id, copy);
            } else {
                did = !sets.backupToFolder(id, folder("bk2")).isEmpty();
            }
        }
        EXPECT_EQ(did, c.told.isEmpty());
        if (!c.told.isEmpty()) {
            EXPECT_EQ(p.last(), c.told);
        }
        {
            kav::RegistryRead reg(session().dm());
            EXPECT_EQ(reg.db().value("select zt_name from qmv_xtzt where zt_sn=?", { sn }), QString::fromUtf8(c.left));
        }
        EXPECT_EQ(QFileInfo::exists(file), c.fileKept);
        if (!c.fileKept || !QFileInfo::exists(file))
            continue;
        // The set's data: restored from the backup (its operator back), made
        // new by the other PC (its own operator), or as it was (none).
        const bool restored = c.command == Restore && c.told.isEmpty();
        const QString admins = valueIn(file, "select count(*) from qmv_admin");
        EXPECT_EQ(admins, restored || c.step == MadeAgain ? "1" : "0");
        // The copy logged in works on the file it opened, the restored data.
        if (loggedIn) {
            EXPECT_EQ(loggedIn->db().value("select count(*) from qmv_admin"), restored ? "1" : "0");
        }
    }
    kav::setDbTimeouts(timeouts);
}

} // namespace kavtest
