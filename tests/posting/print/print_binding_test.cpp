/*
 * Checks what a printed document receives: header variables from setPrinDjHead, line queries from
 * getPrinSpSql, and the variables that the draftPrintVariables functions compute from unsaved
 * input. Each test inserts its own documents and balances into the seeded account set, asks for
 * the print data and compares it as text, amounts in Chinese capitals included. Line queries also
 * depend on page size and sort settings, and may go through the staging table qmv_tempspxf, so
 * tests set these before building the query. Building a line query also writes a print record to
 * the log, which two tests count.
 */
#include "account_set.h"
#include "core/capitals.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "posting/kinds/posting_kind.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "posting/documents/order_docs.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

#include "qt_print.h"
#include "test_data.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

using kav::ReportVariables;

namespace {

// GoogleTest constructs a new fixture for each test, so settings, documents and balances made in
// one test do not reach the next through prog.
class PrintBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The operator is admin; the rows that a line query stages in qmv_tempspxf carry this
        // name.
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"),
            QStringLiteral("qmv.mdb"), QStringLiteral("账套") };
        db().exec(
            "update qmv_company set c_name='示例商贸',c_tele='0571-1',c_lxr='王五',c_address='杭州',c_note='备注'");
        kav::loadSystemSettings(s());
        // The supplier name mixes a single quote, double quotes and brackets. It is bound as a
        // parameter here, and the receipt test expects it back character for character.
        db().exec(
            "update qmv_ghsxx set ghs_name=?,ghs_lxr='张三',ghs_tele='138',ghs_address='上海' where ghs_sn='100001'",
            { QStringLiteral("O'Neil \"华东\" [总部]") });
        db().exec("update qmv_khxx set kh_lxr='李四',kh_tele='139',kh_address='北京',kh_note='老客户' "
                  "where kh_sn='100001'");
        // Codes rise while names fall: G01 is 商品25 and G25 is 商品01. Sorting by code and sorting by
        // name therefore give opposite orders, which lets the print order test tell them apart.
        for (int i = 1; i <= 25; ++i) {
            db().exec(
                "insert into qmv_goods (g_sn,g_name,gc_sn,dw_name,gg_name,g_sj) values (?,?,'1000','个','标准',2)",
                { QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(26 - i) });
        }
    }
    void setting(const char* column, const QString& value) { s().settings.values.insert(QLatin1String(column), value); }

    // Lines get the codes G01 to Gn in entry order, each with quantity 1, price 2 and amount 2.
    // Keep n within the 25 goods seeded in SetUp, since later codes have no goods row to supply a
    // name; zero inserts nothing.
    void addReceiptLines(const QString& number, int n)
    {
        for (int i = 1; i <= n; ++i)
            db().exec("insert into qmv_jhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_je) values (?,?,1,2,2)",
                { number, QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')) });
    }
    // Runs the built query and returns one column in row order, so callers can check sorting and
    // padding as well as content.
    QStringList column(const kav::SqlQuery& q, const char* col)
    {
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, QLatin1String(col));
        return out;
    }
    // Matches the whole log text, so a record with a different wording is not counted.
    int logRows(const QString& text)
    {
        return db().value("select count(*) from qmv_log where log_note=?", { text }).toInt();
    }
    // Adds an account row and does not replace an earlier one, so a test calls it once, before
    // asking for the variables.
    void customerBalance(double b)
    {
        db().exec("insert into qmv_ysyfk (k_type,k_ghskh,k_rq,k_ljje) values ('kh','100001','2024-01-01',?)", { b });
    }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
};

TEST_F(PrintBindingTest, PurchaseReceiptHeaderAsPlainData)
{
    // The unpaid part, 4062.5 - 1000 = 3062.5, is exactly the supplier balance inserted next, as
    // if this receipt were the account's only entry.
    db().exec(
        "insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_note,a_name,gl_djh2,j_yf,j_bzf,"
        "j_fpno,j_status,j_checker,j_chkrq,j_jsfs,j_kmmc) values ('CJ24050610001','100001','100001','100001',"
        "'2024-05-06 09:30',4062.5,1000,12.5,'加急','admin','S-9',5,0,'FP1',1,'admin','2024-05-06',1,'现金')");
    db().exec("insert into qmv_ysyfk (k_type,k_ghskh,k_rq,k_ljje) values ('ghs','100001','2024-05-06',3062.5)");
    const ReportVariables v = kav::setPrinDjHead(s(), QStringLiteral("CJ24050610001"), QStringLiteral("cgjh"));
    // The receipt asks for the whole variable set to be replaced, whereas the stock transfer and
    // the registered slip below expect false here.
    EXPECT_TRUE(v.replaceAll);
    const std::pair<const char*, const char*> expected[] = {
        { "comName", "示例商贸" },
        { "comLxr", "王五" },
        { "comNote", "备注" },
        { "ckName", "主仓库" },
        { "jhDate", "2024-05-06 09:30" },
        { "uName", "默认员工" },
        { "Kmmc", "现金" },
        { "Note", "加急" },
        { "gldjh2", "S-9" },
        { "yunfei", "5" },
        { "baozfei", "0" },
        { "fpno", "FP1" },
        { "checker", "admin" },
        { "chkrq", "2024-05-06" },
        { "xxyh", "12.5" },
        { "xxyf", "4062.5" },
        { "xxsf", "1000" },
        { "aName", "admin" },
        { "ghsName", "O'Neil \"华东\" [总部]" },
        { "ghsLxr", "张三" },
        { "ghsTele", "138" },
        { "ghsAddress", "上海" },
        { "yf", "肆仟零陆拾贰元伍角" },
        { "sf", "壹仟元整" },
        // Approved on account: the balance 3062.5 already holds due - paid.
        { "khqk", "0" },
        { "ljqkje", "3062.5" },
    };
    // Names are plain ASCII, but the values hold Chinese text and must be decoded as UTF-8 to
    // compare equal.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v.value(QLatin1String(name)), QString::fromUtf8(value)) << name;
}

TEST_F(PrintBindingTest, BalanceBeforeAndAfterFollowStatusAndSettlement)
{
    struct Case {
        int status;
        int jsfs;
        const char* khqk;
        const char* ljqkje;
    };
    // The bill leaves 100 - 30 = 70 unpaid against a balance of 270. Approved on account, the 70
    // is already inside, so the balance before is 200. Unapproved on account, it is still to come,
    // so the balance after is 340. With ls_jsfs 0 the bill does not touch the account and both
    // figures stay 270.
    const Case cases[]
        = { { 1, 1, "200", "270" }, { 0, 1, "270", "340" }, { 1, 0, "270", "270" }, { 0, 0, "270", "270" } };
    customerBalance(270);
    for (const Case& c : cases) {
        // Each case reuses the number XS1, so the former header must go first or two rows would
        // answer for one bill.
        db().exec("delete from qmv_lsxsd");
        db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_yfje,ls_sfje,ls_status,ls_jsfs) values "
                  "('XS1','100001','100001','100001',100,30,?,?)",
            { c.status, c.jsfs });
        const ReportVariables v = kav::setPrinDjHead(s(), QStringLiteral("XS1"), QStringLiteral("spxs"));
        EXPECT_EQ(v.value("khqk"), QLatin1String(c.khqk)) << c.status << c.jsfs;
        EXPECT_EQ(v.value("ljqkje"), QLatin1String(c.ljqkje)) << c.status << c.jsfs;
    }
}

TEST_F(PrintBindingTest, SalesBillTotalsCustomerAndEmptyLineTotal)
{
    // The third decimal is there to show rounding: 12.345 must print as 12.35. The bill has
    // ls_jsfs 0, so its 15 does not move the figure.
    customerBalance(12.345);
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_yfje,ls_sfje,ls_status,ls_jsfs) values "
              "('XS2','100001','100001','100001',15,15,0,0)");
    ReportVariables v = kav::setPrinDjHead(s(), QStringLiteral("XS2"), QStringLiteral("spxs"));
    EXPECT_EQ(v.value("khName"), QStringLiteral("普通客户"));
    EXPECT_EQ(v.value("khNote"), QStringLiteral("老客户"));
    // The balance is the rounded text of the account, as returned.
    EXPECT_EQ(v.value("khqk"), QStringLiteral("12.35"));
    // No lines exist yet, so the line total is empty and is written as .00, with nothing before
    // the point. Its capitals must still read as zero yuan.
    EXPECT_EQ(v.value("yf2"), kav::getJeDx(QStringLiteral(".00")));
    EXPECT_EQ(v.value("yf2"), QStringLiteral("零元整"));
    // The lines add up to 10.5 + 0.25 = 10.75 while the header says 15. The capitals in yf2 must
    // follow the lines, not the header.
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_je,ls_dzl) values ('XS2','G01',10.5,1),('XS2','G02',0.25,1)");
    v = kav::setPrinDjHead(s(), QStringLiteral("XS2"), QStringLiteral("spxs"));
    EXPECT_EQ(v.value("yf2"), QStringLiteral("壹拾元柒角伍分"));
}

TEST_F(PrintBindingTest, ReturnPrintsNegatedAmountsInCapitals)
{
    // A return is stored with negative amounts. The slip shows them without the sign, so -15 and
    // -10.5 become the capitals of 15 and 10.5.
    db().exec("insert into qmv_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_yfje,th_sfje,th_status,th_jsfs) values "
              "('XT1','100001','100001','100001',-15,-10.5,1,1)");
    customerBalance(100);
    const ReportVariables v = kav::setPrinDjHead(s(), QStringLiteral("XT1"), QStringLiteral("xsth"));
    EXPECT_EQ(v.value("yf"), QStringLiteral("壹拾伍元整"));
    EXPECT_EQ(v.value("sf"), QStringLiteral("壹拾元伍角"));
    // The balance rule takes the stored (negative) amounts: 100 - (-15) + (-10.5).
    EXPECT_EQ(v.value("khqk"), QStringLiteral("104.5"));
    // The customer does have a note from SetUp, and the sales bill prints it; a sales return must
    // not define the variable at all.
    EXPECT_FALSE(v.contains("khNote"));
}

TEST_F(PrintBindingTest, StockKindsAddToTheTemplatesVariables)
{
    db().exec("insert into qmv_ckxx (ck_sn,ck_name) values ('100002','二号仓')");
    db().exec("insert into qmv_kcdbd (gl_djh,ck_out,ck_in,u_sn,db_dbrq,db_note) values "
              "('DB1','100001','100002','100001','2024-02-01','调货')");
    // The transfer holds quantities only. Its value comes from the goods' preset price g_sj, which
    // SetUp puts at 2: (3 + 1.5) × 2 = 9.
    db().exec("insert into qmv_dbsp (gl_djh,g_sn,db_sl) values ('DB1','G01',3),('DB1','G02',1.5)");
    ReportVariables v = kav::setPrinDjHead(s(), QStringLiteral("DB1"), QStringLiteral("kcdb"));
    EXPECT_FALSE(v.replaceAll);
    EXPECT_EQ(v.value("ckOut"), QStringLiteral("主仓库"));
    EXPECT_EQ(v.value("ckIn"), QStringLiteral("二号仓"));
    EXPECT_EQ(v.value("yf"), QStringLiteral("玖元整")); // 4.5 at the preset price 2

    // The value's sum comes back from the database with a binary remainder;
    // its capitals are those of the figure (3 × 0.29 is 0.87, 3 × 1.1 is 3.3).
    const struct {
        double price;
        const char* capitals;
    } sums[] = { { 0.29, "捌角柒分" }, { 1.1, "叁元叁角" } };
    for (const auto& c : sums) {
        db().exec("update qmv_goods set g_sj=? where g_sn='G01'", { c.price });
        // Zeroing the second line leaves 3 × price as the whole value, so each sum depends on G01
        // alone.
        db().exec("update qmv_dbsp set db_sl=0 where gl_djh='DB1' and g_sn='G02'");
        EXPECT_EQ(kav::setPrinDjHead(s(), QStringLiteral("DB1"), QStringLiteral("kcdb")).value("yf"),
            QString::fromUtf8(c.capitals))
            << c.price;
    }

    db().exec("insert into qmv_bsd (gl_djh,ck_sn,u_sn,bs_bsrq,bs_note,a_name) values "
              "('BS1','100001','100001','2024-02-02','破损','admin')");
    v = kav::setPrinDjHead(s(), QStringLiteral("BS1"), QStringLiteral("spbs"));
    EXPECT_EQ(v.value("title"), QStringLiteral("商品报损单"));
    EXPECT_EQ(v.value("dNote"), QStringLiteral("破损"));
    // No BY1 document was inserted, so the title must come from the kind and not from a stored
    // row.
    EXPECT_EQ(kav::setPrinDjHead(s(), QStringLiteral("BY1"), QStringLiteral("spby")).value("title"),
        QStringLiteral("商品报溢单"));

    db().exec(
        "insert into qmv_scrkd (gl_djh,ck_sn,de_sn,u_sn,sc_rq) values ('SC1','100001','100001','100001','2024-03-01')");
    v = kav::setPrinDjHead(s(), QStringLiteral("SC1"), QStringLiteral("SC"));
    EXPECT_EQ(v.value("deName"), QStringLiteral("默认部门"));
    // A production document names the company, its telephone and address,
    // not its contact and note; a department slip names all five.
    EXPECT_EQ(v.value("comName"), QStringLiteral("示例商贸"));
    EXPECT_TRUE(v.contains("comTele"));
    EXPECT_TRUE(v.contains("comAddress"));
    EXPECT_FALSE(v.contains("comLxr"));
    EXPECT_FALSE(v.contains("comNote"));
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq) values ('LY1','100001','100001','100001',"
              "'2024-03-01')");
    v = kav::setPrinDjHead(s(), QStringLiteral("LY1"), QStringLiteral("LY"));
    EXPECT_EQ(v.value("comLxr"), QStringLiteral("王五"));
    EXPECT_EQ(v.value("comNote"), QStringLiteral("备注"));
}

TEST_F(PrintBindingTest, LoanOrReturnByNumber)
{
    // Both calls use the same kind and neither document exists. The prefix of the number alone
    // decides the wording: JH for a loan, HH for a return.
    EXPECT_EQ(
        kav::setPrinDjHead(s(), QStringLiteral("JH1"), QStringLiteral("khjh")).value("djName"), QStringLiteral("借货"));
    EXPECT_EQ(
        kav::setPrinDjHead(s(), QStringLiteral("HH1"), QStringLiteral("khjh")).value("djName"), QStringLiteral("还货"));
}

TEST_F(PrintBindingTest, EveryHeaderKindRunsAndAMissingDocumentGivesEmptyValues)
{
    // Walks the list of header kinds reported by the binding itself, so a newly listed kind is
    // covered without an edit here.
    for (const QString& kind : kav::prinDjHeadKinds()) {
        const ReportVariables v = kav::setPrinDjHead(s(), QStringLiteral("NONE"), kind);
        EXPECT_EQ(v.value("comName"), QStringLiteral("示例商贸")) << kind.toStdString();
        for (const auto& [name, value] : v.values) {
            // These names have a value even without a document: the company data, the titles, the
            // loan or return wording and the capitals of an empty line total.
            if (name.startsWith(QLatin1String("com")) || name == QLatin1String("title")
                || name == QLatin1String("djName") || name == QLatin1String("yf2"))
                continue;
            // Balances are sums, so with no account rows they print as 0, while a field read from
            // the missing header is empty.
            const bool balance = name == QLatin1String("khqk") || name == QLatin1String("ljqkje");
            EXPECT_EQ(value, balance ? QStringLiteral("0") : QString())
                << kind.toStdString() << " " << name.toStdString();
        }
    }
    // An unknown kind must raise an error instead of giving an empty set of variables.
    EXPECT_THROW(kav::setPrinDjHead(s(), QStringLiteral("X"), QStringLiteral("nope")), std::invalid_argument);
}

TEST_F(PrintBindingTest, PurchaseLinesArePaddedToTheNextFullPage)
{
    struct Case {
        int lines;
        const char* pageSize;
        int rows;
        int blanks;
    };
    // Rows are filled up to the next multiple of the page size: 7 lines at 10 give 10 rows, 3 of
    // them blank. A full page gets no extra page, and a document without lines stays empty. Sizes
    // of zero and below add no blanks.
    const Case cases[] = {
        { 7, "10", 10, 3 },
        { 10, "10", 10, 0 },
        { 20, "10", 20, 0 },
        { 0, "10", 0, 0 },
        { 7, "-5", 7, 0 },
        { 7, "0", 7, 0 },
    };
    for (const Case& c : cases) {
        db().exec("delete from qmv_jhsp");
        // The staging count at the end of the loop covers the whole table, so rows left by the
        // previous case must be removed first.
        db().exec("delete from qmv_tempspxf");
        addReceiptLines(QStringLiteral("CJ1"), c.lines);
        // cs_cs006 sets the page size for purchase slips; the sales lines further down take theirs
        // from cs_cs005.
        setting("cs_cs006", QLatin1String(c.pageSize));
        const kav::SqlQuery q = kav::getPrinSpSql(s(), QStringLiteral("CJ1"), QStringLiteral("CJ"));
        const QStringList codes = column(q, "g_sn");
        EXPECT_EQ(codes.size(), c.rows) << c.lines << "/" << c.pageSize;
        // Qt treats a null and an empty string as equal, so this counts blank codes whichever of
        // the two the database layer returns.
        EXPECT_EQ(codes.count(QString()), c.blanks) << c.lines << "/" << c.pageSize;
        // Padding rows carry the document number too, so the count equals all rows and not just
        // the real lines.
        EXPECT_EQ(column(q, "gl_djh").count(QStringLiteral("CJ1")), c.rows) << c.lines << "/" << c.pageSize;
        // Blank rows come last in entry order.
        if (c.blanks > 0) {
            EXPECT_EQ(codes.mid(c.rows - c.blanks), QStringList(c.blanks, QString()));
        }
        // Only a size of exactly 0 reads the lines directly. The size -5 adds no blanks but still
        // goes through the staging table, so its 7 rows are expected there.
        const bool staged = QString::fromLatin1(c.pageSize) != QLatin1String("0");
        EXPECT_EQ(q.sql.contains(QLatin1String("qmv_tempspxf")), staged);
        EXPECT_EQ(db().value("select count(*) from qmv_tempspxf").toInt(), staged ? c.rows : 0);
    }
}

TEST_F(PrintBindingTest, PrintOrderFollowsTheSetting)
{
    addReceiptLines(QStringLiteral("CJ1"), 3);
    // Swaps the codes of the first and last line while the ids stay, so entry order now runs
    // against code order.
    db().exec("update qmv_jhsp set g_sn='G03' where id=(select min(id) from qmv_jhsp)");
    db().exec("update qmv_jhsp set g_sn='G01' where id=(select max(id) from qmv_jhsp)");
    // Codes in entry order G03, G02, G01; names 商品23, 商品24, 商品25.
    struct Case {
        const char* order;
        const char* pageSize;
        const char* codes;
    };
    // Order 0 keeps entry order, 1 sorts by code, and 2 gives 商品23, 商品24, 商品25, which here
    // coincides with entry order. With 3 lines on a page of 4 there is one blank: last in entry
    // order, but first when sorted by code, because an empty code sorts before G01.
    const Case cases[] = {
        { "0", "0", "G03,G02,G01" },
        { "1", "0", "G01,G02,G03" },
        { "2", "0", "G03,G02,G01" },
        { "0", "4", "G03,G02,G01," },
        { "1", "4", ",G01,G02,G03" },
    };
    for (const Case& c : cases) {
        setting("cs_dysx", QLatin1String(c.order));
        setting("cs_cs006", QLatin1String(c.pageSize));
        const kav::SqlQuery q = kav::getPrinSpSql(s(), QStringLiteral("CJ1"), QStringLiteral("CJ"));
        // An empty code still takes part in the join, so a leading or trailing comma in the
        // expected text marks where the blank row stands.
        EXPECT_EQ(column(q, "g_sn").join(QLatin1Char(',')), QLatin1String(c.codes)) << c.order << "/" << c.pageSize;
    }
}

TEST_F(PrintBindingTest, SalesLinesWithoutQuantityPrintOnlyAsPadding)
{
    // G02 has quantity zero, and G03 has NULL in both suffix columns, where G01 has real text.
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_dzl,ls_taxdj,g_tmbz,t_zp) values "
              "('XS1','G01',1,10,'(红)','[赠品]'),('XS1','G02',0,10,'',''),('XS1','G03',1,4,NULL,NULL)");
    setting("cs_cs005", QStringLiteral("0"));
    kav::SqlQuery q = kav::getPrinSpSql(s(), QStringLiteral("XS1"), QStringLiteral("XS"));
    // The printed name is the goods name followed by g_tmbz and t_zp. NULL suffixes must act as
    // empty text, otherwise joining them would wipe out the name of G03.
    EXPECT_EQ(column(q, "g_name").join(QLatin1Char(',')), QStringLiteral("商品25(红)[赠品],商品23"));
    EXPECT_EQ(column(q, "sj").join(QLatin1Char(',')), QStringLiteral("10,4"));
    setting("cs_cs005", QStringLiteral("5"));
    q = kav::getPrinSpSql(s(), QStringLiteral("XS1"), QStringLiteral("XS"));
    // With padding on, the zero line keeps its place as a blank row between G01 and G03. The three
    // entered lines then get two more blanks to reach the page of 5.
    EXPECT_EQ(column(q, "g_sn").join(QLatin1Char(',')), QStringLiteral("G01,,G03,,"));
}

TEST_F(PrintBindingTest, PaddingRowsAreTheOperatorsOwn)
{
    addReceiptLines(QStringLiteral("CJ1"), 2);
    setting("cs_cs006", QStringLiteral("3"));
    // Stands for another operator's print in progress. Building a query for admin must leave this
    // row alone, though both share one staging table.
    db().exec("insert into qmv_tempspxf (rid,a_name) values (0,'other')");
    kav::getPrinSpSql(s(), QStringLiteral("CJ1"), QStringLiteral("CJ"));
    EXPECT_EQ(db().value("select count(*) from qmv_tempspxf where a_name='other'"), QStringLiteral("1"));
    // Two lines on a page of 3 make three rows for admin, the padding row included.
    EXPECT_EQ(db().value("select count(*) from qmv_tempspxf where a_name='admin'"), QStringLiteral("3"));
}

TEST_F(PrintBindingTest, EveryLineKindRunsAndLogsOnePrint)
{
    // The texts are all different, so a count of one per text shows that each kind wrote its own
    // record and no other kind repeated it.
    const std::pair<const char*, const char*> logs[] = {
        { "CJ", "打印采购进货单" },
        { "CT", "打印采购退货单" },
        { "XS", "打印商品销售单" },
        { "XT", "打印销售退货单" },
        { "XH", "打印商品换货单" },
        { "CD", "打印采购订单" },
        { "XD", "打印销售订单" },
        { "DB", "打印库存调拨单" },
        { "BS", "打印商品报损单" },
        { "BY", "打印商品报溢单" },
        { "CF", "打印商品拆分单" },
        { "KB", "打印商品捆绑单" },
        { "PD", "打印库存盘点单" },
        { "khjh", "打印客户借货单" },
        { "SC", "打印生产入库单" },
        { "ST", "打印生产退回单" },
        { "LY", "打印部门领用单" },
        { "LT", "打印部门退回单" },
    };
    // Compares this table with the kinds that the binding lists, so a new line kind needs its row
    // here. The assertion stops the test before a partial table could pass.
    ASSERT_EQ(std::size(logs), size_t(kav::prinSpKinds().size()));
    setting("cs_cs005", QStringLiteral("10"));
    setting("cs_cs006", QStringLiteral("10"));
    for (const auto& [kind, text] : logs) {
        // The number NONE matches no document. The SQL must still execute, and the log record is
        // written while the query is being built, whether or not there are lines to print.
        const kav::SqlQuery q = kav::getPrinSpSql(s(), QStringLiteral("NONE"), QLatin1String(kind));
        EXPECT_NO_THROW(db().rows(q.sql, q.params)) << kind;
        EXPECT_EQ(logRows(QString::fromUtf8(text)), 1) << kind;
    }
    EXPECT_THROW(kav::getPrinSpSql(s(), QStringLiteral("X"), QStringLiteral("nope")), std::invalid_argument);
}

TEST_F(PrintBindingTest, LossAndStocktakeLinesUseTheirCommonNames)
{
    // The kind's own columns by_sl, by_dj, by_zje and by_note must come out as sl, dj, zje and
    // dnote, the names checked below.
    db().exec("insert into qmv_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje,by_note) values ('BY1','G01',2,3,6,'多出')");
    kav::SqlQuery q = kav::getPrinSpSql(s(), QStringLiteral("BY1"), QStringLiteral("BY"));
    const kav::Rows r = db().rows(q.sql, q.params);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "sl") + "/" + r.text(0, "dj") + "/" + r.text(0, "zje") + "/" + r.text(0, "dnote"),
        QStringLiteral("2/3/6/多出"));
    db().exec("insert into qmv_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl) values ('PD1','G01',5,7),('PD1','G02',4,1)");
    q = kav::getPrinSpSql(s(), QStringLiteral("PD1"), QStringLiteral("PD"));
    // The difference is counted minus booked stock: G01 gives 5 - 7 = -2 and G02 gives 4 - 1 = 3.
    // G02 is listed first although it was entered second.
    EXPECT_EQ(column(q, "cysl").join(QLatin1Char(',')), QStringLiteral("3,-2"));
}

} // namespace

// A kind that is registered with its printing part prints without an entry
// of its own in the binding: its header key and line key are listed, its
// hook builds the header, and a kind that shares a key answers only after the
// first one registered under it.
TEST_F(PrintBindingTest, ARegisteredKindPrintsByItsOwnPrintingPart)
{
    // Reuses the purchase receipt tables, so the new kind needs no schema of its own.
    kav::PostingKind k = kav::basePostingKind(QStringLiteral("ZZ"), QStringLiteral("qmv_jhd"),
        QStringLiteral("qmv_jhsp"), QStringLiteral("j_"), QStringLiteral("j_jhrq"));
    // Bundles the header key, the hook that fills the variables, the line query and the log text.
    // The lines are looked up by the kind's code ZZ, whereas the header answers to zzslip.
    k.printing = kav::slipPrinting(
        QStringLiteral("zzslip"),
        [](kav::PrintHead& h) {
            // The hook opens the header row by document number before it maps j_note to the
            // variable Note, since the fields are read from that row.
            h.open(QStringLiteral("select * from qmv_jhd where gl_djh=?"));
            h.fields({ { "Note", "j_note" } });
        },
        QStringLiteral("select a.*,b.g_name from qmv_jhsp a,qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by "
                       "a.id"),
        QStringLiteral("打印测试单"));
    kav::registerPostingKind(k);
    // The second kind differs in code but keeps the key zzslip, and its hook would set Note to a
    // fixed word. Finding the stored note below shows that the first registration answered.
    kav::PostingKind same = k;
    same.code = QStringLiteral("ZY");
    same.printing.head = [](kav::PrintHead& h) { h.vars.set(QStringLiteral("Note"), QStringLiteral("second")); };
    kav::registerPostingKind(same);

    EXPECT_TRUE(kav::prinDjHeadKinds().contains(QStringLiteral("zzslip")));
    // Two kinds share the key, yet it must be listed once, or callers walking the list would
    // handle it twice.
    EXPECT_EQ(kav::prinDjHeadKinds().count(QStringLiteral("zzslip")), 1);
    EXPECT_TRUE(kav::prinSpKinds().contains(QStringLiteral("ZZ")));

    db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_note) values ('ZZ1','100001','1001','1001',"
              "'2024-05-06','自定义')");
    addReceiptLines(QStringLiteral("ZZ1"), 2);
    const ReportVariables v = kav::setPrinDjHead(s(), QStringLiteral("ZZ1"), QStringLiteral("zzslip"));
    EXPECT_FALSE(v.replaceAll);
    EXPECT_EQ(v.value("Note"), QStringLiteral("自定义"));
    const kav::SqlQuery q = kav::getPrinSpSql(s(), QStringLiteral("ZZ1"), QStringLiteral("ZZ"));
    EXPECT_EQ(column(q, "g_sn"), (QStringList { QStringLiteral("G01"), QStringLiteral("G02") }));
    EXPECT_EQ(logRows(QStringLiteral("打印测试单")), 1);
}

namespace {

// A slip printed at saving adds the party's balance to figures the form
// computed in doubles: 100.1 + 20.2 is 120.30000000000001 and 0.1 + 0.2 is
// 0.30000000000000004, which the slip must show as 120.3 and 0.3.
TEST_F(PrintBindingTest, SlipsPrintedAtSavingShowComputedAmountsInTheGeneralForm)
{
    // The code 100001 exists both as supplier and as customer, so one input can serve purchase and
    // sales slips, each finding its own balance of 100.1.
    db().exec("insert into qmv_ysyfk (k_type,k_ghskh,k_rq,k_ljje) values ('ghs','100001','2024-05-06',100.1)");
    customerBalance(100.1);
    kav::DocHeaderInput in;
    in.djh = QStringLiteral("D1");
    in.date = QStringLiteral("2024-05-06");
    in.party = QStringLiteral("100001");
    const double tenths = 0.1 + 0.2; // 0.30000000000000004
    // Freight is passed as an extra value under its key, to show that it is formatted like the
    // amounts due and paid.
    in.extra.insert(kav::cgjh_keys::freight, tenths);
    struct Case {
        const char* kind;
        ReportVariables v;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // The slips are computed while this array is built, so both balances must be stored before it.
    // Purchases and sales add due minus paid, as in 100.1 + 20.2 = 120.3. Equal due and paid leave
    // 100.1. A sales return subtracts instead: 100.1 - 20.2 = 79.9.
    const Case cases[] = {
        { "purchase receipt", kav::cgjh::draftPrintVariables(s(), in, 20.2, 0),
            { { "xxyf", "20.2" }, { "xxsf", "0" }, { "ljqkje", "120.3" } } },
        { "purchase receipt", kav::cgjh::draftPrintVariables(s(), in, tenths, tenths),
            { { "xxyf", "0.3" }, { "xxsf", "0.3" }, { "yunfei", "0.3" }, { "ljqkje", "100.1" } } },
        { "sales return", kav::xsth::draftPrintVariables(s(), in, 20.2, 0), { { "ljqkje", "79.9" } } },
        { "sales bill", kav::spxs::draftPrintVariables(s(), in, tenths, 0),
            { { "xxyf", "0.3" }, { "ljqkje", "100.4" } } },
    };
    for (const Case& c : cases) {
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(c.v.value(QLatin1String(name)), QLatin1String(value)) << c.kind << " " << name;
    }
}

} // namespace

namespace {

// The slips printed from the entry tab write their amounts in capitals from
// the amount with two decimals and nothing before the point below one, so
// five fen read 伍分 and not 零伍分; larger amounts round to the fen.
TEST_F(PrintBindingTest, DraftSlipsWriteTheirCapitalsFromTwoDecimals)
{
    kav::DocHeaderInput in;
    in.djh = QStringLiteral("D1");
    in.date = QStringLiteral("2024-05-06");
    in.party = QStringLiteral("100001");
    struct Case {
        const char* kind;
        ReportVariables v;
    };
    // All six forms get the same pair: 0.05 tests an amount below one, and 12.345 must round up to
    // 12.35. Returns take positive amounts here, unlike the negative ones in a stored return
    // header.
    const Case cases[] = {
        { "purchase receipt", kav::cgjh::draftPrintVariables(s(), in, 0.05, 12.345) },
        { "purchase return", kav::cgth::draftPrintVariables(s(), in, 0.05, 12.345) },
        { "sales return", kav::xsth::draftPrintVariables(s(), in, 0.05, 12.345) },
        { "sales bill", kav::spxs::draftPrintVariables(s(), in, 0.05, 12.345) },
        { "purchase order",
            kav::orders::draftPrintVariables(s(), kav::purchaseOrderTables(), in, 0.05, 12.345) },
        { "sales order", kav::orders::draftPrintVariables(s(), kav::salesOrderTables(), in, 0.05, 12.345) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.value("yf"), QStringLiteral("伍分")) << c.kind;
        EXPECT_EQ(c.v.value("sf"), QStringLiteral("壹拾贰元叁角伍分")) << c.kind;
    }
    // The conversion itself keeps the sign as a leading 负.
    EXPECT_EQ(kav::getJeDxOfAmount(-0.5), QStringLiteral("负伍角"));
    EXPECT_EQ(kav::getJeDxOfAmount(0), QStringLiteral("零元整"));
}

} // namespace

namespace {

// Generated transfers of goods at preset prices of 2 to 4 decimals and
// quantities of up to 2: the value's capitals are those of the exact sum,
// which the database returns with a binary remainder.
TEST_F(PrintBindingTest, GeneratedTransfersPrintTheCapitalsOfTheExactValue)
{
    db().exec("insert into qmv_ckxx (ck_sn,ck_name) values ('100002','二号仓')");
    // The fixed seed repeats the same transfers on every run of a build, so a reported failure can
    // be reproduced.
    std::mt19937_64 rng { 20241216 };
    auto next = [&](int n) { return int(rng() % std::uint64_t(n)); };
    const int transfers = 2000;
    // Counts the sums whose database text differs from the exact one. The closing check wants more
    // than 2000 / 20 = 100 of them on the embedded engine, so that the test cannot pass on data
    // that never shows a remainder.
    int remainders = 0;
    for (int i = 0; i < transfers; ++i) {
        const QString number = QStringLiteral("DB%1").arg(i);
        db().exec("insert into qmv_kcdbd (gl_djh,ck_out,ck_in,u_sn,db_dbrq) values (?,'100001','100002','100001',"
                  "'2024-02-01')",
            { number });
        // Integer arithmetic gives a reference free of rounding. Even five lines at the highest
        // price and quantity stay near 1e14 in these units, far inside the range of long long.
        long long exact = 0; // 1e-8
        const int lines = 1 + next(5);
        for (int l = 0; l < lines; ++l) {
            // Every line of a transfer uses a different code, so setting a price for one line
            // cannot alter an earlier line of the same transfer.
            const QString goods = QStringLiteral("G%1").arg(1 + l, 2, 10, QLatin1Char('0'));
            // The price is in units of 1e-4. The factor 1 keeps four decimals, 10 leaves three and
            // 100 leaves two, with 999.99 as the highest price; zero can occur.
            const long long price = (long long)next(100000) * (long long)(next(3) == 0 ? 1 : next(2) == 0 ? 10 : 100);
            // The 1 is added after the multiplication, so a quantity is never zero and runs from
            // 0.01 to 199.91.
            const long long qty = 1 + next(2000) * (next(2) == 0 ? 1 : 10); // hundredths
            // Overwrites the price that earlier transfers used too, which is harmless only because
            // each transfer is checked before the next one is generated.
            db().exec("update qmv_goods set g_sj=? where g_sn=?", { double(price) / 10000, goods });
            db().exec("insert into qmv_dbsp (gl_djh,g_sn,db_sl) values (?,?,?)", { number, goods, double(qty) / 100 });
            exact += price * qty; // 1e-4 × 1e-2 = 1e-6
        }
        // Brings the sum to the 1e-8 units that unitsText takes: 3 × 1.1 is 300 × 11000 = 3300000,
        // and then 330000000, which stands for 3.3.
        exact *= 100;
        const QString sum = db().value(
            "select sum(a.db_sl*b.g_sj) from qmv_dbsp a,qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=?", { number });
        remainders += sum != kavtest::unitsText(exact) ? 1 : 0;
        const ReportVariables v = kav::setPrinDjHead(s(), number, QStringLiteral("kcdb"));
        // Stops at the first mismatch and reports the number, the exact value and the text that
        // the database returned.
        ASSERT_EQ(v.value("yf"), kav::getJeDx(kavtest::unitsText(exact)))
            << number.toStdString() << " value " << kavtest::unitsText(exact).toStdString() << " read back as "
            << sum.toStdString();
    }
    // On the embedded engine many sums come back with a remainder.
    if (!kavtest::onServer())
        EXPECT_GT(remainders, transfers / 20);
}

} // namespace
