/*
 * Calls small session-wide routines on a fresh account set and checks the rows and files they
 * leave behind. The usual path is to insert rows by plain SQL, call the routine with s(), and read
 * the tables back through db() or rowsText. The base fixture has already logged in admin, so
 * routines that work on the operator's own rows match a_name 'admin', and rows of 'lily' stand for
 * another operator. The tests do not depend on one another, because each runs on an account set of
 * its own.
 */
#include "core/operation_log.h"
#include "core/shared_routines.h"
#include "services_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using kavtest::ServicesTest;

namespace {

// Adds nothing to the base class; it gives these tests a suite name, so a filter on
// SharedRoutinesTest runs them alone.
class SharedRoutinesTest : public ServicesTest { };

TEST_F(SharedRoutinesTest, LogKeepsTheFirst200Characters)
{
    kav::saveLog(s(), "登录系统");
    // 250 characters: the cut at 200 keeps all 150 Chinese ones and 50 of the x. In UTF-8 the
    // Chinese part alone is 450 bytes, so a limit counted in bytes would fail here.
    const QString longText = QString(150, QChar(0x5355)) + QString(100, QLatin1Char('x'));
    kav::saveLog(s(), longText);
    const kav::Rows r = db().rows("select log_time, a_name, log_note from qmv_log order by id");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, "a_name"), "admin");
    EXPECT_EQ(r.text(0, "log_note"), "登录系统");
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(r.text(0, "log_time")).hasMatch());
    EXPECT_EQ(r.text(1, "log_note"), longText.left(200));
    // A character outside the basic plane is never cut in half.
    const QString astral = QString(199, QLatin1Char('a')) + QString::fromUcs4(U"\U00020000") + "b";
    // The astral character takes two UTF-16 units, the 200th and 201st. A plain left(200) would
    // keep only its first half, so the whole character is dropped and 199 are stored.
    kav::saveLog(s(), astral);
    EXPECT_EQ(db().value("select log_note from qmv_log where id=3"), QString(199, QLatin1Char('a')));
}

TEST_F(SharedRoutinesTest, ScratchRowsOfTheOperatorOnly)
{
    // Each table gets one row of the operator and one of someone else; only G2 may be left
    // afterwards.
    for (const char* t : { "qmv_tempspxf", "qmv_tempspxf2" })
        db().exec(QStringLiteral("insert into %1 (g_sn, a_name) values ('G1', 'admin'), ('G2', 'lily')").arg(t));
    db().exec("insert into qmv_pzzctmp (gl_djh, a_name) values ('XS1', 'admin'), ('XS2', 'admin'), ('XS1', 'lily')");
    kav::clearTempSpxf(s());
    EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_tempspxf"), "G2");
    EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_tempspxf2"), "G2");
    // Both the document number and the operator must match: XS2 of admin stays for its number, XS1
    // of lily for its owner.
    kav::deletePzzcTmp(s(), "XS1");
    EXPECT_EQ(db().value("select group_concat(gl_djh || a_name) from qmv_pzzctmp"), "XS2admin,XS1lily");
}

TEST_F(SharedRoutinesTest, PseudoGoodsGetsAStockRowInEveryWarehouse)
{
    db().exec("insert into qmv_ckxx (ck_sn, ck_name) values ('100002', '二号仓'), ('100003', '三号仓')");
    // The pseudo goods 00000000 already has a row in 100002, with its other columns null. The G1
    // row in 100003 must not pass for a row of the pseudo goods there.
    db().exec("insert into qmv_kcsp (g_sn, ck_sn, kc_sl) values ('00000000', '100002', 5), ('G1', '100003', 1)");
    kav::checkYhspKc(s());
    // The second call must add nothing: one row for each warehouse, and the existing one keeps its
    // 5 and its nulls instead of being reset to zeros.
    kav::checkYhspKc(s());
    EXPECT_EQ(rowsText("select ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl from qmv_kcsp where g_sn='00000000' "
                       "order by ck_sn"),
        "100001/0/0/0/0,100002/5///,100003/0/0/0/0");
}

TEST_F(SharedRoutinesTest, SecondaryUnit)
{
    db().exec("insert into qmv_goods (g_sn, dw_name) values ('G1', '个'), ('G2', '瓶')");
    db().exec("insert into qmv_goodsdw (g_sn, dw_name, g_zhxs) values ('G1', '包', 0), ('G1', '箱', 24), "
              "('G1', '托', 480)");
    // For G1 the unit with factor 0 is passed over and 24 is taken rather than 480. G2 has no
    // further units, so its own unit is used with factor 1.
    kav::setSpFzdw(s(), "G1");
    kav::setSpFzdw(s(), "G2");
    EXPECT_EQ(rowsText("select dw_name2, g_zhxs from qmv_goods where g_sn='G1'"), "箱/24");
    EXPECT_EQ(rowsText("select dw_name2, g_zhxs from qmv_goods where g_sn='G2'"), "瓶/1");
    db().exec("drop table qmv_goodsdw");
    kav::setSpFzdw(s(), "G1"); // errors are ignored
}

TEST_F(SharedRoutinesTest, AreasTypedForPartnersJoinTheAreaList)
{
    // The default areas are 100001 to 100003, 省会地区 among them.
    kav::checkAddZone(s(), "");
    kav::checkAddZone(s(), "省会地区");
    EXPECT_EQ(db().value("select count(*) from qmv_zone"), "3");
    // An unknown name takes the code after the highest one, 100003 giving 100004, along with its
    // pinyin initials and a default flag that is off.
    kav::checkAddZone(s(), "中山");
    EXPECT_EQ(
        rowsText("select z_sn, z_name, z_jm, z_default from qmv_zone where z_name='中山'"), "100004/中山/ZS/False");
}

TEST_F(SharedRoutinesTest, ContractsAndTheirAttachments)
{
    // Opening a file for writing does not create its folder, so ht has to exist before the first
    // touch.
    QDir(prog.dir()).mkpath("ht");
    auto touch = [this](const QString& rel) {
        QFile f(prog.path(rel));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    };
    touch("ht/a.doc");
    touch("ht/b.doc");
    touch("outside.doc");
    // Contracts 100003 and 100004 name the same b.doc. The remote one has to be deleted first,
    // while the file is still there to show that it was spared.
    db().exec("insert into qmv_htgl (ht_sn, ht_path, ht_fjname) values "
              "('100001', ?, 'a.doc'), ('100002', 'ht', '../outside.doc'), ('100003', '远程FTP服务器', 'b.doc'), "
              "('100004', 'ht\\', 'b.doc')",
        { prog.path("ht") });
    kav::setHtDj(s(), "100001", "200001", "CJ24030710001");
    EXPECT_EQ(db().value("select ghs_sn || '/' || gl_djh from qmv_htgl where ht_sn='100001'"), "200001/CJ24030710001");

    kav::deleteHt(s(), "100001");
    EXPECT_FALSE(QFile::exists(prog.path("ht/a.doc")));
    kav::deleteHt(s(), "100002"); // a name leading out of its folder: the row goes, the file stays
    EXPECT_TRUE(QFile::exists(prog.path("outside.doc")));
    kav::deleteHt(s(), "100003"); // kept on the remote server
    EXPECT_TRUE(QFile::exists(prog.path("ht/b.doc")));
    kav::deleteHt(s(), "100004"); // a folder relative to the program, written with a backslash
    EXPECT_FALSE(QFile::exists(prog.path("ht/b.doc")));
    // Every contract row goes, whether or not its file was deleted.
    EXPECT_EQ(db().value("select count(*) from qmv_htgl"), "0");
}

TEST_F(SharedRoutinesTest, HooksAnswerOk)
{
    EXPECT_EQ(kav::checkDjRq(s(), "CJ24030710001", "2024-03-07"), "ok");
    EXPECT_EQ(kav::checkUnShDj(s(), "CJ24030710001"), "ok");
    // Gives back nothing to compare; the test only shows that the call returns without throwing.
    kav::monthKcHook(s(), "100001", "2024-03");
}

} // namespace
