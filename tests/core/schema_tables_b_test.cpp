// Ledger, settings, system, catalogue and scratch tables of a new account set:
// their shape and their default rows.
#include "account_set.h"

#include "core/db/db.h"
#include "core/product_info.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// One expected table shape. Entries in kTables are filled by position, so the order of these four
// fields must match the braces there.
struct TableFigures {
    const char* table;
    // Compared with the full column list, so a table with only id and one other column counts as
    // 2, as for qmv_txm.
    int columns; // id included
    // Zero means the table must exist but start empty.
    int defaultRows;
    const char* lastColumn;
};

// Counted from the documented column lists and default-row lists.
const TableFigures kTables[] = {
    // ledgers, stock and balances
    { "qmv_goodslist", 49, 0, "ids" },
    { "qmv_kcsp", 8, 0, "ck_sn" },
    { "qmv_tkc", 8, 0, "t_sele" },
    { "qmv_ysyfk", 18, 0, "k_ghskh" },
    { "qmv_ysyfk_dj", 22, 0, "k_ghskh" },
    { "qmv_fpdjb", 21, 0, "a_name" },
    { "qmv_xjyh", 14, 6, "a_name" },
    { "qmv_yyfy", 13, 0, "fy_sc" },
    { "qmv_rklist", 16, 0, "t_sele" },
    { "qmv_cklist", 17, 0, "t_sele" },
    { "qmv_kcjs", 11, 0, "ck_sn" },
    { "qmv_nj", 7, 0, "nj_je" },
    // settings, rights, log and system
    { "qmv_xtcs", 103, 1, "cs_mryt" },
    { "qmv_role", 12, 1, "qtcz" },
    { "qmv_skin", 3, 1, "a_name" },
    { "qmv_log", 4, 0, "log_note" },
    // No backup row: the first exit stores the defaults.
    { "qmv_backup", 6, 0, "back_exit" },
    { "qmv_txdisp", 3, 1, "t_sjtx" },
    { "qmv_mryt", 4, 16, "mr_rq" },
    { "qmv_tx", 9, 0, "g_sn" },
    { "qmv_bqjl", 3, 0, "bq_flag" },
    { "qmv_email", 16, 1, "e_date" },
    { "qmv_tm", 3, 0, "tm_sl" },
    { "qmv_txm", 2, 0, "tm_code" },
    { "qmv_tmdy", 23, 1, "tm_footalign" },
    { "qmv_numeric", 3, 0, "nu_biao" },
    { "qmv_bbgl", 6, 123, "b_file" },
    { "qmv_import", 4, 58, "i_tablename" },
    // scratch, staging and import
    { "qmv_tempspxf", 31, 0, "ids" },
    { "qmv_tempspxf2", 36, 0, "ids" },
    { "qmv_qmvhz", 16, 0, "a_name" },
    { "qmv_goodstmp", 5, 0, "a_name" },
    { "qmv_goodsdwtmp", 17, 0, "a_name" },
    { "qmv_importchk", 6, 0, "a_name" },
    { "qmv_importdata", 6, 0, "a_name" },
    { "qmv_tempspbd", 11, 0, "a_name" },
    { "qmv_tempyyfx", 9, 0, "a_name" },
    { "qmv_kcpdtemp", 8, 0, "a_name" },
    { "qmv_plxxtmp", 12, 0, "a_name" },
    { "qmv_cfsptmp", 10, 0, "a_name" },
    { "qmv_khjhsptmp", 25, 0, "a_name" },
    { "qmv_lsxssptemp", 27, 0, "g_xlh" },
    { "qmv_gdzctmp", 37, 0, "a_name" },
};

// The named columns of one row, joined with '|', so a whole row compares in one line.
QString joined(const kav::Rows& r, int row, const QStringList& cols)
{
    QStringList values;
    // Values come out in the order of cols, not in table order. An empty value still takes its
    // place, so "a", "" and "b" give "a||b".
    for (const QString& c : cols)
        values << r.text(row, c);
    return values.join('|');
}

// GoogleTest builds a new fixture object for each test, so every test works on its own AccountSet
// member.
class SchemaTablesB : public ::testing::Test {
protected:
    // The reference belongs to prog and must not outlive the fixture.
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
};

TEST_F(SchemaTablesB, TablesHaveTheDocumentedColumnsAndDefaultRows)
{
    for (const TableFigures& f : kTables) {
        // Adds the table name to any failure inside this pass, since the checks below do not name
        // it themselves.
        SCOPED_TRACE(f.table);
        // A missing table ends the whole test here, so the tables after it in kTables are not
        // checked. The EXPECT lines below let the loop go on.
        ASSERT_TRUE(db().tableExists(f.table));
        const QStringList cols = db().columnNames(f.table);
        EXPECT_EQ(cols.size(), f.columns);
        // QStringList::value gives an empty string for an index out of range, so an empty column
        // list fails the comparison instead of crashing.
        EXPECT_EQ(cols.value(0), "id");
        EXPECT_EQ(cols.value(cols.size() - 1), f.lastColumn);
        // The table name is put into the SQL text because a table name cannot be a bound
        // parameter.
        EXPECT_EQ(db().value(QStringLiteral("select count(*) from %1").arg(f.table)).toInt(), f.defaultRows);
    }
}

TEST_F(SchemaTablesB, SettingsRowHoldsTheDefaults)
{
    const kav::Rows r = db().rows("select * from qmv_xtcs");
    // Must hold before row 0 is read below.
    ASSERT_EQ(r.size(), 1);
    // A selection of the columns, not all 103. Everything is compared as text, so flags are
    // spelled "True" and "False" and numbers are strings.
    const std::pair<const char*, const char*> expected[] = {
        { "cs_cgdj", "2" },
        { "cs_xsdj", "0" },
        { "cs_xgdj", "True" },
        { "cs_kc", "True" },
        { "cs_ysdh", "False" },
        { "cs_cbjs", "2" },
        { "cs_xsws", "2" },
        { "cs_jews", "0" },
        { "cs_ts", "" },
        { "cs_hbfh", "￥" },
        { "cs_posfkws", "2" },
        { "cs_poshooktoday", "True" },
        { "cs_xsjgts", "1" },
        { "cs_employdate", "" },
        { "cs_tax", "0" },
        { "cs_zdzk", "0" },
        { "cs_activatets", "1" },
        { "cs_cs012", "True" },
        { "cs_cs031", "2" },
        { "cs_tx", "True" },
        { "cs_mryt", "False" },
    };
    // The values go through fromUtf8 because the currency sign is not ASCII. The column name is
    // added to each failure message.
    for (const auto& [col, value] : expected)
        EXPECT_EQ(r.text(0, col), QString::fromUtf8(value)) << col;
}

TEST_F(SchemaTablesB, ReportTemplateAndImportFieldRows)
{
    // The checks below use row positions, which stay fixed only with the ordering by id.
    const kav::Rows b = db().rows("select * from qmv_bbgl order by id");
    ASSERT_EQ(b.size(), 123);
    EXPECT_EQ(joined(b, 0, { "b_sn", "b_lx", "b_lxmc", "b_name", "b_file" }), "100001|0|进货管理|采购进货单|cgjh.fr3");
    // In the rows checked here, the first digit of b_sn is one more than b_lx: 400015 goes with 3,
    // 100001 with 0 and 700001 with 6.
    EXPECT_EQ(
        joined(b, 91, { "b_sn", "b_lx", "b_lxmc", "b_name", "b_file" }), "400015|3|往来账款|费用、收入单|fyd.fr3");
    // Group 6 follows group 4: there is no group 5.
    EXPECT_EQ(
        joined(b, 117, { "b_sn", "b_lx", "b_lxmc", "b_name", "b_file" }), "700001|6|系统设置|商品信息表|spxxgl.fr3");
    // Last row: index 117 holds 700001, so 700006 is five further on, at 122.
    EXPECT_EQ(joined(b, 122, { "b_sn", "b_name", "b_file" }), "700006|商品标价签|goodsprice.fr3");

    const kav::Rows i = db().rows("select * from qmv_import order by id");
    ASSERT_EQ(i.size(), 58);
    const QStringList cols { "i_tablename", "i_fieldid", "i_fieldname" };
    EXPECT_EQ(joined(i, 0, cols), "qmv_goods|g_sn|商品编码");
    // The category name, which the goods table itself does not have.
    EXPECT_EQ(joined(i, 18, cols), "qmv_goods|gc_name|商品类别");
    // Index 57 is the last of the 58 rows.
    EXPECT_EQ(joined(i, 57, cols), "qmv_dbsp|db_sl|数量");
}

TEST_F(SchemaTablesB, CashJournalOpensTheSixAccountsToday)
{
    // The format pads month and day with zeros, as in 2024-03-05, and the stored text must match
    // it exactly.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const kav::Rows r = db().rows("select * from qmv_xjyh order by id");
    // These 13 columns plus id make up the 14 counted in kTables. The order here sets the order of
    // the expected string.
    const QStringList cols { "xj_rq", "gl_djh", "xj_dlx", "xj_kmmc", "xj_note", "xj_je", "xj_ljje", "xj_chk", "a_name",
        "u_name", "ghs_sn", "ghs_name", "ck_name" };
    // Each pair fills xj_kmmc and xj_note, and the pairs stand in id order.
    const QStringList accounts[]
        = { { "现金", "现金期初数" }, { "工行帐号", "工行期初数" }, { "建行帐号", "建行期初数" },
              { "微信", "微信期初数" }, { "支付宝", "支付宝期初数" }, { "对账账户", "对账账户期初数" } };
    ASSERT_EQ(r.size(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(joined(r, k, cols), today + "||期初金额|" + accounts[k].join('|') + "|0|0|1|admin||||") << k;
}

TEST_F(SchemaTablesB, SystemRowsValueByValue)
{
    const kav::Rows role = db().rows("select * from qmv_role");
    ASSERT_EQ(role.size(), 1);
    // Each of the nine columns from cggl to qtcz must hold exactly 60 ones, so a longer or shorter
    // string fails.
    const QString ones(60, '1');
    EXPECT_EQ(
        joined(role, 0, { "r_sn", "r_name", "cggl", "xsgl", "scjg", "scjh", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz" }),
        "100001|系统管理员|" + QStringList(9, ones).join('|'));

    // Read from the product info, so the expected title and footer follow a change of brand.
    const QString brand = kav::productInfo().productBrand;
    const kav::Rows tm = db().rows("select * from qmv_tmdy");
    ASSERT_EQ(tm.size(), 1);
    EXPECT_EQ(joined(tm, 0,
                  { "tm_width", "tm_height", "tm_num", "tm_padding", "tm_titledisp", "tm_title", "tm_code",
                      "tm_codetype", "tm_codedisp", "tm_footdisp", "tm_foot", "tm_foottop" }),
        "100|30|1|150|True|" + brand + "软件标题|1234567890|14|True|True|" + brand + "软件脚注|100");

    const kav::Rows mail = db().rows("select * from qmv_email");
    ASSERT_EQ(mail.size(), 1);
    // The leading separator means e_smtp is empty, and the double one after 0 means e_date is
    // empty too.
    EXPECT_EQ(joined(mail, 0, { "e_smtp", "e_lx", "e_date", "e_fj1", "e_fj9", "e_send" }), "|0||False|False|False");

    // Joined in SQL, so one query checks both columns. A null in either would make the whole
    // result null and fail.
    EXPECT_EQ(db().value("select skin_name||'|'||a_name from qmv_skin"), "iMaginary|admin");
    EXPECT_EQ(db().value("select t_mryt||'|'||t_sjtx from qmv_txdisp"), "1|0");
    // Tips keep their exact text, trailing blank included.
    EXPECT_EQ(db().value("select mr_ts from qmv_mryt where id=11"), "系统对商品成本价，采用加权平均算法! ");
    // The count equals the 16 rows expected in kTables, so every row must have this state and
    // date. The date has no zero padding, unlike the one in qmv_xjyh.
    EXPECT_EQ(db().value("select count(*) from qmv_mryt where mr_state='0' and mr_rq='2011-1-1'"), "16");
}

} // namespace
