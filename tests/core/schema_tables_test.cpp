#include "account_set.h"
#include "core/product_info.h"
#include "core/schema/schema_catalog.h"
#include "core/schema/schema_ops.h"

#include <gtest/gtest.h>

using kav::SchemaCatalog;

namespace {

struct Figures {
    const char* table;
    int columns; // id included
    int rows; // default rows
};

// Columns and default rows of each table as documented.
const Figures kFigures[] = {
    // goods master tables
    { "qmv_goodsclass", 7, 2 },
    { "qmv_goods", 67, 1 },
    { "qmv_goodsprice", 4, 0 },
    { "qmv_goodstm", 4, 0 },
    { "qmv_goodsdw", 16, 0 },
    { "qmv_color", 3, 4 },
    { "qmv_dw", 3, 5 },
    { "qmv_ggxh", 3, 3 },
    { "qmv_hjxx", 5, 1 },
    { "qmv_plxx", 8, 0 },
    { "qmv_goodsremind", 8, 0 },
    { "qmv_ghsbj", 8, 0 },
    { "qmv_khbj", 8, 0 },
    // partners, warehouses, staff, operators, company
    { "qmv_ghsxx", 16, 1 },
    { "qmv_ghstype", 4, 3 },
    { "qmv_zone", 5, 3 },
    { "qmv_khxx", 19, 1 },
    { "qmv_khtype", 4, 6 },
    { "qmv_ckxx", 12, 1 },
    { "qmv_user", 21, 1 },
    { "qmv_admin", 13, 1 },
    { "qmv_company", 8, 1 },
    { "qmv_dept", 3, 1 },
    { "qmv_yhzh", 6, 6 },
    { "qmv_fylx", 4, 5 },
    { "qmv_fkfs", 3, 2 },
    { "qmv_djbz", 4, 0 },
    // purchase and sales documents
    { "qmv_jhd", 29, 0 },
    { "qmv_jhsp", 26, 0 },
    { "qmv_thd", 19, 0 },
    { "qmv_thsp", 23, 0 },
    { "qmv_cgd", 23, 0 },
    { "qmv_cgsp", 26, 0 },
    { "qmv_lsxsd", 47, 0 },
    { "qmv_lsxssp", 43, 0 },
    { "qmv_xsthd", 31, 0 },
    { "qmv_xsthsp", 28, 0 },
    { "qmv_xsd", 27, 0 },
    { "qmv_xssp", 40, 0 },
    // stock documents
    { "qmv_kcdbd", 11, 0 },
    { "qmv_dbsp", 18, 0 },
    { "qmv_bsd", 10, 0 },
    { "qmv_bssp", 12, 0 },
    { "qmv_byd", 10, 0 },
    { "qmv_bysp", 14, 0 },
    { "qmv_kcpd", 12, 0 },
    { "qmv_kcpdsp", 16, 0 },
    { "qmv_scrkd", 17, 0 },
    { "qmv_scrksp", 15, 0 },
    { "qmv_bmlyd", 13, 0 },
    { "qmv_bmlysp", 22, 0 },
    // ledgers, settings, catalogues, scratch, front desk, POS and members, processing, assets and stores
    { "qmv_skin", 3, 1 },
    { "qmv_kcsp", 8, 0 },
    { "qmv_goodstmp", 5, 0 },
    { "qmv_import", 4, 58 },
    { "qmv_importchk", 6, 0 },
    { "qmv_importdata", 6, 0 },
    { "qmv_ghsfk", 11, 0 },
    { "qmv_khfk", 12, 0 },
    { "qmv_goodslist", 49, 0 },
    { "qmv_tempspbd", 11, 0 },
    { "qmv_tempspxf", 31, 0 },
    { "qmv_wxfk", 20, 0 },
    { "qmv_tempyyfx", 9, 0 },
    { "qmv_xjyh", 14, 6 },
    { "qmv_shdj", 16, 0 },
    { "qmv_shsp", 9, 0 },
    { "qmv_log", 4, 0 },
    { "qmv_fkmx", 5, 0 },
    { "qmv_bbgl", 6, 123 },
    { "qmv_lsxssptemp", 27, 0 },
    { "qmv_hyfl", 6, 2 },
    { "qmv_hyxx", 39, 1 },
    { "qmv_hyjbxx", 7, 0 },
    { "qmv_posxsd", 28, 0 },
    { "qmv_posxssp", 24, 0 },
    { "qmv_jfsz", 24, 1 },
    { "qmv_jfdh", 6, 0 },
    { "qmv_posprint", 17, 1 },
    { "qmv_gnb", 3, 12 },
    { "qmv_posfont", 2, 1 },
    { "qmv_cfd", 13, 0 },
    { "qmv_cfsp", 8, 0 },
    { "qmv_kbd", 13, 0 },
    { "qmv_kbsp", 8, 0 },
    { "qmv_yyfy", 13, 0 },
    { "qmv_cfsptmp", 10, 0 },
    { "qmv_kcpdtemp", 8, 0 },
    { "qmv_ckjth", 6, 0 },
    { "qmv_kcjs", 11, 0 },
    { "qmv_htgl", 14, 0 },
    { "qmv_ftpcs", 6, 0 },
    { "qmv_khhtgl", 8, 0 },
    { "qmv_ghslx", 5, 0 },
    { "qmv_khlx", 5, 0 },
    { "qmv_ywyrz", 4, 0 },
    { "qmv_jhgl", 12, 0 },
    { "qmv_tx", 9, 0 },
    { "qmv_zcmx", 7, 0 },
    { "qmv_gdzc", 42, 0 },
    { "qmv_gdzcbf", 9, 0 },
    { "qmv_gdzcbg", 24, 0 },
    { "qmv_gdzcjy", 18, 0 },
    { "qmv_gdzcwx", 14, 0 },
    { "qmv_gdzclb", 3, 1 },
    { "qmv_gdzccs", 4, 5 },
    { "qmv_gdzctmp", 37, 0 },
    { "qmv_backup", 6, 0 }, // the first exit writes the row
    { "qmv_fd", 4, 1 },
    { "qmv_lsfdxx", 7, 0 },
    { "qmv_nj", 7, 0 },
    { "qmv_tm", 3, 0 },
    { "qmv_txm", 2, 0 },
    { "qmv_tmdy", 23, 1 },
    { "qmv_email", 16, 1 },
    { "qmv_numeric", 3, 0 },
    { "qmv_role", 12, 1 },
    { "qmv_mryt", 4, 16 },
    { "qmv_jbgl", 9, 0 },
    { "qmv_poshb", 25, 0 },
    { "qmv_xtcs", 103, 1 },
    { "qmv_txdisp", 3, 1 },
    { "qmv_ysyfk", 18, 0 },
    { "qmv_qmvhz", 16, 0 },
    { "qmv_bqjl", 3, 0 },
    { "qmv_rksp", 14, 0 },
    { "qmv_rkd", 12, 0 },
    { "qmv_cksp", 15, 0 },
    { "qmv_ckd", 12, 0 },
    { "qmv_ysyfk_dj", 22, 0 },
    { "qmv_fpdjb", 21, 0 },
    { "qmv_goodsdwtmp", 17, 0 },
    { "qmv_kdd", 23, 0 },
    { "qmv_kdgs", 3, 23 },
    { "qmv_tempspxf2", 36, 0 },
    { "qmv_poscs", 11, 1 },
    { "qmv_hyyh", 9, 1 },
    { "qmv_hyczzs", 8, 0 },
    { "qmv_hyxf", 23, 0 },
    { "qmv_dhd", 9, 0 },
    { "qmv_dhzp", 9, 0 },
    { "qmv_crk", 8, 0 },
    { "qmv_sms", 5, 0 },
    { "qmv_smshy", 7, 0 },
    { "qmv_smscs", 6, 0 },
    { "qmv_khjh", 12, 0 },
    { "qmv_khjhsp", 25, 0 },
    { "qmv_khjhsptmp", 25, 0 },
    { "qmv_xshhsp", 27, 0 },
    { "qmv_xshhd", 25, 0 },
    { "qmv_cfkbmb", 8, 0 },
    { "qmv_rklist", 16, 0 },
    { "qmv_cklist", 17, 0 },
    { "qmv_plxxtmp", 12, 0 },
    { "qmv_scjgd", 11, 0 },
    { "qmv_scjgdlb", 15, 0 },
    { "qmv_scjgdpl", 18, 0 },
    { "qmv_jgrkd", 18, 0 },
    { "qmv_jgrksp", 13, 0 },
    { "qmv_wfjgd", 27, 0 },
    { "qmv_wfjgdpl", 15, 0 },
    { "qmv_wfshd", 24, 0 },
    { "qmv_wftzd", 11, 0 },
    { "qmv_wftzdpl", 15, 0 },
    { "qmv_plan", 16, 0 },
    { "qmv_planlb", 10, 0 },
    { "qmv_planpl", 14, 0 },
    { "qmv_wxcs", 4, 0 },
    { "qmv_wxsp", 20, 0 },
    { "qmv_wxd", 54, 0 },
    { "qmv_bxsm", 3, 4 },
    { "qmv_pzmb", 10, 1 },
    { "qmv_pzmbnr", 9, 0 },
    { "qmv_pzzc", 13, 0 },
    { "qmv_pzzcnr", 11, 0 },
    { "qmv_pzzctmp", 12, 0 },
    { "qmv_tkc", 8, 0 },
};

class SchemaTables : public ::testing::Test {
protected:
    kav::Db& db() { return set.db(); }
    kavtest::AccountSet set;
};

} // namespace

TEST(SchemaFigures, CoverEveryTableOfTheAccountSetOnce)
{
    QStringList listed;
    for (const Figures& f : kFigures)
        listed << f.table;
    QStringList all = kav::accountSetTables();
    all.sort();
    listed.sort();
    EXPECT_EQ(listed, all);
}

TEST_F(SchemaTables, ColumnsAndDefaultRowsMatchTheDocumentedFigures)
{
    QStringList missing;
    for (const Figures& f : kFigures) {
        SCOPED_TRACE(f.table);
        if (!SchemaCatalog::accountSet().find(f.table)) {
            missing << f.table;
            continue;
        }
        EXPECT_EQ(db().columnNames(f.table).size(), f.columns);
        EXPECT_EQ(db().value(QString("select count(*) from [%1]").arg(f.table)).toInt(), f.rows);
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "not yet defined: " << missing.join(", ").toStdString();
}

TEST_F(SchemaTables, EveryColumnHasItsMappedTypeInTheDocumentedOrder)
{
    const SchemaCatalog& c = SchemaCatalog::accountSet();
    for (const QString& name : c.tableNames()) {
        SCOPED_TRACE(name.toStdString());
        const kav::TableDef& t = c.table(name);
        const kav::Rows info
            = db().rows("select name, type, [notnull], dflt_value, pk from pragma_table_info(?)", { name });
        ASSERT_EQ(info.size(), int(t.columns.size()));
        for (int i = 0; i < info.size(); ++i) {
            const kav::ColumnDef& col = t.columns[size_t(i)];
            EXPECT_EQ(info.text(i, "name"), col.name);
            QString type = col.type;
            QString notNull = col.notNull ? "1" : "0";
            QString dflt;
            if (col.kind == kav::ColumnKind::Counter) {
                type = "INTEGER";
                EXPECT_EQ(info.text(i, "pk"), "1");
            } else if (col.kind == kav::ColumnKind::Real) {
                EXPECT_TRUE(col.type.startsWith("numeric"));
                type = "REAL";
            } else if (col.kind == kav::ColumnKind::Bit) {
                notNull = "1";
                dflt = "0";
            }
            // SQLite shows the standard names (INT, TEXT) in capitals.
            EXPECT_EQ(info.text(i, "type").toLower(), type.toLower()) << col.name.toStdString();
            EXPECT_EQ(info.text(i, "notnull"), notNull) << col.name.toStdString();
            EXPECT_EQ(info.text(i, "dflt_value"), dflt) << col.name.toStdString();
        }
    }
    // Spot check of one table against its documented beginning.
    const kav::Rows goods = db().rows("select name, type from pragma_table_info('qmv_goods') limit 6");
    QStringList seen;
    for (int i = 0; i < goods.size(); ++i)
        seen << goods.text(i, 0) + " " + goods.text(i, 1);
    EXPECT_EQ(seen,
        (QStringList { "id INTEGER", "g_sn varchar (32)", "g_name nvarchar (128)", "g_jm varchar (32)", "g_jj REAL",
            "g_sj REAL" }));
}

TEST_F(SchemaTables, DefaultRowsCarryTheirDocumentedValues)
{
    const kav::ProductInfo& p = kav::productInfo();
    const struct {
        const char* sql;
        QString expected;
    } cases[] = {
        // the administrator, with an empty password
        { "select a_sn||'|'||a_name||'|'||r_sn||'|'||a_pwd from qmv_admin", "100001|admin|100001|" },
        { "select a_pos from qmv_admin", "True" },
        { "select a_jy from qmv_admin", "False" },
        { "select a_jyt from qmv_admin", "0" },
        { "select a_zreoje from qmv_admin", "0" },
        { "select count(*) from qmv_admin where a_pwd is not null and a_dbsn is null", "1" },
        // the pseudo goods item that carries discounts and roundings
        { "select g_name from qmv_goods where g_sn='00000000'", QString::fromUtf8("优惠商品") },
        { "select g_bz from qmv_goods", QString::fromUtf8("在销售或进货有优惠时,平衡商品总额!") },
        { "select g_jm||'|'||ghs_sn||'|'||gc_cid||'|'||gc_sn||'|'||dw_name from qmv_goods", "YHSP|100001|2||" },
        { "select g_zhxs from qmv_goods", "1" },
        { "select g_dzll from qmv_goods", "1" },
        { "select g_kc from qmv_goods", "0" },
        { "select g_jy from qmv_goods", "True" },
        { "select g_tjsp from qmv_goods", "False" },
        { "select g_gdcbj from qmv_goods", "False" }, // not named by the insert: never NULL
        { "select count(*) from qmv_goods where dw_name2 is null and g_tsjf is null and g_sptm=''", "1" },
        // the category tree's root and first category
        { "select group_concat(gc_name||'/'||gc_sn||'/'||gc_key||'/'||gc_pid||'/'||gc_cid, ';') from qmv_goodsclass",
            QString::fromUtf8("所有类别//1/0/1;默认类别/1000/2/1/2") },
        // partners, warehouse, staff
        { "select ghs_name||'|'||ghs_default||'|'||ck_sn||'|'||ck_name from qmv_ghsxx",
            QString::fromUtf8("普通供货商|1|-1|所有仓库") },
        { "select kh_address||'|'||kh_uname||'|'||kh_usn||'|'||kt_sn||'|'||kt_name from qmv_khxx",
            QString::fromUtf8("系统设置—设置—公司信息修改抬头|默认员工,|100001,|1000|零售客户") },
        { "select ck_aname||ck_asn from qmv_ckxx where ck_default=1 and ck_pos=1", "admin,100001," },
        { "select u_tctxt from qmv_user where u_cg=1 and u_xs=1 and u_kc=1 and u_jy=0",
            QString::fromUtf8("按销售额提成") },
        { "select group_concat(kt_sn||kt_name, ',') from qmv_khtype",
            QString::fromUtf8("1000零售客户,1001一级,1002二级,1003三级,1004四级,1005五级") },
        // the company row from the product identity, the rest NULL
        { "select c_sn from qmv_company where c_lxr is null and c_address is null and c_note is null", "100001" },
        { "select c_name from qmv_company", p.productCompany },
        { "select c_jc from qmv_company", p.productCompanyBrand },
        { "select c_tele from qmv_company", p.productPhone },
        // cash and bank accounts: the type labels end in one blank
        { "select group_concat('<'||yh_type||'>', '') from qmv_yhzh",
            QString::fromUtf8("<现金 ><工行合计 ><建行合计 ><微信 ><支付宝 ><对账账户 >") },
        { "select group_concat(fy_lx||fy_fx, ',') from qmv_fylx",
            QString::fromUtf8("费用0,运费0,包装费0,应付工资0,收入1") },
        { "select group_concat(gg_name, ',') from qmv_ggxh", QString::fromUtf8("500ml,100ml,100g*24袋") },
        { "select group_concat(id||color_name, ',') from qmv_color", QString::fromUtf8("1透明,2绿,3橙,4白") },
        { "select hj_name||hj_wz||hj_flag from qmv_hjxx", QString::fromUtf8("默认货架默认位置1") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().value(c.sql), c.expected) << c.sql;
}

TEST_F(SchemaTables, TextComparesWithoutCaseAndNumbersDivideAsDecimals)
{
    EXPECT_EQ(db().value("select a_sn from qmv_admin where a_name='ADMIN'"), "100001");
    EXPECT_EQ(db().value("select g_jm from qmv_goods where g_jm='yhsp'"), "YHSP");
    db().exec("insert into qmv_jhsp (jh_sl, jh_je) values (?, ?)", { 3, 10 });
    EXPECT_EQ(db().value("select jh_je/jh_sl from qmv_jhsp"), "3.3333333333333335");
}

TEST_F(SchemaTables, InsertWithoutIdNumbersFromOne)
{
    for (const char* n : { "CJ24013110001", "CJ24013110002", "CJ24013110003" })
        db().exec("insert into qmv_jhd (gl_djh) values (?)", { n });
    EXPECT_EQ(db().value("select group_concat(id, ',') from qmv_jhd"), "1,2,3");
    // A deleted number is not handed out again.
    db().exec("delete from qmv_jhd where id=3");
    db().exec("insert into qmv_jhd (gl_djh) values ('x')");
    EXPECT_EQ(db().insertId(), 4);
    db().exec("insert into qmv_color (color_name) values ('x')");
    EXPECT_EQ(db().insertId(), 5);
}

TEST_F(SchemaTables, LookupIndexesComeWithTheirTables)
{
    const kav::Rows r = db().rows("select tbl_name, group_concat(name, ',') as names from sqlite_master "
                                  "where type='index' group by tbl_name");
    QHash<QString, QString> byTable;
    for (int i = 0; i < r.size(); ++i)
        byTable.insert(r.text(i, 0), r.text(i, 1));
    EXPECT_TRUE(byTable.value("qmv_jhd").contains("ix_qmv_jhd_gl_djh"));
    EXPECT_TRUE(byTable.value("qmv_bmlysp").contains("ix_qmv_bmlysp_gl_djh"));
    EXPECT_TRUE(byTable.value("qmv_goods").contains("ix_qmv_goods_g_sn"));
    EXPECT_TRUE(byTable.value("qmv_khxx").contains("ix_qmv_khxx_kh_sn"));
    if (SchemaCatalog::accountSet().find("qmv_goodslist")) {
        EXPECT_TRUE(byTable.value("qmv_goodslist").contains("ix_qmv_goodslist_g_sn_ck_sn_gl_kdrq_id"));
    }
    EXPECT_FALSE(byTable.contains("qmv_color"));
}

TEST_F(SchemaTables, SettingsRowAndCataloguesCarryTheirDocumentedValues)
{
    const QStringList needed{"qmv_xtcs", "qmv_bbgl", "qmv_import"};
    for (const QString& t : needed)
        if (!SchemaCatalog::accountSet().find(t))
            GTEST_SKIP() << "not yet defined: " << t.toStdString();
    const struct {
        const char* sql;
        QString expected;
    } cases[] = {
        // a sample of the settings row
        { "select count(*) from qmv_xtcs", "1" },
        { "select cs_cgdj from qmv_xtcs", "2" },
        { "select cs_xgdj from qmv_xtcs", "True" },
        { "select cs_ysdh from qmv_xtcs", "False" },
        { "select cs_xsws from qmv_xtcs", "2" },
        { "select cs_cs031 from qmv_xtcs", "2" },
        { "select cs_hbfh from qmv_xtcs", QString::fromUtf8("￥") },
        { "select count(*) from qmv_xtcs where cs_employdate=''", "1" },
        // the report templates and the import field catalogue
        { "select b_sn||'|'||b_lx||'|'||b_lxmc||'|'||b_name||'|'||b_file from qmv_bbgl where id=1",
            QString::fromUtf8("100001|0|进货管理|采购进货单|cgjh.fr3") },
        { "select group_concat(b_lx||':'||n, ',') from (select b_lx, count(*) as n from qmv_bbgl group by b_lx "
          "order by b_lx)",
            "0:28,1:32,2:17,3:22,4:18,6:6" },
        { "select max(b_sn) from qmv_bbgl", "700006" },
        { "select group_concat(i_tablename||':'||n, ',') from (select i_tablename, count(*) as n, min(id) as first "
          "from qmv_import group by i_tablename order by first)",
            "qmv_goods:20,qmv_ghsxx:8,qmv_khxx:8,qmv_hyxx:16,qmv_dbsp:6" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().value(c.sql), c.expected) << c.sql;
}
