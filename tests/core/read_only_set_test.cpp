// An account set the program cannot write is said to be so, in Chinese, with
// the folder or the file that is read-only, never as a damaged database or in
// the driver's English.
//
// The tests run as root, whom file modes do not stop. So the program is run
// again as a child process that gives up root for the user nobody before it
// opens the set: the modes then hold, as for any operator.
#include "child_process.h"
#include "temp_program.h"

#include "core/combo_lists.h"
#include "core/db/data_module.h"
#include "core/db/not_writable.h"
#include "core/exception_text.h"
#include "core/schema/registry.h"
#include "core/session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <grp.h>
#include <unistd.h>

namespace kavtest {

namespace {

// Opens the delivered account set of the program folder (args[0]) as the
// program does at start-up, and prints what the operator would be shown.
int openAsOperator(const QStringList& args)
{
    if (geteuid() == 0) {
        const gid_t nogroup = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0)
            return 2;
    }
    kav::DataModule dm(args.value(0));
    QString shown = QStringLiteral("opened");
    try {
        if (args.value(1) == QLatin1String("start"))
            dm.create();
        else
            dm.connectDb(args.value(1));
    } catch (const kav::DbError& e) {
        shown = kav::describeException(e.message()).text;
    }
    std::fputs(shown.toUtf8().constData(), stdout);
    return 0;
}

const bool registered = registerChild(QStringLiteral("open-as-operator"), openAsOperator);

// Reads the account-set list of the login from the registry of the program
// folder (args[0]) as the operator, and prints what he would be shown.
int listSetsAsOperator(const QStringList& args)
{
    if (geteuid() == 0) {
        const gid_t nogroup = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0)
            return 2;
    }
    kav::Session session(args.value(0));
    QString shown = QStringLiteral("listed");
    try {
        kav::setZtComList(session, QStringLiteral("qmv_xtzt"), QStringLiteral("zt_name"), QStringLiteral("zt_dbname"),
            QStringLiteral("zt_sn"));
    } catch (const kav::DbError& e) {
        shown = kav::describeException(e.message()).text;
    }
    std::fputs(shown.toUtf8().constData(), stdout);
    return 0;
}

const bool registeredList = registerChild(QStringLiteral("list-sets-as-operator"), listSetsAsOperator);

QString runChild(const QString& child, const QStringList& args)
{
    auto p = startChild(child, args);
    if (!p->waitForFinished(60000))
        return QStringLiteral("timed out");
    return QString::fromUtf8(p->readAllStandardOutput());
}

QString runOpen(const QString& programDir, const QString& what)
{
    auto p = startChild(QStringLiteral("open-as-operator"), { programDir, what });
    if (!p->waitForFinished(60000))
        return QStringLiteral("timed out");
    return QString::fromUtf8(p->readAllStandardOutput());
}

void setMode(const QString& path, QFile::Permissions p)
{
    ASSERT_TRUE(QFile::setPermissions(path, p)) << path.toStdString();
}

const QFile::Permissions kReadAll = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kExecAll = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
const QFile::Permissions kWriteAll = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

} // namespace

class ReadOnlySetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog.openEmptyAccountSet();
        prog.db().exec("create table t (a integer)");
        prog.db().close();
        QFile::copy(prog.path("data/qmv.mdb"), prog.path("data/qmv_002.mdb"));
        // The operator may enter the program folder and read everything.
        setMode(prog.dir(), kReadAll | kExecAll | QFile::WriteOwner);
    }
    void TearDown() override
    {
        // Writable again, so the folder can be removed.
        QFile::setPermissions(prog.path("data"), kReadAll | kExecAll | kWriteAll);
    }
    TempProgram prog;
};

TEST_F(ReadOnlySetTest, AReadOnlyDataFolderIsNamedAtStartUp)
{
    for (const char* f : { "data/qmv.mdb", "data/qmv_002.mdb" })
        setMode(prog.path(f), kReadAll | kWriteAll);
    setMode(prog.path("data"), kReadAll | kExecAll);
    const QString shown = runOpen(prog.dir(), QStringLiteral("start"));
    EXPECT_EQ(shown, kav::notWritableFolderText(QDir::toNativeSeparators(prog.path("data"))));
    EXPECT_FALSE(shown.contains(QStringLiteral("数据库格式不可识别")));
    // Choosing another set at login says the same.
    EXPECT_EQ(runOpen(prog.dir(), QStringLiteral("qmv_002.mdb")),
        kav::notWritableFolderText(QDir::toNativeSeparators(prog.path("data"))));
}

TEST_F(ReadOnlySetTest, AReadOnlyAccountSetFileIsNamed)
{
    setMode(prog.path("data"), kReadAll | kExecAll | kWriteAll);
    setMode(prog.path("data/qmv_002.mdb"), kReadAll);
    setMode(prog.path("data/qmv.mdb"), kReadAll | kWriteAll);
    const QString shown = runOpen(prog.dir(), QStringLiteral("qmv_002.mdb"));
    EXPECT_EQ(shown, kav::notWritableFileText(prog.path("data/qmv_002.mdb")));
    EXPECT_FALSE(shown.contains(QStringLiteral("readonly")));
    // A writable set beside it opens.
    EXPECT_EQ(runOpen(prog.dir(), QStringLiteral("start")), QStringLiteral("opened"));
}

// The login's list of account sets, read from the registry beside the sets,
// names a read-only data folder in Chinese rather than SQLite's "cannot open
// database codeinfo.dll: attempt to write a readonly database".
TEST_F(ReadOnlySetTest, TheAccountSetListOnAReadOnlyDataFolderNamesTheFolder)
{
    QFile::setPermissions(prog.path("data"), kReadAll | kExecAll | kWriteAll);
    kav::makeRegistryFile(prog.path("data/codeinfo.dll"));
    setMode(prog.path("data/codeinfo.dll"), kReadAll | kWriteAll);
    setMode(prog.path("data"), kReadAll | kExecAll);
    const QString shown = runChild(QStringLiteral("list-sets-as-operator"), { prog.dir() });
    EXPECT_EQ(shown, kav::notWritableFolderText(QDir::toNativeSeparators(prog.path("data"))));
    EXPECT_FALSE(shown.contains(QStringLiteral("readonly")));
    // Writable, the list is read.
    setMode(prog.path("data"), kReadAll | kExecAll | kWriteAll);
    EXPECT_EQ(runChild(QStringLiteral("list-sets-as-operator"), { prog.dir() }), QStringLiteral("listed"));
}

TEST(ExceptionText, ReadOnlyTextsAreChineseAndNotADamagedSet)
{
    const QString folder = kav::notWritableFolderText(QStringLiteral("/opt/shop/data"));
    EXPECT_TRUE(folder.contains(QStringLiteral("/opt/shop/data")));
    EXPECT_EQ(kav::describeException(folder).text, folder);
    EXPECT_FALSE(kav::describeException(folder).quit);
    const QString file = kav::notWritableFileText(QStringLiteral("/opt/shop/data/qmv.mdb"));
    EXPECT_EQ(kav::describeException(file).text, file);
    EXPECT_FALSE(kav::describeException(file).quit);
    // Whatever else makes SQLite refuse a write: told in Chinese too.
    const QString refused = QStringLiteral("attempt to write a readonly database\nSQL: insert into qmv_log ...");
    EXPECT_EQ(kav::describeException(refused).text, kav::kReadOnly);
    EXPECT_FALSE(kav::describeException(refused).quit);
}

} // namespace kavtest
