// The build writes the delivered databases into the program folder, where
// ./run.sh works: a rebuild after an update keeps an account set that is in
// use and the registry of further sets, and the login brings the set to the
// table definitions of the new build.
#include "temp_program.h"

#include "app/login_logic.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

// The build's step: the generator of the delivered databases on a program's
// data folder, with the stamp file the build keeps.
int runGenerator(const kavtest::TempProgram& prog)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(KAV_MAKE_DATABASES), { prog.path("data"), prog.path("databases.stamp") });
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(DeliveredDatabases, ARebuildKeepsTheSetsInUseAndTheLoginBringsTheNewDefinitions)
{
    kavtest::TempProgram prog;
    ASSERT_EQ(runGenerator(prog), 0);
    const QString first = prog.path("data/qmv.mdb");
    const QString registry = prog.path("data/codeinfo.dll");
    ASSERT_TRUE(QFile::exists(first));
    ASSERT_TRUE(QFile::exists(registry));

    // The shop works in the delivered set, made by a build whose definitions
    // had no colour short code for goods, and has made a second set.
    {
        kav::Db set;
        set.open(first);
        set.exec("insert into qmv_jhd (gl_djh, ghs_sn, ck_sn, j_jhrq, j_yfje, a_name) "
                 "values ('CJ24030700001', '100001', '100001', '2024-03-07', 30, 'admin')");
        set.exec("insert into qmv_jhsp (gl_djh, g_sn, jh_sl, jh_dj, jh_je) values ('CJ24030700001', 'G1', 3, 10, 30)");
        set.exec("alter table qmv_goods drop column color_jm");
        const QString second = prog.path("data/qmv_100002.mdb");
        kav::makeAccountSetFile(second);
        kav::Db zt;
        zt.open(registry);
        zt.exec("insert into qmv_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) "
                "values ('100002', '第二帐套', 1, 0, 'qmv_100002.mdb')");
    }
    // The update's definitions differ from those the files were made with.
    {
        QFile stamp(prog.path("databases.stamp"));
        ASSERT_TRUE(stamp.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stamp.write("the definitions of an earlier build\n");
    }
    const QByteArray setBefore = bytesOf(first);
    const QByteArray registryBefore = bytesOf(registry);

    ASSERT_EQ(runGenerator(prog), 0);
    EXPECT_EQ(bytesOf(first), setBefore);
    EXPECT_EQ(bytesOf(registry), registryBefore);

    kav::ScriptedPrompt prompt;
    kav::LoginLogic logic(prog.session(), prompt);
    const QList<kav::AccountSetItem> sets = logic.loadAccountSets();
    ASSERT_EQ(sets.size(), 2);
    const kav::AccountSetItem firstSet = sets[0].dbname == "qmv.mdb" ? sets[0] : sets[1];
    logic.setAdminValue(firstSet);
    ASSERT_TRUE(logic.login("admin", "", firstSet));
    kav::Db& db = prog.db();
    EXPECT_TRUE(db.columnNames("qmv_goods").contains("color_jm"));
    EXPECT_EQ(db.value("select j_yfje from qmv_jhd where gl_djh='CJ24030700001'"), "30");
    EXPECT_EQ(db.value("select jh_sl from qmv_jhsp where gl_djh='CJ24030700001'"), "3");
    EXPECT_TRUE(QFile::exists(prog.path("data/qmv_100002.mdb")));
}

} // namespace
