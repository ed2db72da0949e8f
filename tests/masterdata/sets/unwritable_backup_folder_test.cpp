// A backup into a folder the operator cannot write, and a restore whose
// safety copy must go to such a folder: told in Chinese with the folder,
// never in the engine's words ("unable to open database file"), and the set
// stays as it was.
//
// The tests run as root, whom file modes do not stop: the backup and the
// restore run in a child process that gives up root for the user nobody.
#include "child_process.h"
#include "system_tools_fixture.h"

#include "core/prompt.h"
#include "masterdata/sets/backup_service.h"

#include <QDirIterator>

#include <grp.h>
#include <unistd.h>

namespace kavtest {

namespace {

// args: program folder, account set (file name or server location),
// "backup" or "restore", the backup folder or the file to restore. Prints
// what the operator is told first.
int copyAsOperator(const QStringList& args)
{
    if (geteuid() == 0) {
        const gid_t nogroup = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0)
            return 2;
    }
    kav::Session session(args.value(0));
    kav::ScriptedPrompt prompt;
    try {
        session.dm().connectDb(args.value(1));
        session.login.a_name = QStringLiteral("admin");
        session.login.zt_name = QStringLiteral("默认帐套");
        session.login.zt_dbname = args.value(1);
        kav::BackupService service(session, &prompt);
        if (args.value(2) == QLatin1String("backup"))
            service.copyOpenDatabase(QDir(args.value(3)).filePath(QStringLiteral("copy.DAT")));
        else
            service.restoreDatabase(args.value(1), QStringLiteral("默认帐套"), args.value(3),
                QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    } catch (const kav::DbError& e) {
        prompt.warn(QStringLiteral("error: ") + e.message());
    }
    std::fputs((prompt.log.empty() ? QStringLiteral("nothing said") : prompt.log.front().text).toUtf8().constData(),
        stdout);
    return 0;
}

const bool registered = registerChild(QStringLiteral("copy-as-operator"), copyAsOperator);

QString run(const QStringList& args)
{
    auto p = startChild(QStringLiteral("copy-as-operator"), args);
    if (!p->waitForFinished(120000))
        return QStringLiteral("timed out");
    return QString::fromUtf8(p->readAllStandardOutput());
}

const QFile::Permissions kAll = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther
    | QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther | QFile::ExeOwner
    | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
const QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther
    | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;

// Everything under `dir` open to every user.
void openToAll(const QString& dir)
{
    QFile::setPermissions(dir, kAll);
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), kAll);
}

} // namespace

class UnwritableBackupFolderTest : public SystemToolsTest { };

TEST_F(UnwritableBackupFolderTest, TheFolderIsNamedInChineseAndNothingChanges)
{
    addGoods("G1", "备份前的商品", 5, 2);
    // A sound backup, made before the folders are closed to the operator.
    const QString copy = QDir(folder("bk")).filePath(QStringLiteral("before.DAT"));
    ASSERT_TRUE(kav::BackupService(session(), &prompt).copyOpenDatabase(copy)) << prompt.last().toStdString();
    addGoods("G2", "备份后的商品", 1, 1);
    const QString closed = folder("closed");
    // The restore's safety copy goes to the set's backup folder.
    db().exec("update qmv_backup set back_path=?", { QDir::toNativeSeparators(closed) });
    const QString name = set.accountSetName();
    const bool server = kav::Db::isServerLocation(name);
    if (!server)
        db().close();
    openToAll(set.dir());
    QFile::setPermissions(closed, kReadOnly);

    const struct {
        const char* action;
        QString arg;
        QString told;
    } cases[] = {
        { "backup", closed, kav::backupNotWritableText(closed) },
        { "restore", copy, kav::restoreSafetyNotWritableText(closed) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const QString told = run({ set.dir(), name, QString::fromUtf8(c.action), c.arg });
        EXPECT_EQ(told, c.told);
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(closed))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("unable to open"))) << told.toStdString();
    }
    QFile::setPermissions(closed, kAll);
    if (!server)
        db().open(dataFile(name), true);
    // Nothing was replaced and no copy was left.
    EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_goods where g_sn like 'G%' order by g_sn"), "G1,G2");
    EXPECT_EQ(QDir(closed).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace kavtest
