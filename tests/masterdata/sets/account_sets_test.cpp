/*
 * Runs account sets through creation, default and disabled flags, deletion, backup and restore,
 * and checks the registry rows, the database files and the messages together. The fixture's
 * helpers add a set, find its id by code and list the defaults and what login offers. The tests
 * count on codes being given in order: 100001 is the built-in set in qmv.mdb, to which the session
 * is logged in, and added sets follow from 100002.
 */
#include "system_tools_fixture.h"

#include "app/login_logic.h"
#include "core/schema/schema_ops.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_service.h"

#include <QFileInfo>

namespace kavtest {

class AccountSetsTest : public SystemToolsTest {
protected:
    // Gives a new object per call, so a check after a change does not rely on anything an earlier
    // object remembered.
    kav::AccountSets sets() { return kav::AccountSets(session(), prompt); }

    // Returns the code of the new set, or an empty string when it was refused.
    QString add(const QString& name, bool isDefault = false, bool forbidden = false)
    {
        kav::AccountSets::Fields f;
        f.name = name;
        f.note = QStringLiteral("备注");
        f.isDefault = isDefault;
        f.forbidden = forbidden;
        return sets().saveNew(f);
    }
    // Empty when no set has the code, which the deletion test uses as proof that the row is gone.
    QString idOf(const QString& sn)
    {
        for (const kav::AccountSetRow& r : sets().list())
            if (r.zt_sn == sn)
                return r.id;
        return {};
    }
    // Joins the codes of all default sets, so comparing with a single code also proves that there
    // is no second default.
    QString defaults()
    {
        QStringList out;
        for (const kav::AccountSetRow& r : sets().list())
            if (r.zt_default)
                out << r.zt_sn;
        return out.join(',');
    }
    QStringList loginNames()
    {
        QStringList out;
        for (const kav::AccountSetItem& a : kav::LoginLogic(session(), prompt).loadAccountSets())
            out << a.name + "=" + a.dbname;
        return out;
    }
};

TEST_F(AccountSetsTest, NewSetHoldsEveryTableInItsDefaultStateAndIsOfferedAtLogin)
{
    // The refused blank name uses up no code: the next set still gets 100002.
    EXPECT_EQ(add("  "), "");
    EXPECT_EQ(prompt.last(), kav::kZtNameRequired);

    // The blanks around the name are cut off and the straight quote becomes ‘, so the row and the
    // login list show 帐套‘一.
    ASSERT_EQ(add(" 帐套'一 "), "100002");
    const QString file = dataFile("qmv_100002.mdb");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(file + ".new"));
    EXPECT_EQ(valueIn(file, "select count(*) from sqlite_master where type='table' and name like 'qmv_%'"),
        QString::number(kav::accountSetTables().size()));
    // Without ifnull a null password would make the whole joined text null.
    EXPECT_EQ(valueIn(file, "select a_name||'/'||ifnull(a_pwd,'') from qmv_admin"), "admin/");
    EXPECT_EQ(valueIn(file, "select count(*) from qmv_mryt"), "16");

    const kav::AccountSetRow r = sets().row(idOf("100002"));
    EXPECT_EQ(r.zt_name, QString::fromUtf8("帐套‘一"));
    EXPECT_EQ(r.zt_note, QString::fromUtf8("备注"));
    EXPECT_EQ(r.zt_dbname, "qmv_100002.mdb");
    EXPECT_FALSE(r.zt_default);
    EXPECT_EQ(add("帐套二"), "100003");
    EXPECT_TRUE(loginNames().contains(QString::fromUtf8("帐套‘一=qmv_100002.mdb")));

    // The logged-in set stays open and unchanged.
    EXPECT_EQ(db().value("select count(*) from qmv_admin"), "1");
    EXPECT_TRUE(db().path().endsWith("qmv.mdb"));
}

TEST_F(AccountSetsTest, OneDefaultSetAndTheBuiltInOneWhenNoneIs)
{
    // The new default takes the flag away from 100001 and comes first at login.
    add("甲", true);
    EXPECT_EQ(defaults(), "100002");
    EXPECT_EQ(loginNames().first(), QString::fromUtf8("甲=qmv_100002.mdb"));

    kav::AccountSets::Fields f;
    f.name = QStringLiteral("甲改");
    // Clearing the last default hands the flag back to the built-in set.
    ASSERT_TRUE(sets().saveModi(idOf("100002"), f)); // default cleared
    EXPECT_EQ(defaults(), "100001");

    f.name = QStringLiteral("默认帐套");
    f.forbidden = true; // the built-in set cannot be disabled
    // The save succeeds, but the disabled flag is dropped for this set.
    ASSERT_TRUE(sets().saveModi(idOf("100001"), f));
    EXPECT_FALSE(sets().row(idOf("100001")).zt_forbid);
    EXPECT_EQ(defaults(), "100001");

    f.name = QStringLiteral("甲改");
    // f.forbidden is still true from the step above, so this disables 100002 and login offers the
    // built-in set alone.
    ASSERT_TRUE(sets().saveModi(idOf("100002"), f));
    EXPECT_EQ(loginNames(), QStringList { QString::fromUtf8("默认帐套=qmv.mdb") });

    f.name.clear();
    EXPECT_FALSE(sets().saveModi(idOf("100002"), f));
    EXPECT_EQ(prompt.last(), kav::kZtNameRequired);
}

TEST_F(AccountSetsTest, DeleteRules)
{
    add("甲", true);
    add("乙");
    struct Case {
        const char* sn;
        QString refusal;
    } refused[] = { { "100002", kav::kZtDefaultNotDeleted }, { "100001", kav::kZtBuiltInNotDeleted } };
    for (const Case& c : refused) {
        // Otherwise last() could still return the message of the previous case.
        prompt.clear();
        EXPECT_FALSE(sets().remove(idOf(c.sn))) << c.sn;
        EXPECT_EQ(prompt.last(), c.refusal);
    }
    // The set logged in to keeps its file.
    session().login.zt_dbname = "qmv_100003.mdb";
    // The refusal goes by the file name in the login data; the session's open database has not
    // been switched.
    EXPECT_FALSE(sets().remove(idOf("100003")));
    EXPECT_EQ(prompt.last(), kav::kZtCurrentNotDeleted);
    // Put back, or the deletions below would be refused for the same reason.
    session().login.zt_dbname = "qmv.mdb";

    prompt.no();
    EXPECT_FALSE(sets().remove(idOf("100003")));
    EXPECT_EQ(prompt.last(), kav::kZtDeleteQuestion);
    EXPECT_TRUE(QFileInfo::exists(dataFile("qmv_100003.mdb")));
    prompt.yes();
    EXPECT_TRUE(sets().remove(idOf("100003")));
    EXPECT_EQ(idOf("100003"), "");
    EXPECT_FALSE(QFileInfo::exists(dataFile("qmv_100003.mdb")));
}

TEST_F(AccountSetsTest, BackupToAFolderAndRestoreAnotherSet)
{
    add("帐套一");
    const QString id = idOf("100002");
    // A fixed time makes the file name predictable: 2024-01-31 17:05:09 becomes 24_01_31_17_05_09.
    const QDateTime at(QDate(2024, 1, 31), QTime(17, 5, 9));
    EXPECT_EQ(sets().backupToFolder(id, " ", at), "");
    EXPECT_EQ(prompt.last(), kav::kBackupPathRequired);
    EXPECT_EQ(sets().backupToFolder(id, programFile("nowhere"), at), "");
    EXPECT_EQ(prompt.last(), kav::kBackupNoFolder);

    const QString copy = sets().backupToFolder(id, folder("bk"), at);
    EXPECT_EQ(QFileInfo(copy).fileName(), QString::fromUtf8("帐套一24_01_31_17_05_09.DAT"));
    EXPECT_EQ(prompt.last(), kav::kBackupDone);

    {
        // The change made after the backup tells the two states apart: one operator in the copy,
        // none in the live file. The block closes this connection before the restore replaces the
        // file.
        kav::Db other;
        other.open(dataFile("qmv_100002.mdb"));
        other.exec("delete from qmv_admin");
    }
    EXPECT_FALSE(sets().restoreFromFile(id, ""));
    EXPECT_EQ(prompt.last(), kav::kRestorePathRequired);
    ASSERT_TRUE(sets().restoreFromFile(id, copy));
    EXPECT_EQ(valueIn(dataFile("qmv_100002.mdb"), "select a_name from qmv_admin"), "admin");
    // What was replaced is kept as a backup of that set; without a backup
    // folder of its own it goes where the program backs up by default.
    const QStringList safety = QDir(programFile("数据备份")).entryList({ "*.DAT" });
    ASSERT_EQ(safety.size(), 1);
    EXPECT_TRUE(safety[0].startsWith(QString::fromUtf8("帐套一"))) << safety[0].toStdString();
    const QString safetyPath = programFile(QString::fromUtf8("数据备份/") + safety[0]);
    EXPECT_EQ(prompt.last(), kav::restoreDoneText(safetyPath));
    // No operator in the safety copy proves that it was taken from the set as it was just before
    // the restore.
    EXPECT_EQ(valueIn(safetyPath, "select count(*) from qmv_admin"), "0");
    // The restore logs nothing, neither in the restored set nor in the logged-in one.
    EXPECT_EQ(valueIn(dataFile("qmv_100002.mdb"), "select count(*) from qmv_log where log_note like '恢复数据%'"), "0");
    EXPECT_EQ(db().value("select count(*) from qmv_log where log_note like '恢复数据%'"), "0");

    // The logged-in set is restored in the backup window.
    EXPECT_FALSE(sets().canRestore(idOf("100001")));
    EXPECT_EQ(prompt.last(), kav::kZtRestoreCurrent);
    // The restore refuses the logged-in set by itself, even if canRestore was not asked first.
    EXPECT_FALSE(sets().restoreFromFile(idOf("100001"), copy));
}

} // namespace kavtest
