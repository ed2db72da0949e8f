/*
 * Puts documents into a test account set by SQL, prints them through report templates and checks
 * what reaches the page. The fixture fills the master data and the program's report folder, and
 * each test adds its own rows, binds them to a Report and lays it out. Figures are then looked for
 * in the text of the exported PDF or in the report's own page texts. Settings and rows have to be
 * in place before a report is bound, and a report has to be exported or prepared before its pages
 * are read.
 */
#include "account_set.h"
#include "core/system_settings.h"
#include "docui/document_print.h"
#include "posting/print/print_binding.h"
#include "qt_print.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using kav::Report;

namespace {

// Gives the empty string when the tool does not start or runs past 30 seconds, so the caller's
// text checks then fail instead of hanging.
QString pdfText(const QString& path)
{
    QProcess p;
    // The last argument, "-", sends the text to standard output. The tool ends each page with a
    // form feed, which the two-page test counts.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Saved documents printed through their shipped templates, as the printing
// forms do. With KAV_REPORT_PNG_DIR set, the PDFs and their pages as PNG
// images are also written there for a look.
class DocumentPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        db().exec("update qmv_company set "
                  "c_name='杭州示例商贸有限公司',c_tele='0571-88886666',c_address='杭州市西湖区文三路1号'");
        // The supplier's name holds double quotes, which have to come out on the receipt
        // unchanged.
        db().exec(
            "update qmv_ghsxx set ghs_name=?,ghs_lxr='张经理',ghs_tele='021-55556666',ghs_address='上海市浦东新区' "
            "where ghs_sn='100001'",
            { QStringLiteral("华东电子元件\"总部\"供应商") });
        db().exec(
            "update qmv_khxx set kh_name='北京鑫达科技',kh_lxr='李四',kh_tele='13800138000',kh_address='北京市海淀区' "
            "where kh_sn='100001'");
        // Loaded after the company row is updated, because prints take the company's details from
        // the session's settings and not from the table.
        kav::loadSystemSettings(s());
        // The shipped templates, in the program folder's report/.
        QDir().mkpath(prog.path(QStringLiteral("report")));
        // These are the templates the receipt and sales bill tests name. The list test loads its
        // own from the source tree, and the production slip test writes one.
        for (const char* f : { "cgjh.fr3", "spxs.fr3" })
            QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/") + QLatin1String(f),
                prog.path(QStringLiteral("report/")) + QLatin1String(f));
        const char* names[] = { "金士顿内存条", "希捷硬盘", "罗技鼠标", "戴尔显示器", "英特尔处理器" };
        // Goods 10000001 to 10000025. The name is picked by i % 5 and ends in i, so number 3 is
        // 戴尔显示器3 and number 25 is 金士顿内存条25, as the tests expect.
        for (int i = 1; i <= 25; ++i)
            db().exec("insert into qmv_goods (g_sn,g_name,gc_sn,dw_name,gg_name) values (?,?,'1000','个',?)",
                { QStringLiteral("1000%1").arg(i, 4, 10, QLatin1Char('0')),
                    QString::fromUtf8(names[i % 5]) + QString::number(i), QStringLiteral("型号-%1").arg(i) });
    }
    // The trailing underscore is needed because export is a C++ keyword. The text comes back
    // through the last argument.
    void export_(Report& rep, const QString& name, QString& text)
    {
        const QString out = outDir().filePath(name + QStringLiteral(".pdf"));
        rep.exportPdf(out);
        text = pdfText(out);
        if (!qEnvironmentVariableIsEmpty("KAV_REPORT_PNG_DIR")) {
            QProcess p;
            // The images get the PDF's path without its extension as their prefix, so they land
            // beside it. No check depends on them.
            p.start(QStringLiteral("pdftoppm"),
                { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), out, outDir().filePath(name) });
            p.waitForFinished(60000);
        }
    }
    // Without the variable the output goes to the fixture's temporary folder, which is deleted
    // when the test ends.
    QDir outDir()
    {
        const QString dir = qEnvironmentVariable("KAV_REPORT_PNG_DIR");
        return QDir(dir.isEmpty() ? tmp.path() : dir);
    }
    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    QTemporaryDir tmp;
};

TEST_F(DocumentPrintTest, PurchaseReceiptShowsPartyFiguresAndCapitals)
{
    db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_note,a_name,j_status,"
              "j_checker,j_chkrq,j_jsfs,j_kmmc) values ('CJ24050610001','100001','100001','100001','2024-05-06 09:30',"
              "1537.5,1000,0,'月底前付清','admin',1,'admin','2024-05-06',1,'现金')");
    // The quantity is 4i at 12.5 each, so line i amounts to 50i.
    for (int i = 1; i <= 6; ++i)
        db().exec("insert into qmv_jhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_dzl,jh_zje,dw_name) values "
                  "('CJ24050610001',?,?,12.5,1,?,'个')",
            { QStringLiteral("1000%1").arg(i, 4, 10, QLatin1Char('0')), double(i * 4), 50.0 * i });
    // Replaces the 1537.5 inserted above by 50 x (1 + ... + 6) = 1050. The sum is not limited to
    // one document, so it holds only while these are the table's only lines.
    db().exec("update qmv_jhd set j_yfje=(select sum(jh_zje) from qmv_jhsp)");
    Report rep;
    kav::bindStoredDocument(rep, s(),
        { QStringLiteral("CJ24050610001"), QStringLiteral("cgjh"), QStringLiteral("CJ"), QStringLiteral("cgjh.fr3") });
    QString text;
    export_(rep, QStringLiteral("cgjh"), text);
    EXPECT_EQ(rep.pageCount(), 1);
    // 1050 in capitals needs a 零 for its empty hundreds place; 壹仟元整 is the 1000 paid.
    for (const char* expected : { "杭州示例商贸有限公司", "采购进货单", "华东电子元件\"总部\"供应商", "CJ24050610001",
             "希捷硬盘1", "型号-6", "1050.00", "壹仟零伍拾元整", "壹仟元整", "月底前付清", "现金" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(DocumentPrintTest, LongSalesBillIsPaddedOverTwoPages)
{
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_status,ls_jsfs,"
              "a_name,ls_kmmc) values ('XS24050610001','100001','100001','100001','2024-05-06 15:20',0,500,0,0,1,"
              "'admin','银行')");
    // The third line is marked as a gift but keeps its price, so its 2 x 13 = 26 counts in the
    // bill's total.
    for (int i = 1; i <= 25; ++i)
        db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl,ls_taxdj,ls_dzl,ls_je,ls_zje,dw_name,g_tmbz,t_zp) values "
                  "('XS24050610001',?,2,?,1,?,?,'个','',?)",
            { QStringLiteral("1000%1").arg(i, 4, 10, QLatin1Char('0')), 10.0 + i, 2 * (10.0 + i), 2 * (10.0 + i),
                i == 3 ? QStringLiteral("(赠品)") : QString() });
    db().exec("update qmv_lsxsd set ls_yfje=(select sum(ls_zje) from qmv_lsxssp)");
    db().exec("insert into qmv_ysyfk (k_type,k_ghskh,k_rq,k_ljje) values ('kh','100001','2024-05-01',300)");
    // Set in the session's memory only, after the fixture has loaded the settings. With 20 here,
    // the 25 lines fill up to 40 rows, 15 of them blank.
    s().settings.values.insert(QStringLiteral("cs_cs005"), QStringLiteral("20"));
    // Printed by code, the 15 blank rows come first: the first page still
    // heads with the document's number.
    s().settings.values.insert(QStringLiteral("cs_dysx"), QStringLiteral("1"));
    {
        Report byCode;
        kav::bindStoredDocument(byCode, s(),
            { QStringLiteral("XS24050610001"), QStringLiteral("spxs"), QStringLiteral("XS"),
                QStringLiteral("spxs.fr3") });
        QString unused;
        export_(byCode, QStringLiteral("spxs"), unused);
        // Stops the test if a page is absent, since the loop below reads pages 0 and 1.
        ASSERT_EQ(byCode.pageCount(), 2);
        for (int page = 0; page < 2; ++page)
            EXPECT_TRUE(byCode.pageTexts(page).contains(QStringLiteral("单据号：XS24050610001"))) << page;
    }
    // Both reports read the same session, so the switch is turned back before the second one is
    // bound.
    s().settings.values.insert(QStringLiteral("cs_dysx"), QStringLiteral("0"));
    Report rep;
    kav::bindStoredDocument(rep, s(),
        { QStringLiteral("XS24050610001"), QStringLiteral("spxs"), QStringLiteral("XS"), QStringLiteral("spxs.fr3") });
    QString text;
    export_(rep, QStringLiteral("spxs"), text);
    // 25 lines padded to 40 rows.
    EXPECT_EQ(rep.pageCount(), 2);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    // 2 x (11 + ... + 35) = 1150; pending on account: 300 + 1150 - 500.
    for (const char* expected : { "北京鑫达科技", "销售单", "XS24050610001", "戴尔显示器3(赠品)", "金士顿内存条25",
             "1150.00", "壹仟壹佰伍拾元整", "伍佰元整", "950.00", "第2页 共2页" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The header repeats on the second page.
    const QStringList second = rep.pageTexts(1);
    // This is a list, so a whole text has to match, whereas the PDF text above is searched for any
    // part.
    EXPECT_TRUE(second.contains(QStringLiteral("客户：北京鑫达科技")));
    EXPECT_TRUE(second.contains(QStringLiteral("单据号：XS24050610001")));
}

TEST_F(DocumentPrintTest, ListReportShowsRowsAndTotals)
{
    // Bill i is due 100i with 80i paid, and every fourth one carries a note.
    for (int i = 1; i <= 30; ++i)
        db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_status,a_name,"
                  "ls_note) values (?,'100001','100001','100001',?,?,?,0,1,'admin',?)",
            { QStringLiteral("XS2405%1").arg(i + 10000), QStringLiteral("2024-05-%1").arg(i, 2, 10, QLatin1Char('0')),
                100.0 * i, 80.0 * i, i % 4 ? QString() : QStringLiteral("加急") });
    Report rep;
    rep.loadFromFile(
        kav::reportTemplatePath(QStringLiteral(KAV_SOURCE_DIR "/resources/program"), QStringLiteral("spxsdjb.fr3")));
    kav::ReportVariables v = kav::companyVariables(s().settings.company);
    v.set(QStringLiteral("bTitle"), QStringLiteral("北京鑫达科技销售单据"));
    v.set(QStringLiteral("date1"), QStringLiteral("2024-05-01"));
    v.set(QStringLiteral("date2"), QStringLiteral("2024-05-31"));
    rep.applyVariables(v);
    // The aliases are the field names the template reads. The unpaid column is 100i - 80i - 0 =
    // 20i, which adds up to 20 x 465 = 9300. The joins drop a bill whose customer, warehouse or
    // user is not on file.
    rep.setDataSet(Report::kLineDataSet,
        db().rows("select a.gl_djh,a.ls_xsrq as rq,b.kh_name,c.ck_name,a.ls_yfje as yfje,a.ls_sfje as sfje,"
                  "a.ls_yfje-a.ls_sfje-a.ls_yhje as wfje,a.ls_yhje as yhje,0 as ls_lr,a.ls_checker as checker,"
                  "d.u_name,a.a_name,a.ls_note as dnote from qmv_lsxsd a,qmv_khxx b,qmv_ckxx c,qmv_user d "
                  "where a.kh_sn=b.kh_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn order by a.gl_djh"));
    QString text;
    export_(rep, QStringLiteral("spxsdjb"), text);
    // 100 x (1 + ... + 30) = 46500, 80 x 465 = 37200.
    for (const char* expected : { "北京鑫达科技销售单据", "统计日期：2024-05-01 至 2024-05-31", "XS240510030", "共30条",
             "46500.00", "37200.00", "9300.00", "加急" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// A stored production receipt names the company, its telephone and address;
// a template that also prints the contact and the note prints them empty,
// and a department requisition prints all five.
TEST_F(DocumentPrintTest, ProductionSlipPrintsNoCompanyContactOrNote)
{
    // Contact and note are filled in, so their absence from the production receipt comes from the
    // kind of document and not from missing data.
    db().exec("update qmv_company set c_lxr='赵经理',c_note='开户行某某'");
    // The settings still hold the company as the fixture loaded it, so they are read again.
    kav::loadSystemSettings(s());
    db().exec("insert into qmv_scrkd (gl_djh,ck_sn,de_sn,u_sn,sc_rq) values ('SC24050610001','100001','100001',"
              "'100001','2024-05-06')");
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq) values ('LY24050610001','100001','100001',"
              "'100001','2024-05-06')");
    // All the fields stand in one text object, so a single comparison shows both what is printed
    // and what is left empty.
    const QString design = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kavreport version=\"1\" title=\"t\">\n"
        "  <band type=\"reportTitle\" name=\"ReportTitle1\" height=\"10\">\n"
        "    <text x=\"0\" y=\"0\" width=\"190\" height=\"6\">单位:[comName];联系人:[comLxr];备注:[comNote];"
        "电话:[comTele]</text>\n  </band>\n</kavreport>\n");
    struct Case {
        const char* number;
        const char* head;
        const char* lines;
        const char* printed;
    } const cases[] = {
        { "SC24050610001", "SC", "SC", "单位:杭州示例商贸有限公司;联系人:;备注:;电话:0571-88886666" },
        { "LY24050610001", "LY", "LY", "单位:杭州示例商贸有限公司;联系人:赵经理;备注:开户行某某;电话:0571-88886666" },
    };
    for (const Case& c : cases) {
        QFile f(prog.path(QStringLiteral("report/company.fr3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(design.toUtf8());
        // Closing writes out the buffered template before the report loads it.
        f.close();
        Report rep;
        kav::bindStoredDocument(rep, s(),
            { QString::fromUtf8(c.number), QString::fromUtf8(c.head), QString::fromUtf8(c.lines),
                QStringLiteral("company.fr3") });
        // No PDF is exported here, so the pages have to be laid out before their texts are read.
        rep.prepare();
        EXPECT_TRUE(rep.pageTexts(0).contains(QString::fromUtf8(c.printed)))
            << c.number << ": " << rep.pageTexts(0).join('|').toStdString();
    }
}

} // namespace
