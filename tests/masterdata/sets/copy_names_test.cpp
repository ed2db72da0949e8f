// No copy the program writes (a backup, a restore's safety copy) takes the
// name of a file that exists: a copy whose name is taken takes the next free
// one, and what the program tells names the file that holds the data.
#include "child_process.h"
#include "system_tools_fixture.h"
#include "test_server.h"

#include "core/db/db_faults.h"
#include "core/registry_read.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/data_clearing.h"
#include "masterdata/sets/year_end.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <optional>

namespace kavtest {

namespace {

const QString kSetName = QString::fromUtf8("帐套一");
const QString kSaved = QString::fromUtf8("恢复前的数据已另存为：");

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The marked state ("state:<name>") the copy at `path` holds, "" when none.
QString stateIn(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("<no file>");
    kav::Db copy;
    copy.open(readableBackup(path), true);
    return copy.value(QStringLiteral("select log_note from qmv_log where log_note like 'state:%'"));
}

void markState(kav::Db& db, const QString& state)
{
    db.exec(QStringLiteral("delete from qmv_log where log_note like 'state:%'"));
    db.exec(QStringLiteral("insert into qmv_log (log_time,a_name,log_note) values ('2024-03-07 14:05:09','admin',?)"),
        { QStringLiteral("state:") + state });
}

// A copy of the program on the account set args[1] of the program folder
// args[0], logged in to the set named kSetName: once the go file args[4]
// appears it restores the backup args[2] in the backup window ("restore") or
// makes the automatic backup (args[2] "backup"), both at the moment args[3]
// (seconds since the epoch) as the copies' clocks would tell it. It prints
// what it told the operator, or the file the automatic backup answered, on
// one line.
int restoreOrBackUp(const QStringList& args)
{
    kav::Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    s.login.zt_dbname = args.value(1);
    s.login.zt_name = kSetName;
    s.settings.backup.back_auto = QStringLiteral("1");
    kav::ScriptedPrompt prompt;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(args.value(3).toLongLong());
    if (!readyAndWait(args.value(4)))
        return 1;
    QTextStream out(stdout);
    if (args.value(2) == QLatin1String("backup")) {
        const QString file = kav::BackupService(s, &prompt).backupDatabase(now);
        out << "backup " << file << " " << prompt.texts().join(QLatin1Char('|')).replace(QLatin1String("\r\n"), "|")
            << Qt::endl;
    } else {
        kav::BackupRestore(s, prompt).restore(args.value(2), now);
        out << "restore " << prompt.texts().join(QLatin1Char('|')).replace(QLatin1String("\r\n"), "|") << Qt::endl;
    }
    return 0;
}

const bool registered = registerChild(QStringLiteral("restore-or-back-up"), restoreOrBackUp);

} // namespace

class CopyNamesTest : public SystemToolsTest {
protected:
    const QDateTime at { QDate(2024, 3, 7), QTime(14, 5, 9) };
};

// Every writer of a copy, with a file already under the name its copy is
// given: that file stays as it was, the copy takes the next free name and
// holds the set, and a text that names the copy names that file.
TEST_F(CopyNamesTest, ACopyWhoseNameIsTakenTakesTheNextFreeNameAndTellsIt)
{
    session().login.zt_name = kSetName;
    const QString bk = folder("bk");
    struct Writer {
        const char* what;
        QString folder;
        QString name;
        std::function<QString()> run;
        QString tells; // the text before the copy's path; null: it names no file
    };
    kav::BackupOptions o;
    o.path = bk;
    o.autoBackup = true;
    std::vector<Writer> writers {
        { "the backup window", bk, kav::BackupService::backupFileName(kSetName, at),
            [&] { return kav::BackupRestore(session(), prompt).backup(o, at).written; }, QString() },
        { "the automatic backup", bk, kav::BackupService::backupFileName(kSetName, at.addSecs(1)),
            [&] { return kav::BackupService(session(), &prompt).backupDatabase(at.addSecs(1)); }, QString() },
        { "the data clearing", set.dir(), kav::BackupService::backupFileName(kSetName, at),
            [&] { return kav::DataClearing(session(), prompt).backup(at); },
            QString::fromUtf8("备份成功！备份文件保存在") },
        // The settlement's backup is told on the way; nothing is settled
        // before the date given.
        { "the year-end settlement", set.dir(), kav::BackupService::backupFileName(kSetName + "(数据结算)", at),
            [&] {
                const QString told = QString::fromUtf8("备份成功！备份文件保存在：");
                prompt.clear();
                EXPECT_TRUE(kav::YearEndSettlement(session(), prompt).settle(QDate(2000, 1, 1), true, at));
                for (const QString& t : prompt.texts())
                    if (t.startsWith(told))
                        return QDir::fromNativeSeparators(t.mid(told.size()));
                return QString();
            },
            QString() },
    };
    if (!onServer()) {
        QString id;
        {
            kav::RegistryRead reg(session().dm());
            id = reg.db().value("select id from qmv_xtzt where zt_sn='100001'");
        }
        writers.push_back({ "the account-set window", folder("sets"),
            kav::BackupService::backupFileName(QString::fromUtf8("默认帐套"), at),
            [&, id] { return kav::AccountSets(session(), prompt).backupToFolder(id, folder("sets"), at); }, QString() });
    }
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        const QString taken = QDir(w.folder).filePath(w.name);
        {
            QFile other(taken);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("a file that was there before");
        }
        markState(db(), QString::fromUtf8(w.what));
        const QString copy = w.run();
        ASSERT_FALSE(copy.isEmpty()) << prompt.last().toStdString();
        EXPECT_EQ(bytesOf(taken), "a file that was there before");
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(w.folder).absolutePath());
        EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(taken).completeBaseName() + "(2).DAT");
        EXPECT_EQ(stateIn(copy), QStringLiteral("state:") + QString::fromUtf8(w.what));
        if (!w.tells.isNull()) {
            EXPECT_EQ(prompt.last(), w.tells + QDir::toNativeSeparators(copy));
        }
    }
}

// Two copies of the program restore the set from two backups, and a third
// makes the automatic backup into the same folder, all three at once and in
// one second. Each restore either replaced the set and names the file that
// holds the state it replaced, or was refused as busy (another copy held the
// set longer than a restore waits: a loaded machine) and replaced nothing;
// the backup holds one of the states the set went through, in a file of its
// own, or was refused as busy and wrote none. Run once as it comes, and once
// while another copy holds the set's write lock throughout: both restores
// are then refused and replace nothing.
TEST_F(CopyNamesTest, TwoRestoresAndABackupOfOneSecondKeepEveryStateInTheFileTheyName)
{
    session().login.zt_name = kSetName;
    // Enough rows that a copy takes a while: the three overlap.
    db().exec("with recursive n(i) as (select 1 union all select i+1 from n where i<40000) "
              "insert into qmv_log (log_time, a_name, log_note) select '2024-01-01', 'admin', "
              "'同一秒内的两次恢复和一次备份 ' || i from n");
    for (const bool held : { false, true }) {
        SCOPED_TRACE(held ? "while another copy holds the write lock" : "as it comes");
        const QString bk = folder(held ? "bk-held" : "bk");
        db().exec("delete from qmv_backup");
        db().exec("insert into qmv_backup (back_auto,back_exit,back_sj,back_days,back_path) values (1,0,12,0,?)", { bk });
        const QString archives = folder(held ? "archives-held" : "archives");
        QStringList archive;
        for (const char* state : { "X1", "X2" }) {
            markState(db(), state);
            const QString file = QDir(archives).filePath(QStringLiteral("%1.DAT").arg(state));
            ASSERT_TRUE(kav::BackupService(session(), &prompt).copyOpenDatabase(file)) << prompt.last().toStdString();
            archive << file;
        }
        markState(db(), "S0");

        const QString go = programFile(held ? "go-held" : "go");
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        const QStringList common { set.dir(), set.accountSetName() };
        std::optional<kav::Transaction> hold;
        const QStringList out = runAtOnce(QStringLiteral("restore-or-back-up"),
            { common + QStringList { archive[0], QString::number(second), go },
                common + QStringList { archive[1], QString::number(second), go },
                common + QStringList { "backup", QString::number(second), go } },
            go, [&] {
                if (held)
                    hold.emplace(db());
            });
        hold.reset();
        ASSERT_EQ(out.size(), 3);
        const QString refusedBusy = QStringLiteral("restore ") + QString(kav::kRestoreBusy).replace("\r\n", "|");

        // What each restore says it saved, and the state that file holds; a
        // refused restore names no file.
        QStringList savedIn;
        QStringList restored; // the states of the restores that were done
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(out[i].toStdString());
            if (out[i] == refusedBusy) {
                savedIn << QString();
                continue;
            }
            ASSERT_TRUE(out[i].startsWith(QStringLiteral("restore ") + kav::kRestoreDone));
            const qsizetype at = out[i].indexOf(kSaved);
            ASSERT_GE(at, 0);
            savedIn << QDir::fromNativeSeparators(out[i].mid(at + kSaved.size()).section(QLatin1Char('|'), 1, 1));
            restored << QStringLiteral("X%1").arg(i + 1);
        }
        const QStringList backupLine = out[2].split(QLatin1Char(' '));
        ASSERT_GE(backupLine.size(), 2) << out[2].toStdString();
        ASSERT_EQ(backupLine[0], "backup") << out[2].toStdString();
        const QString backedUp = backupLine[1];
        // The backup answers no file only when it was told busy.
        if (backedUp.isEmpty()) {
            EXPECT_TRUE(out[2].contains(kav::kAccountSetBusy) || out[2].contains(kav::kAccountSetRestored))
                << out[2].toStdString();
        }

        // The restores that were done took turns: the first replaced S0, the
        // second what the first restored, and the set holds what the last one
        // restored (S0 when both were refused). A refused restore replaced
        // nothing: its state is in the set only when it was done.
        if (held) {
            EXPECT_TRUE(restored.isEmpty()) << restored.join(",").toStdString();
        }
        std::printf("restores done: %s; backup: %s\n", qPrintable(restored.join(QLatin1Char(','))),
            backedUp.isEmpty() ? "refused" : "made");
        const QString live = db().value("select log_note from qmv_log where log_note like 'state:%'");
        QStringList order = restored;
        if (order.size() == 2 && live == "state:X1")
            order = QStringList { "X2", "X1" };
        EXPECT_EQ(live, "state:" + (order.isEmpty() ? QStringLiteral("S0") : order.last()));
        QString before = QStringLiteral("S0");
        for (const QString& state : order) {
            const QString file = savedIn[state == "X1" ? 0 : 1];
            EXPECT_EQ(stateIn(file), "state:" + before) << state.toStdString() << " saved " << file.toStdString();
            before = state;
        }
        // The backup holds one of the states the set went through, in a file of
        // its own.
        QStringList files;
        for (const QString& f : savedIn)
            if (!f.isEmpty())
                files << QFileInfo(f).absoluteFilePath();
        if (!backedUp.isEmpty()) {
            const QString backupState = stateIn(backedUp);
            EXPECT_TRUE(QStringList({ "state:S0", "state:X1", "state:X2" }).contains(backupState))
                << backupState.toStdString();
            files << QFileInfo(backedUp).absoluteFilePath();
        }
        const qsizetype named = files.size();
        files.removeDuplicates();
        EXPECT_EQ(files.size(), named) << files.join(", ").toStdString();
        // All of them are copies of the one second the three ran in, and the
        // folder holds no other: a refused restore or backup left no copy.
        for (const QString& f : files)
            EXPECT_TRUE(QFileInfo(f).fileName().startsWith(
                kav::BackupService::backupFileName(kSetName, QDateTime::fromSecsSinceEpoch(second)).chopped(4)))
                << f.toStdString();
        QStringList inFolder;
        for (const QFileInfo& f : QDir(bk).entryInfoList(QDir::Files | QDir::Hidden))
            inFolder << f.absoluteFilePath();
        files.sort();
        inFolder.sort();
        EXPECT_EQ(inFolder, files);
    }
}

} // namespace kavtest
