// Tables of the front desk, the point of sale and members, the processing
// and stock-in/out documents, fixed assets, contracts, couriers and stores:
// their shape and their default rows in a fresh account set.

#include "account_set.h"
#include "core/db/db.h"
#include "core/product_info.h"

#include <gtest/gtest.h>

namespace {

struct Shape {
    const char* table;
    int columns; // id included
    int rows; // default rows
    const char* lastColumn; // a column dropped or moved shows here too
};

const Shape kShapes[] = {
    // front desk and repair
    { "qmv_wxd", 54, 0, "a_name" },
    { "qmv_wxsp", 20, 0, "ids" },
    { "qmv_wxcs", 4, 0, "cs_flag" },
    { "qmv_bxsm", 3, 4, "bx_mr" },
    { "qmv_pzmb", 10, 1, "a_name" },
    { "qmv_pzmbnr", 9, 0, "bx_mc" },
    { "qmv_pzzc", 13, 0, "a_name" },
    { "qmv_pzzcnr", 11, 0, "g_xlh" },
    { "qmv_pzzctmp", 12, 0, "g_xlh" },
    // point of sale, members, points, text messages, payments
    { "qmv_posxsd", 28, 0, "pos_zjf" },
    { "qmv_posxssp", 24, 0, "g_xlh" },
    { "qmv_poscs", 11, 1, "pos_zlws" },
    { "qmv_posprint", 17, 1, "pp_bzxx" },
    { "qmv_posfont", 2, 1, "font_size" },
    { "qmv_gnb", 3, 12, "gn_jz" },
    { "qmv_poshb", 25, 0, "jb_note" },
    { "qmv_jbgl", 9, 0, "jb_note" },
    { "qmv_crk", 8, 0, "a_name2" },
    { "qmv_hyfl", 6, 2, "hl_jfsx" },
    { "qmv_hyxx", 39, 1, "hy_chk" },
    { "qmv_hyjbxx", 7, 0, "hj_jfsx" },
    { "qmv_hyyh", 9, 1, "hh_note" },
    { "qmv_hyczzs", 8, 0, "hs_note" },
    { "qmv_hyxf", 23, 0, "a_name" },
    { "qmv_jfsz", 24, 1, "jf_icktype" },
    { "qmv_jfdh", 6, 0, "jf_note" },
    { "qmv_dhd", 9, 0, "ck_sn" },
    { "qmv_dhzp", 9, 0, "gl_djh2" },
    { "qmv_sms", 5, 0, "a_name" },
    { "qmv_smshy", 7, 0, "a_name" },
    { "qmv_smscs", 6, 0, "sms_xfnote" },
    { "qmv_wxfk", 20, 0, "a_name" },
    { "qmv_ghsfk", 11, 0, "ghs_sn" },
    { "qmv_khfk", 12, 0, "kh_sn" },
    { "qmv_fkmx", 5, 0, "fk_lx" },
    // processing, plans, splits and bundles, loans, exchanges, stock in and out
    { "qmv_scjgd", 11, 0, "a_name" },
    { "qmv_scjgdlb", 15, 0, "a_name" },
    { "qmv_scjgdpl", 18, 0, "a_name" },
    { "qmv_jgrkd", 18, 0, "sc_yhje" },
    { "qmv_jgrksp", 13, 0, "g_xlh" },
    { "qmv_wfjgd", 27, 0, "a_name" },
    { "qmv_wfjgdpl", 15, 0, "a_name" },
    { "qmv_wfshd", 24, 0, "gl_djh2" },
    { "qmv_wftzd", 11, 0, "a_name" },
    { "qmv_wftzdpl", 15, 0, "gl_djh2" },
    { "qmv_plan", 16, 0, "a_name" },
    { "qmv_planlb", 10, 0, "a_name" },
    { "qmv_planpl", 14, 0, "a_name" },
    { "qmv_cfd", 13, 0, "cf_note" },
    { "qmv_cfsp", 8, 0, "a_name" },
    { "qmv_kbd", 13, 0, "kb_note" },
    { "qmv_kbsp", 8, 0, "a_name" },
    { "qmv_cfkbmb", 8, 0, "pl_flag" },
    { "qmv_khjh", 12, 0, "jh_note" },
    { "qmv_khjhsp", 25, 0, "a_name" },
    { "qmv_xshhd", 25, 0, "ls_dhbz" },
    { "qmv_xshhsp", 27, 0, "gl_djh2" },
    { "qmv_jhgl", 12, 0, "jh_flag" },
    { "qmv_ckjth", 6, 0, "jt_rq" },
    { "qmv_rkd", 12, 0, "rk_chkrq" },
    { "qmv_rksp", 14, 0, "g_xlh" },
    { "qmv_ckd", 12, 0, "ck_chkrq" },
    { "qmv_cksp", 15, 0, "g_xlh" },
    { "qmv_shdj", 16, 0, "sh_kmmc" },
    { "qmv_shsp", 9, 0, "a_name" },
    // fixed assets, contracts, contact logs, couriers, stores
    { "qmv_gdzc", 42, 0, "a_name" },
    { "qmv_gdzcbf", 9, 0, "a_name" },
    { "qmv_gdzcbg", 24, 0, "a_name" },
    { "qmv_gdzcjy", 18, 0, "a_name" },
    { "qmv_gdzcwx", 14, 0, "a_name" },
    { "qmv_gdzclb", 3, 1, "lb_name" },
    { "qmv_gdzccs", 4, 5, "gs_flag" },
    { "qmv_htgl", 14, 0, "ghs_sn" },
    { "qmv_khhtgl", 8, 0, "kh_sn" },
    { "qmv_ftpcs", 6, 0, "ftp_folder" },
    { "qmv_ghslx", 5, 0, "ghs_sn" },
    { "qmv_khlx", 5, 0, "kh_sn" },
    { "qmv_ywyrz", 4, 0, "u_sn" },
    { "qmv_kdd", 23, 0, "a_name" },
    { "qmv_kdgs", 3, 23, "kg_name" },
    { "qmv_fd", 4, 1, "fd_dcrq" },
    { "qmv_lsfdxx", 7, 0, "fd_note" },
    { "qmv_zcmx", 7, 0, "a_name" },
};

class FrontDeskPosAndDormantTables : public ::testing::Test {
protected:
    kav::Db& db() { return set.db(); }
    kavtest::AccountSet set;
};

} // namespace

TEST_F(FrontDeskPosAndDormantTables, HaveTheirColumnsAndDefaultRows)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.table);
        const QStringList cols = db().columnNames(s.table);
        ASSERT_EQ(cols.size(), s.columns);
        EXPECT_EQ(cols.first(), "id");
        EXPECT_EQ(cols.last(), s.lastColumn);
        EXPECT_EQ(db().value(QString("select count(*) from [%1]").arg(s.table)).toInt(), s.rows);
    }
}

TEST_F(FrontDeskPosAndDormantTables, DefaultRowsCarryTheirValues)
{
    const QString brand = kav::productInfo().productBrand;
    const struct {
        const char* sql;
        QString expected;
    } cases[] = {
        // receipt texts joined from the brand; the paper width is not inserted
        { "select pp_bt1 from qmv_posprint", brand + QString::fromUtf8("旗舰店") },
        { "select pp_bt2 from qmv_posprint", QString::fromUtf8("欢迎惠顾") },
        { "select pp_jz1 from qmv_posprint", QString::fromUtf8("欢迎使用") + brand + "Qomiva" },
        { "select pp_jz2 from qmv_posprint", QString::fromUtf8("管理软件 ") + brand + QString::fromUtf8("是专家") },
        { "select pp_khs||'|'||pp_fs||'|'||pp_dyfs||'|'||pp_dyj from qmv_posprint", "2|1|0|0" },
        { "select pp_bzxx from qmv_posprint", "True" },
        { "select pp_zjdy from qmv_posprint", "False" },
        { "select count(*) from qmv_posprint where pp_kd is null", "1" },
        // the store row, its export date an empty text rather than NULL
        { "select fd_sn||'|'||fd_name from qmv_fd", "100001|" + brand + QString::fromUtf8("旗舰店") },
        { "select count(*) from qmv_fd where fd_dcrq=''", "1" },
        // couriers, numbered 1001 to 1023 in their order
        { "select group_concat(kg_sn||kg_name, ',') from (select * from qmv_kdgs where id in (1,2,21,23) order by id)",
            QString::fromUtf8("1001EMS,1002顺丰快递,1021全速通国际快递,1023联合快递") },
        { "select count(*) from qmv_kdgs where kg_sn=cast(1000+id as text)", "23" },
        // codes that look like numbers stay texts
        { "select hy_bh||'|'||hy_name||'|'||hl_sn||'|'||hh_sn||'|'||hy_jrrq from qmv_hyxx",
            QString::fromUtf8("0000|无卡客户|100001|100001|2010-01-01") },
        { "select hy_sj from qmv_hyxx", "False" },
        { "select count(*) from qmv_hyxx where hy_zjf=0 and hy_cs=0 and hy_dqrq is null and hy_chk=0", "1" },
        { "select pos_jzqz||'|'||pos_jsqz||'|'||pos_jews||'|'||pos_kxjk from qmv_poscs", "24|25|2|0" },
        { "select pos_dkqx from qmv_poscs", "True" },
        { "select group_concat(hl_sn||hl_name||hl_zk||'/'||hl_jfxx||'/'||hl_jfsx, ',') from qmv_hyfl",
            QString::fromUtf8("100001普通会员1.0/0.0/0.0,100002初级会员1.0/1.0/999999.0") },
        { "select hh_name||'|'||hh_yh1||'|'||hh_zlname||'|'||hh_note from qmv_hyyh",
            QString::fromUtf8("不优惠|1.0|存款优惠|实际款=所付存款*1") },
        { "select count(*) from qmv_jfsz where jf_jfgz=1 and jf_hyr1='' and jf_hyrmy2='' and jf_hyrzk=0", "1" },
        { "select group_concat(gn_name||gn_jz, ',') from (select * from qmv_gnb where id in (1,8,12) order by id)",
            QString::fromUtf8("付款结账187,挂单119,设为赠品123") },
        { "select font_size from qmv_posfont", "14" },
        // front desk
        { "select group_concat(bx_mc, '|') from qmv_bxsm",
            QString::fromUtf8("新增保修说明...|一年保修,一月保换|三年保修,三月保换|不保修") },
        { "select bx_mc from qmv_bxsm where bx_mr=1", QString::fromUtf8("一年保修,一月保换") },
        { "select gl_djh||'|'||mb_name||'|'||mb_hjje||'|'||mb_rq||'|'||a_name from qmv_pzmb",
            QString::fromUtf8("xt0001|系统默认配置模板|5108.0|2012-05-18|admin") },
        { "select mb_gy from qmv_pzmb", "True" },
        // fixed-asset dictionaries
        { "select lb_sn||lb_name from qmv_gdzclb", QString::fromUtf8("100001默认类别") },
        { "select group_concat(gs_sn||gs_name||gs_flag, ',') from qmv_gdzccs",
            QString::fromUtf8("100001默认部门1,100002默认保管人2,100003默认使用人3,100004台4,100005默认审核人5") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().value(c.sql), c.expected) << c.sql;
}

TEST_F(FrontDeskPosAndDormantTables, OnlyTheBranchStoreCodeIsDeclaredNotNull)
{
    const QString nullable
        = "select group_concat(name, ',') from pragma_table_info(?) where [notnull]=1 and type<>'bit'";
    EXPECT_EQ(db().value(nullable, { "qmv_lsfdxx" }), "fd_sn");
    for (const Shape& s : kShapes) {
        if (QString(s.table) == "qmv_lsfdxx")
            continue;
        EXPECT_EQ(db().value(nullable, { s.table }), "") << s.table;
    }
    EXPECT_THROW(db().exec("insert into qmv_lsfdxx (fd_name) values ('x')"), kav::DbError);
    db().exec("insert into qmv_lsfdxx (fd_sn, fd_name) values ('100002', 'x')");
    EXPECT_EQ(db().value("select count(*) from qmv_lsfdxx"), "1");
}

TEST_F(FrontDeskPosAndDormantTables, TypesKeepTheirDocumentedSpelling)
{
    const QString type = "select type from pragma_table_info(?) where name=?";
    EXPECT_EQ(db().value(type, { "qmv_jfsz", "jf_dbrq1" }), "varchar(32)");
    EXPECT_EQ(db().value(type, { "qmv_jfsz", "jf_hyrmy2" }), "varchar(2)");
    EXPECT_EQ(db().value(type, { "qmv_wxd", "u_sn" }), "varchar (32)");
    EXPECT_EQ(db().value(type, { "qmv_wxd", "gl_djh2" }), "nvarchar (16)");
    EXPECT_EQ(db().value(type, { "qmv_sms", "sms_note" }), "nvarchar (250)");
    EXPECT_EQ(db().value(type, { "qmv_scjgdpl", "pl_wh" }), "nvarchar (255)");
}
