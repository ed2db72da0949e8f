#include "forms_test.h"

#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/number_format.h"
#include "platform/excel/excel_reader.h"
#include "report/report.h"
#include "reports/forms/ledger_stats_form.h"
#include "reports/forms/qmvhz.h"
#include "reports/forms/qmvmx.h"
#include "reports/forms/ywyxstj.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_model.h"
#include "widgets/report/report_preview.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace {

// Ledger rows of every kind the statistics windows list, dated today, and
// the shipped report templates beside the program.
class ReportFormsTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
        set.copyShippedTemplates();
        kav::Db& db = set.db();
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn) values ('G1','商品一','SPY','个','1000')");
        db.exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid) values ('K1','客户一',0)");
        db.exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_forbid) values ('S1','供货商一',0)");
        const QString today = QDate::currentDate().toString("yyyy-MM-dd") + " 10:00";
        int n = 10001;
        for (const char* kind : { "xs", "xt", "ly", "lt", "cj", "ct", "sc", "st" }) {
            const QString k = QString::fromLatin1(kind);
            const bool back = k == "xt" || k == "lt" || k == "ct" || k == "st";
            const QString party = k == "xs" || k == "xt" ? "K1" : (k == "cj" || k == "ct" ? "S1" : "100001");
            db.exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_sl,gl_dj,gl_je,"
                    "gl_zje,gl_cbj,gl_zcb,gl_lr,u_name,ghs_sn,ghs_name) values (?,?,?,'G1','商品一','100001','主仓库',"
                    "?,10,?,?,6,?,?,'默认员工',?,'相关单位')",
                { k, k.toUpper() + "250101" + QString::number(n++), today, back ? -2 : 2, back ? -20 : 20,
                    back ? -20 : 20, back ? -12 : 12, back ? -8 : 8, party });
        }
    }

    // Closes the next report preview once it shows; its page count goes to `pages`.
    void closePreview(int& pages)
    {
        QTimer::singleShot(0, [&pages] {
            auto* pv = dynamic_cast<kav::ReportPreview*>(QApplication::activeModalWidget());
            ASSERT_NE(pv, nullptr);
            pages = pv->spinPage->maximum();
            pv->reject();
        });
    }

    void role(const QString& module, int position)
    {
        QString granted(60, '0');
        if (position > 0)
            granted[position - 1] = '1';
        QString qtcz(60, '0');
        qtcz[15] = qtcz[17] = '1'; // cost and sale prices
        set.db().exec("insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,qtcz) values ('100002','店员',?,?,?,?,?)",
            { module == "cggl" ? granted : QString(60, '0'), module == "xsgl" ? granted : QString(60, '0'),
                QString(60, '0'), module == "tjgl" ? granted : QString(60, '0'), qtcz });
        set.session().login = { "100002", "clerk", "100002", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(set.session());
    }
};

struct WindowCase {
    const char* button;
    const char* form;
    const char* module;
    int position;
    const char* refusal;
    int rows; // of the fixture, in the document table
};

const WindowCase kWindows[] = {
    { "btn_Menu4_Btn5", "TF_Fhcb", "tjgl", 5, "发货成本！", 2 },
    { "btn_Menu4_Btn6", "TF_Xsmltj", "tjgl", 6, "销售毛利！", 2 },
    { "btn_Menu4_Btn4", "TF_Fhdzd", "tjgl", 3, "发货对账单！", 4 },
    { "btn_Menu4_Btn3", "TF_Shdzd", "tjgl", 4, "收货对账单！", 4 },
    { "btn_Menu1_Btn3", "TF_Rktj", "cggl", 13, "入库统计！", 2 },
    { "btn_Menu1_Btn6", "TF_Rkthtj", "cggl", 14, "退货统计！", 2 },
    { "btn_Menu2_Btn6", "TF_Cktj", "xsgl", 13, "出库统计！", 2 },
    { "btn_Menu2_Btn7", "TF_Cktktj", "xsgl", 14, "退库统计！", 2 },
};

class StatisticsWindowTest : public ReportFormsTest, public ::testing::WithParamInterface<WindowCase> { };

TEST_P(StatisticsWindowTest, OpensWithItsRightPrintsAndExports)
{
    const WindowCase c = GetParam();
    role(c.module, c.position);
    kav::TF_MainForm main(set.session(), &prompt);
    bool opened = false;
    onModal<kav::LedgerStatsForm>([&](kav::LedgerStatsForm* f) {
        opened = true;
        EXPECT_EQ(f->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(f->grid->rowCount(), c.rows);
        int pages = 0;
        closePreview(pages);
        f->btn_PrinClick();
        EXPECT_GE(pages, 1);
        QTemporaryDir out;
        const QString path = out.filePath(f->kind().xlsOnly ? "list.xls" : "list.xlsx");
        EXPECT_TRUE(f->exportTo(*f->grid, path));
        const kav::SheetTable sheet = kav::readWorkbook(path);
        EXPECT_GE(sheet.rowCount(), c.rows);
        EXPECT_EQ(sheet.header().value(0), QString::fromUtf8(f->kind().documents.columns.front().caption));
        const QString shots = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
        if (!shots.isEmpty() && QString::fromLatin1(c.form) == "TF_Fhdzd") {
            f->resize(1280, 640);
            QApplication::processEvents();
            f->grab().save(shots + "/fhdzd.png");
        }
        f->reject();
    });
    main.openModule(*kav::findGate(QString::fromLatin1(c.button)));
    EXPECT_TRUE(opened);
}

TEST_P(StatisticsWindowTest, IsRefusedWithoutItsRight)
{
    const WindowCase c = GetParam();
    role(c.module, 0);
    kav::TF_MainForm main(set.session(), &prompt);
    main.openModule(*kav::findGate(QString::fromLatin1(c.button)));
    EXPECT_EQ(prompt.last(),
        QString::fromUtf8("您没有权限进行") + QString::fromUtf8(c.refusal)
            + QString::fromUtf8("\r\n\r\n或者没有可用的仓库。"));
}

INSTANTIATE_TEST_SUITE_P(EightWindows, StatisticsWindowTest, ::testing::ValuesIn(kWindows),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.form + 3); });

// The pop-up menu opens over every grid of a statistics window while the
// document grid has rows, and over none while it is empty.
TEST_F(ReportFormsTest, StatisticsMenuOpensOverEveryGrid)
{
    kav::LedgerStatsForm f(set.session(), *kav::findLedgerStatsKind("TF_Xsmltj"), nullptr, &prompt);
    f.show();
    ASSERT_GT(f.grid->rowCount(), 0);
    ASSERT_NE(f.summaryGrid, nullptr);
    for (kav::DataGrid* g : { f.grid, f.summaryGrid, f.partyGrid }) {
        emit g->view()->customContextMenuRequested(QPoint(2, 2));
        EXPECT_TRUE(f.barPopupMenu->isVisible()) << g->objectName().toStdString();
        f.barPopupMenu->hide();
    }
    f.tdate1->setDate(QDate(2001, 1, 1));
    f.tdate2->setDate(QDate(2001, 1, 2));
    f.btnSearch2Click();
    ASSERT_EQ(f.grid->rowCount(), 0);
    emit f.summaryGrid->view()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_FALSE(f.barPopupMenu->isVisible());
    f.hide();
}

TEST_F(ReportFormsTest, StatisticsColumnsFollowThePriceRights)
{
    set.session().settings.canSeeCbj = false;
    kav::LedgerStatsForm f(set.session(), *kav::findLedgerStatsKind("TF_Xsmltj"), nullptr, &prompt);
    f.show();
    EXPECT_FALSE(f.grid->isColumnShown("glcbj"));
    EXPECT_FALSE(f.grid->isColumnShown("xslr"));
    EXPECT_TRUE(f.grid->isColumnShown("gl_zje"));
    // The margin rate and the summary's cost, profit and margin need the
    // cost right too; its sales amount shows.
    EXPECT_FALSE(f.grid->isColumnShown("lrl"));
    f.rHzb->click();
    for (const char* c : { "glzcb", "zlr", "lrl" })
        EXPECT_FALSE(f.summaryGrid->isColumnShown(c)) << c;
    EXPECT_TRUE(f.summaryGrid->isColumnShown("zje"));
    EXPECT_FALSE(f.btn_Prin->isEnabled());
    // The kind filter compares without letter case.
    set.db().exec("update qmv_goodslist set gl_flag='XT' where gl_flag='xt'");
    f.rDjb->click();
    f.filterKind(2); // 顾客退货单
    EXPECT_EQ(f.grid->rowCount(), 1);
    f.hide();

    // Without the sale-price right either, no figure of the summaries shows.
    set.session().settings.canSeeXsj = false;
    kav::LedgerStatsForm g(set.session(), *kav::findLedgerStatsKind("TF_Xsmltj"), nullptr, &prompt);
    g.show();
    EXPECT_FALSE(g.grid->isColumnShown("gl_zje"));
    EXPECT_FALSE(g.grid->isColumnShown("lrl"));
    g.rHzb->click();
    for (const char* c : { "glzcb", "zlr", "zje", "lrl" })
        EXPECT_FALSE(g.summaryGrid->isColumnShown(c)) << c;
    g.hide();
    kav::LedgerStatsForm h(set.session(), *kav::findLedgerStatsKind("TF_Fhcb"), nullptr, &prompt);
    h.show();
    h.rHzb->click();
    EXPECT_FALSE(h.summaryGrid->isColumnShown("zje"));
    h.hide();
}

TEST_F(ReportFormsTest, SummaryAndDetailWindowsOpenPrintAndExport)
{
    kav::TF_Qmvhz hz(set.session(), nullptr, &prompt);
    hz.show();
    EXPECT_TRUE(hz.chkCbj->isChecked());
    EXPECT_EQ(hz.grid->rowCount(), 1);
    int pages = 0;
    closePreview(pages);
    hz.btn_PrinClick();
    EXPECT_GE(pages, 1);
    QTemporaryDir out;
    EXPECT_TRUE(hz.exportTo(*hz.grid, out.filePath("hz.xlsx")));
    const QString shots = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        hz.resize(1280, 600);
        QApplication::processEvents();
        hz.grab().save(shots + "/qmvhz.png");
    }
    hz.hide();

    set.session().dlg.queryGoodsSn = "G1";
    kav::TF_Qmvmx mx(set.session(), nullptr, &prompt);
    mx.show();
    EXPECT_TRUE(mx.chkJq->isChecked());
    EXPECT_TRUE(set.session().dlg.queryGoodsSn.isEmpty());
    EXPECT_EQ(mx.grid->rowCount(), 8);
    closePreview(pages = 0);
    mx.btn_PrinClick();
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(mx.exportTo(*mx.grid, out.filePath("mx.xls")));
    mx.hide();
}

// A double click on a row of the detail previews its document also for an
// operator whose 查看单据 button is disabled (he may not see costs): the
// preview takes the document template his rights give.
TEST_F(ReportFormsTest, TheDetailsDoubleClickPreviewsWithoutThePriceRights)
{
    role("tjgl", 0);
    set.db().exec("update qmv_role set qtcz=? where r_sn='100002'", { QString(60, '0') });
    kav::loadSystemSettings(set.session());
    ASSERT_FALSE(set.session().settings.canSeeCbj);
    kav::TF_Qmvmx mx(set.session(), nullptr, &prompt);
    mx.show();
    ASSERT_GT(mx.grid->rowCount(), 0);
    EXPECT_FALSE(mx.btnChakan2->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (auto* pv = dynamic_cast<kav::ReportPreview*>(QApplication::activeModalWidget())) {
            shown = true;
            pv->reject();
        }
    });
    emit mx.grid->activated(mx.grid->currentRow());
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    mx.hide();
}

// The summary's banded grid: with 0 quantity decimals a zero quantity and its
// footer show nothing, and the amount footers keep the amount decimals
// whatever the decimals of totals.
TEST_F(ReportFormsTest, TheSummaryGridTakesTheBandedFormats)
{
    set.session().settings.qtyDecimals = 0;
    set.session().settings.amountDecimals = 2;
    set.session().settings.values.insert(QStringLiteral("cs_jews"), QStringLiteral("0"));
    kav::TF_Qmvhz hz(set.session(), nullptr, &prompt);
    hz.show();
    ASSERT_EQ(hz.grid->rowCount(), 1);
    kav::GridModel* m = hz.grid->model();
    ASSERT_EQ(hz.grid->text(0, "gl_kc"), "0"); // nothing before the period
    EXPECT_EQ(m->displayText(0, m->columnOf("gl_kc")), "");
    EXPECT_EQ(hz.grid->footerText("gl_kc"), "");
    EXPECT_NE(hz.grid->footerText("rksl"), "");
    const QRegularExpression twoDecimals(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}$"));
    for (const char* f : { "gl_kczje", "rkzje", "ckzje", "glkczje" })
        EXPECT_TRUE(twoDecimals.match(hz.grid->footerText(f)).hasMatch())
            << f << " " << hz.grid->footerText(f).toStdString();
    hz.hide();
}

// The trees of the sales gross profit and the stock-in and stock-out
// statistics draw their images and the current node in bold red; the other
// statistics trees draw every node alike.
// Every formatted column of the ledger statistics, cell and footer, in the
// format its window gives it: amounts in the amount column format, their
// sums in the total format unless the window gives the footer none (then the
// column's own), quantities and their sums in the quantity formats, margin
// rates as "0.00;-0.00". Three amount decimals and one total decimal tell
// the formats apart.
TEST_F(ReportFormsTest, StatisticsColumnsShowTheirWindowsFormats)
{
    set.db().exec("update qmv_xtcs set cs_xsws=3,cs_cbjs=1,cs_zjews=1,cs_jews=1,cs_hs='1',cs_jhzk='1'");
    set.db().exec("update qmv_goodslist set gl_taxdj=gl_dj*1.13,gl_taxje=gl_zje*0.13,gl_sl=gl_sl*1.25");
    kav::loadSystemSettings(set.session());
    const kav::NumberFormatSettings nf = set.session().settings.numberFormat();
    enum Kind { Amount, Quantity, Rate };
    enum Footer { None, Total, Own, QuantitySum };
    struct Column {
        const char* field;
        Kind kind;
        Footer footer;
    };
    struct View {
        const char* form;
        bool summary;
        std::vector<Column> columns;
    };
    const std::vector<Column> statement
        = { { "gl_dj", Amount, None }, { "gl_sl", Quantity, QuantitySum }, { "gl_taxdj", Amount, None },
              { "gl_je", Amount, None }, { "gl_taxje", Amount, Total }, { "gl_zje", Amount, Total } };
    const std::vector<Column> stock
        = { { "gl_dj", Amount, None }, { "gl_sl", Quantity, QuantitySum }, { "gl_zje", Amount, Total } };
    const View views[] = {
        { "TF_Fhcb", false,
            { { "gl_dj", Amount, None }, { "gl_cbj", Amount, None }, { "gl_sl", Quantity, QuantitySum },
                { "gl_zje", Amount, Own }, { "zje", Amount, Total } } },
        { "TF_Fhcb", true, { { "zsl", Quantity, QuantitySum }, { "zje", Amount, Total } } },
        { "TF_Xsmltj", false,
            { { "gl_sl", Quantity, QuantitySum }, { "gl_dj", Amount, None }, { "gl_zje", Amount, Total },
                { "gl_cbj", Amount, None }, { "glcbj", Amount, Total }, { "xslr", Amount, Total },
                { "lrl", Rate, None } } },
        { "TF_Xsmltj", true,
            { { "zsl", Quantity, QuantitySum }, { "zje", Amount, Total }, { "glzcb", Amount, Total },
                { "zlr", Amount, Total }, { "lrl", Rate, None } } },
        { "TF_Fhdzd", false, statement },
        { "TF_Shdzd", false, statement },
        { "TF_Rktj", false, stock },
        { "TF_Rkthtj", false, stock },
        { "TF_Cktj", false, stock },
        { "TF_Cktktj", false, stock },
    };
    auto pattern = [&](const kav::DisplayFormat& f) { return f.displayFormat.value(); };
    for (const View& v : views) {
        SCOPED_TRACE(std::string(v.form) + (v.summary ? " 汇总表" : " 单据表"));
        kav::LedgerStatsForm f(set.session(), *kav::findLedgerStatsKind(QString::fromLatin1(v.form)), nullptr, &prompt);
        f.show();
        if (v.summary)
            f.rHzb->click();
        kav::DataGrid* g = v.summary ? f.summaryGrid : f.grid;
        ASSERT_GT(g->rowCount(), 0);
        for (const Column& c : v.columns) {
            SCOPED_TRACE(c.field);
            const QString field = QString::fromLatin1(c.field);
            const QString cell = c.kind == Amount ? pattern(kav::setJeColFormat(nf))
                : c.kind == Quantity              ? pattern(kav::setSlColFormat(nf))
                                                  : QStringLiteral("0.00;-0.00");
            double sum = 0;
            for (int r = 0; r < g->rowCount(); ++r) {
                const double value = g->value(r, field).toDouble();
                sum += value;
                kav::GridModel* m = g->model();
                EXPECT_EQ(m->data(m->index(r, m->columnOf(field)), Qt::DisplayRole).toString(),
                    kav::formatNumber(value, cell));
            }
            switch (c.footer) {
            case None:
                break;
            case Total:
                EXPECT_EQ(g->footerText(field), kav::formatNumber(sum, pattern(kav::setHjjeSumFormat(nf))));
                break;
            case Own:
                EXPECT_EQ(g->footerText(field), kav::formatNumber(sum, cell));
                break;
            case QuantitySum:
                EXPECT_EQ(g->footerText(field), kav::formatNumber(sum, pattern(kav::setSlSumFormat(nf))));
                break;
            }
        }
        f.hide();
    }
}

TEST_F(ReportFormsTest, OnlyThreeStatisticsTreesMarkTheirNodes)
{
    for (const char* form : { "TF_Fhcb", "TF_Xsmltj", "TF_Fhdzd", "TF_Shdzd", "TF_Rktj", "TF_Cktj" }) {
        const kav::LedgerStatsKind* kind = kav::findLedgerStatsKind(QString::fromLatin1(form));
        ASSERT_NE(kind, nullptr) << form;
        kav::LedgerStatsForm w(set.session(), *kind, nullptr, &prompt);
        w.show();
        ASSERT_NE(w.DBTreeView, nullptr) << form;
        QTreeWidgetItem* current = w.DBTreeView->currentItem();
        ASSERT_NE(current, nullptr) << form;
        const QString f = QString::fromLatin1(form);
        const bool marks = f == "TF_Xsmltj" || f == "TF_Rktj" || f == "TF_Cktj";
        EXPECT_EQ(current->font(0).bold(), marks) << form;
        EXPECT_EQ(current->icon(0).isNull(), !marks) << form;
        w.hide();
    }
}

// The date presets drop down at the button's left edge, 26 pixels under its
// top, and each sets the period and runs the query.
TEST_F(ReportFormsTest, DatePresetsDropDownUnderTheButton)
{
    kav::TF_Qmvhz hz(set.session(), nullptr, &prompt);
    hz.show();
    hz.btnMenu->click();
    QApplication::processEvents();
    EXPECT_TRUE(hz.PopupMenu_Date->isVisible());
    EXPECT_EQ(hz.PopupMenu_Date->pos(), hz.btnMenu->mapToGlobal(QPoint(0, 26)));
    hz.PopupMenu_Date->hide();
    hz.PopupMenu_Date->actions().last()->trigger(); // 所有时间(&A)
    EXPECT_EQ(hz.tdate1->date(), QDate(2000, 1, 1));
    EXPECT_EQ(hz.tdate2->date(), QDate(9999, 12, 31));
    hz.hide();
}

// The detail's grid is banded too: with 0 quantity decimals the zero
// quantity of the other side shows nothing, and its amount footers keep the
// amount decimals whatever the decimals of totals.
TEST_F(ReportFormsTest, TheDetailGridTakesTheBandedFormats)
{
    set.session().settings.qtyDecimals = 0;
    set.session().settings.amountDecimals = 2;
    set.session().settings.values.insert(QStringLiteral("cs_jews"), QStringLiteral("0"));
    kav::TF_Qmvmx mx(set.session(), nullptr, &prompt);
    mx.show();
    ASSERT_GT(mx.grid->rowCount(), 0);
    kav::GridModel* m = mx.grid->model();
    int in = -1;
    for (int i = 0; i < mx.grid->rowCount() && in < 0; ++i)
        if (mx.grid->text(i, "dnote") == QString::fromUtf8("采购入库单"))
            in = i;
    ASSERT_GE(in, 0);
    ASSERT_EQ(mx.grid->text(in, "cksl"), "0");
    EXPECT_EQ(m->displayText(in, m->columnOf("cksl")), "");
    const QRegularExpression twoDecimals(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}$"));
    for (const char* f : { "rkje", "ckje" })
        EXPECT_TRUE(twoDecimals.match(mx.grid->footerText(f)).hasMatch())
            << f << " " << mx.grid->footerText(f).toStdString();
    mx.hide();
}

// The tax columns follow the tax option; the amounts and prices among them
// are at sale prices, which an operator without the sale-price right does
// not see in any view (the tax rate he does); the detail view keeps its
// colour hidden and shows
// 毛利, 毛利率(%) and 规格型号 in that order.
TEST_F(ReportFormsTest, SalespersonStatisticsTaxColumnsFollowTheTaxOption)
{
    set.session().settings.values.insert("cs_cs026", "True");
    for (const bool taxOption : { true, false }) {
        set.session().settings.values.insert("cs_hs", taxOption ? "True" : "False");
        set.session().settings.canSeeXsj = false;
        kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
        f.show();
        EXPECT_EQ(f.cxGrid11View->isColumnShown("tax"), taxOption);
        for (const char* c : { "taxdj", "je", "taxje" })
            EXPECT_FALSE(f.cxGrid11View->isColumnShown(c)) << c;
        EXPECT_FALSE(f.cxGrid11View->isColumnShown("zje"));
        EXPECT_FALSE(f.cxGrid11View->isColumnShown("dj"));
        EXPECT_TRUE(f.cxGrid11View->isColumnShown("color_name"));
        f.cxPage2->setCurrentIndex(2);
        EXPECT_EQ(f.cxGrid3View->rowCount(), 2); // the sale and the customer return
        // The detail's amounts are at sale prices: hidden without the right.
        EXPECT_FALSE(f.cxGrid3View->isColumnShown("gl_taxje"));
        EXPECT_FALSE(f.cxGrid3View->isColumnShown("gl_lr"));
        EXPECT_FALSE(f.cxGrid3View->isColumnShown("color_name"));
        f.cxPage2->setCurrentIndex(1);
        EXPECT_EQ(f.cxGrid2View->rowCount(), 1);
        EXPECT_FALSE(f.cxGrid2View->isColumnShown("taxje"));
        EXPECT_FALSE(f.cxGrid2View->isColumnShown("je"));
        EXPECT_FALSE(f.cxGrid2View->isColumnShown("zje"));
        f.hide();
    }
    set.session().settings.canSeeXsj = true;
    set.session().settings.canSeeCbj = true;
    kav::TF_Ywyxstj g(set.session(), nullptr, &prompt);
    g.show();
    g.cxPage2->setCurrentIndex(2);
    const QStringList header = g.cxGrid3View->sheetData().header;
    const qsizetype profit = header.indexOf("毛利");
    ASSERT_GE(profit, 0);
    EXPECT_EQ(header.mid(profit, 3), (QStringList { "毛利", "毛利率(%)", "规格型号" }));
    EXPECT_FALSE(header.contains("颜色"));
    g.hide();
}

// The documents of the salesperson statistics and the commission tables
// export whatever they hold, the empty list too; the other views export
// nothing while empty.
TEST_F(ReportFormsTest, SalespersonExportsOfEmptyLists)
{
    kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
    f.show();
    f.tdate1->setDate(QDate(2001, 1, 1));
    f.tdate2->setDate(QDate(2001, 1, 2));
    f.tdate3->setDate(QDate(2001, 1, 1));
    f.tdate4->setDate(QDate(2001, 1, 2));
    const struct {
        int page, view;
        bool bill; // 汇总表 of the commission page
        bool asked;
    } cases[] = { { 0, 0, true, true }, { 0, 1, true, false }, { 0, 2, true, false }, { 1, 0, true, true },
        { 1, 0, false, true } };
    for (const auto& c : cases) {
        f.cxPage->setCurrentIndex(c.page);
        f.cxPage2->setCurrentIndex(c.view);
        if (c.page == 1) {
            (c.bill ? f.rBg : f.rLr)->click();
            ASSERT_EQ((c.bill ? f.cxGrid4View : f.cxGrid41View)->rowCount(), 0);
        } else {
            f.btnSearch1Click();
        }
        bool asked = false;
        QTimer::singleShot(0, [&asked] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                asked = true;
                d->reject();
            }
        });
        (c.page == 1 ? f.btn_Export2 : f.btn_Export)->click();
        QApplication::processEvents();
        EXPECT_EQ(asked, c.asked) << c.page << "/" << c.view << "/" << c.bill;
    }
    f.hide();
}

// An approved bill and an approved return of today, for the documents view.
void addBillAndReturn(kav::Db& db)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd") + " 10:00";
    db.exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status) "
            "values ('XS2501010001','K1','100001','100001',?,20,20,1)",
        { today });
    db.exec("insert into qmv_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,th_status) "
            "values ('XT2501010001','K1','100001','100001',?,-20,-20,1)",
        { today });
}

TEST_F(ReportFormsTest, SalespersonFilterDialogNarrowsTheDocuments)
{
    addBillAndReturn(set.db());
    set.db().exec("update qmv_khxx set kt_sn=(select kt_sn from qmv_khtype order by id limit 1) where kh_sn='K1'");
    kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
    f.show();
    ASSERT_EQ(f.cxGrid1View->rowCount(), 2);
    const QString warehouse = set.db().value("select ck_name from qmv_ckxx where ck_sn='100001'");

    onModal<kav::TF_Ywyxstj_Cx>([&](kav::TF_Ywyxstj_Cx* d) {
        EXPECT_EQ(d->windowTitle(), QString("查询"));
        EXPECT_EQ(d->comCk->itemText(0), QString("所有仓库"));
        EXPECT_EQ(d->comDj->count(), 3);
        EXPECT_EQ(d->comDj->currentText(), QString("所有单据"));
        EXPECT_FALSE(d->RzPanel_Kh->isVisible());
        // The button beside the customer box shows the list, every customer
        // while the box is empty.
        d->btnSearch->click();
        EXPECT_TRUE(d->RzPanel_Kh->isVisible());
        EXPECT_GE(d->khGrid->rowCount(), 1);
        d->RzPanel_Kh->hide();
        // Typing shows the customer list filtered by the text; characters of
        // the refused set do not get in.
        QTest::keyClicks(d->tKh, "'");
        EXPECT_EQ(d->tKh->text(), QString());
        d->tKh->setText("客户一");
        emit d->tKh->textEdited(d->tKh->text());
        EXPECT_TRUE(d->RzPanel_Kh->isVisible());
        ASSERT_EQ(d->khGrid->rowCount(), 1);
        d->btnOk2Click();
        EXPECT_EQ(d->tKh->text(), QString("客户一"));
        EXPECT_EQ(set.session().dlg.curKhSn, QString("K1"));
        EXPECT_FALSE(d->RzPanel_Kh->isVisible());
        d->comCk->setCurrentIndex(d->comCk->findText(warehouse));
        d->comDj->setCurrentIndex(2); // 退货单
        d->btnOkClick();
    });
    f.btn_Search1Click();
    EXPECT_EQ(f.warehouseFilter, warehouse);
    EXPECT_EQ(f.docTypeFilter, QString("退货单"));
    ASSERT_EQ(f.cxGrid1View->rowCount(), 1);
    EXPECT_EQ(f.cxGrid1View->currentText("djh"), QString("XT2501010001"));

    // "退出(Esc)" keeps the filters; the customer chosen before is dropped
    // when the dialog opens.
    onModal<kav::TF_Ywyxstj_Cx>([&](kav::TF_Ywyxstj_Cx* d) {
        EXPECT_TRUE(set.session().dlg.curKhSn.isEmpty());
        EXPECT_TRUE(d->tKh->text().isEmpty());
        d->comDj->setCurrentIndex(1);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    f.btn_Search1Click();
    EXPECT_EQ(f.docTypeFilter, QString("退货单"));
    EXPECT_EQ(f.cxGrid1View->rowCount(), 1);

    // The dialog left with "退出(Esc)" opens again as it was left; once
    // confirmed it starts afresh. "所有仓库" and "所有单据" clear the filters.
    onModal<kav::TF_Ywyxstj_Cx>([&](kav::TF_Ywyxstj_Cx* d) {
        EXPECT_EQ(d->comDj->currentText(), QString("销售单"));
        d->comDj->setCurrentIndex(0);
        d->btnOkClick();
    });
    f.btn_Search1Click();
    EXPECT_TRUE(f.warehouseFilter.isEmpty()) << f.warehouseFilter.toStdString();
    EXPECT_TRUE(f.docTypeFilter.isEmpty());
    EXPECT_EQ(f.cxGrid1View->rowCount(), 2);
    onModal<kav::TF_Ywyxstj_Cx>([&](kav::TF_Ywyxstj_Cx* d) {
        EXPECT_EQ(d->comDj->currentText(), QString("所有单据"));
        d->comDj->setCurrentIndex(2);
        d->btnOkClick();
    });
    f.btn_Search1Click();
    EXPECT_EQ(f.docTypeFilter, QString("退货单"));
    onModal<kav::TF_Ywyxstj_Cx>([&](kav::TF_Ywyxstj_Cx* d) {
        EXPECT_EQ(d->comDj->currentText(), QString("所有单据"));
        d->btnOkClick();
    });
    f.btn_Search1Click();

    // Not on the goods summary.
    f.cxPage2->setCurrentIndex(1);
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    f.btn_Search1Click();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    f.hide();
}

// An operator whose warehouses hold no sales staff finds no salesperson to
// choose and sees no one's sales or commission, on every view of both pages;
// the same figures show for everyone once a salesperson is listed.
TEST_F(ReportFormsTest, NoSalespersonListedShowsNoOnesSales)
{
    addBillAndReturn(set.db());
    kav::Db& db = set.db();
    // The goods pay per piece, so every salesperson earns a commission row.
    db.exec("update qmv_goods set g_tclb=1,g_tc=1 where g_sn='G1'");
    db.exec("update qmv_xtcs set cs_shtc=1");
    role("tjgl", 7);
    db.exec("update qmv_user set ck_sn='100001'");
    for (const bool staffed : { false, true }) {
        SCOPED_TRACE(staffed ? "staffed" : "no staff");
        db.exec("update qmv_ckxx set ck_asn=?", { QString(staffed ? "100002" : "") });
        kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
        f.show();
        ASSERT_EQ(f.comUser->count(), staffed ? 1 : 0);
        const int shown = staffed ? 1 : 0;
        for (int view = 0; view < 3; ++view) {
            f.cxPage2->setCurrentIndex(view);
            f.btnSearch1Click();
            EXPECT_EQ(f.activeGrid()->rowCount() > 0 ? 1 : 0, shown) << view;
        }
        f.cxPage->setCurrentIndex(1);
        ASSERT_EQ(f.comUser1->count(), staffed ? 1 : 0);
        EXPECT_EQ(f.cxGrid4View->rowCount() > 0 ? 1 : 0, shown);
        f.rLr->click();
        EXPECT_EQ(f.cxGrid41View->rowCount() > 0 ? 1 : 0, shown);
        f.hide();
    }
}

TEST_F(ReportFormsTest, SalespersonStatisticsShareTheirHeightAndExportTheGoodsRows)
{
    kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
    f.show();
    // The lower panels: 245 pixels up to a window of 650, else
    // (height - 260) / 2 - 30; their grids 36 pixels lower.
    for (const auto& [height, panel] : { std::pair { 600, 245 }, std::pair { 900, 290 }, std::pair { 901, 290 } }) {
        f.resize(1100, height);
        QApplication::processEvents();
        EXPECT_EQ(f.cxGrid11View->maximumHeight(), panel - 36) << height;
        EXPECT_EQ(f.cxGrid21View->maximumHeight(), panel - 36) << height;
        EXPECT_EQ(f.cxGrid11View->parentWidget()->maximumHeight(), panel) << height;
    }
    EXPECT_EQ(f.cxGrid11View->height(), 290 - 36);

    // The goods rows' right-click menu has one item, which exports that grid.
    f.cxPage2->setCurrentIndex(1);
    ASSERT_GT(f.cxGrid21View->rowCount(), 0);
    QMenu* menu = nullptr;
    for (QMenu* m : f.findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->text() == QString("导出为Excel(&E)"))
                menu = m;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        asked = true;
        d->reject();
    });
    menu->actions().front()->trigger();
    EXPECT_TRUE(asked);
    f.hide();
}

} // namespace

namespace {

// The search, party and customer boxes of the report windows hold as much as
// the columns they search hold: a longer text is cut as typing stops, so no
// pasted text can make a search the engine refuses.
TEST_F(ReportFormsTest, ReportSearchBoxesHoldWhatTheirColumnsHold)
{
    kav::TF_Qmvhz hz(set.session(), nullptr, &prompt);
    kav::TF_Qmvmx mx(set.session(), nullptr, &prompt);
    kav::TF_Ywyxstj yw(set.session(), nullptr, &prompt);
    kav::TF_Ywyxstj_Cx cx(set.session(), nullptr, &prompt);
    kav::LedgerStatsForm fhcb(set.session(), *kav::findLedgerStatsKind("TF_Fhcb"), nullptr, &prompt);
    const struct {
        const char* name;
        QLineEdit* box;
    } cases[] = { { "TF_Qmvhz.tkey", hz.tkey }, { "TF_Qmvmx.tkey", mx.tkey }, { "TF_Ywyxstj.tkey", yw.tkey },
        { "TF_Ywyxstj_Cx.tKh", cx.tKh }, { "TF_Fhcb.tKey", fhcb.tKey }, { "TF_Fhcb.tGhsName", fhcb.tGhsName } };
    const QString longText(300, QChar(u'甲'));
    for (const auto& c : cases) {
        c.box->setText(longText);
        EXPECT_GE(c.box->maxLength(), 32) << c.name;
        EXPECT_LT(c.box->maxLength(), 300) << c.name;
        EXPECT_EQ(c.box->text(), longText.left(c.box->maxLength())) << c.name;
    }
}

// The search box of the goods statistics swallows the search characters, and
// so does the party box, which searches the party picker as it is typed.
TEST_F(ReportFormsTest, TheSearchAndPartyBoxesOfTheGoodsStatisticsSwallowSearchCharacters)
{
    for (const char* name : { "TF_Fhcb", "TF_Rktj", "TF_Xsmltj" }) {
        SCOPED_TRACE(name);
        kav::LedgerStatsForm f(set.session(), *kav::findLedgerStatsKind(name), nullptr, &prompt);
        const struct {
            QLineEdit* box;
            QString typed;
        } cases[] = { { f.tKey, QStringLiteral("ab") }, { f.tGhsName, QStringLiteral("ab") } };
        for (const auto& c : cases) {
            c.box->clear();
            QTest::keyClicks(c.box, QStringLiteral("a%'@[b"));
            EXPECT_EQ(c.box->text(), c.typed);
        }
    }
}

// A key released in the party box of a statistics window shows the party
// picker, an arrow as much as a letter, filtered by the box's text.
TEST_F(ReportFormsTest, AKeyReleasedInTheStatisticsPartyBoxShowsThePicker)
{
    for (const char* name : { "TF_Fhcb", "TF_Rktj" }) {
        SCOPED_TRACE(name);
        kav::LedgerStatsForm f(set.session(), *kav::findLedgerStatsKind(name), nullptr, &prompt);
        f.show();
        f.tGhsName->setFocus();
        ASSERT_FALSE(f.partyPanel->isVisible());
        QTest::keyClick(f.tGhsName, Qt::Key_Home);
        EXPECT_TRUE(f.partyPanel->isVisible());
        f.partyPanel->hide();
        QTest::keyClicks(f.tGhsName, "zzz");
        f.partyPanel->hide();
        QTest::keyClick(f.tGhsName, Qt::Key_Left);
        ASSERT_TRUE(f.partyPanel->isVisible());
        EXPECT_EQ(f.partyGrid->rowCount(), 0);
        // 确定 over no row takes no party: the box empties, the picker hides
        // and the query runs for every party.
        f.btnPartyOk->click();
        EXPECT_FALSE(f.partyPanel->isVisible());
        EXPECT_EQ(f.tGhsName->text(), QString());
    }
}

// Rates show with four decimals: the tax rate of a document's lines and the
// commission rate of both commission tables.
TEST_F(ReportFormsTest, SalespersonRatesShowFourDecimals)
{
    kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
    const struct {
        kav::DataGrid* grid;
        const char* field;
    } cases[] = { { f.cxGrid11View, "tax" }, { f.cxGrid4View, "hz_glkczje" }, { f.cxGrid41View, "u_tc" } };
    for (const auto& c : cases) {
        const auto& cols = c.grid->model()->columns();
        const auto col = std::find_if(
            cols.begin(), cols.end(), [&](const kav::GridColumn& g) { return g.field == QString::fromUtf8(c.field); });
        ASSERT_NE(col, cols.end()) << c.field;
        ASSERT_TRUE(bool(col->format)) << c.field;
        EXPECT_EQ(col->format(QVariant(0.17)), "0.1700") << c.field;
        EXPECT_EQ(col->format(QVariant(5)), "5.0000") << c.field;
    }
}

// The menu of the goods-sales rows opens only over a grid with rows.
TEST_F(ReportFormsTest, SalespersonRowsMenuOnlyOverRows)
{
    kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
    f.show();
    f.cxPage2->setCurrentIndex(1);
    QMenu* menu = nullptr;
    for (QMenu* m : f.findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->text() == QString("导出为Excel(&E)"))
                menu = m;
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(f.cxGrid21View->rowCount(), 0);
    emit f.cxGrid21View->view()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    f.tdate1->setDate(QDate(2001, 1, 1));
    f.tdate2->setDate(QDate(2001, 1, 2));
    f.btnSearch1Click();
    ASSERT_EQ(f.cxGrid21View->rowCount(), 0);
    emit f.cxGrid21View->view()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_FALSE(menu->isVisible());
    f.hide();
}

// After the documents are listed their grid has the focus, so the arrow keys
// walk the documents and their lines follow.
TEST_F(ReportFormsTest, SalespersonDocumentsTakeTheFocus)
{
    kav::TF_Ywyxstj f(set.session(), nullptr, &prompt);
    f.show();
    f.comUser->setFocus();
    ASSERT_EQ(f.focusWidget(), f.comUser);
    f.btnSearch1Click();
    EXPECT_EQ(f.focusWidget(), f.cxGrid1View->view());
    f.hide();
}

// The summary and the detail print their warehouse, period and the company's
// name, telephone, contact and address; the company note is not set.
TEST_F(ReportFormsTest, SummaryAndDetailPrintTheirOwnVariables)
{
    set.session().settings.company.c_name = "某某商贸";
    set.session().settings.company.c_note = "某某备注";
    kav::TF_Qmvhz hz(set.session(), nullptr, &prompt);
    kav::TF_Qmvmx mx(set.session(), nullptr, &prompt);
    const struct {
        const char* name;
        kav::QmvWindow* w;
    } cases[] = { { "TF_Qmvhz", &hz }, { "TF_Qmvmx", &mx } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.w->show();
        ASSERT_GT(c.w->grid->rowCount(), 0);
        bool shown = false;
        onModal<kav::ReportPreview>([&](kav::ReportPreview* pv) {
            shown = true;
            const kav::Report& r = pv->report();
            EXPECT_EQ(r.variable("comName"), "某某商贸");
            EXPECT_EQ(r.variable("ckName"), c.w->comCk->currentText());
            EXPECT_NE(r.variable("comNote"), "某某备注");
            pv->reject();
        });
        c.w->btn_PrinClick();
        EXPECT_TRUE(shown);
        c.w->hide();
    }
}

} // namespace
