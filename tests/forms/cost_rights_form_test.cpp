// Figures valued at cost (a cost price, a sale or transfer at cost, a profit,
// a stock value) show, export and print only for an operator with the right
// to see cost prices (显示商品成本价); sale figures follow the right to see
// sale prices (显示商品销售价). Three operators: the administrator with both
// rights, a clerk without the cost right and one without the sale right.
#include "figure_texts.h"
#include "forms_test.h"

#include "app/register_forms.h"
#include "docui/docframe_kit_picker.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "report/report.h"
#include "reports/forms/ledger_stats_form.h"
#include "reports/forms/qmvhz.h"
#include "reports/forms/qmvmx.h"
#include "reports/ledger_stats.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/grid_model.h"
#include "widgets/report/report_preview.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>

namespace {

enum class Who { Admin, NoCost, NoSale };

const char* name(Who w)
{
    return w == Who::Admin ? "admin" : w == Who::NoCost ? "without the cost right" : "without the sale right";
}

// The figures of the fixture that tell what the goods cost: the cost price,
// the sale's cost, the purchase's amount, the profit, the summary's outgoing
// amount in price mode (the sale's 2400 and the transfer's 918.75) and the
// stock values after each row.
const double kCostFigures[] = { 918.75, 1837.5, 3675, 562.5, 3318.75, 2756.25 };

bool isCostFigure(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    t.remove(QChar(0xFFE5));
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok)
        return false;
    for (double c : kCostFigures)
        if (std::abs(std::abs(v) - c) < 0.001)
            return true;
    return false;
}

class CostRightsTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
        set.copyShippedTemplates();
        kav::Db& db = set.db();
        db.exec("insert into qmv_ckxx (ck_sn,ck_name) values ('100002','二号仓')");
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_jj,g_sj) values "
                "('G1','商品一','SPY','个','1000',918.75,1200)");
        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        // A receipt of 4 at 918.75, a sale of 2 at 1200 (cost 918.75), and a
        // transfer of 1 at cost to the second warehouse.
        struct Row {
            const char* flag;
            const char* number;
            const char* time;
            const char* warehouse;
            double qty, price, amount, cost, totalCost, profit, stock, stockValue;
        } const rows[] = {
            { "cj", "CJ250101001", "08:00", "100001", 4, 918.75, 3675, 0, 0, 0, 4, 3675 },
            { "xs", "XS250101001", "09:00", "100001", 2, 1200, 2400, 918.75, 1837.5, 562.5, 2, 1837.5 },
            { "db", "DB250101001", "10:00", "100001", -1, 918.75, -918.75, 0, 0, 0, 1, 918.75 },
            { "db", "DB250101001", "10:00", "100002", 1, 918.75, 918.75, 0, 0, 0, 1, 918.75 },
        };
        for (const Row& r : rows)
            db.exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_sl,gl_dj,gl_je,"
                    "gl_zje,gl_cbj,gl_zcb,gl_lr,gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje,ghs_name) values (?,?,?,'G1',"
                    "'商品一',?,'仓库',?,?,?,?,?,?,?,?,918.75,?,0,0,'相关单位')",
                { QString::fromLatin1(r.flag), QString::fromLatin1(r.number),
                    day + " " + QString::fromLatin1(r.time), QString::fromLatin1(r.warehouse), r.qty, r.price,
                    r.amount, r.amount, r.cost, r.totalCost, r.profit, r.stock, r.stockValue });
        QString noCost(60, '1'), noSale(60, '1');
        noCost[15] = '0'; // qtcz 16 显示商品成本价
        noSale[17] = '0'; // qtcz 18 显示商品销售价
        const QString all(60, '1');
        db.exec("insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,qtcz) values "
                "('200001','无成本',?,?,?,?,?,?),('200002','无售价',?,?,?,?,?,?)",
            { all, all, all, all, all, noCost, all, all, all, all, all, noSale });
    }

    void loginAs(Who w)
    {
        auto& login = set.session().login;
        login.r_sn = w == Who::Admin ? "100001" : w == Who::NoCost ? "200001" : "200002";
        kav::loadSystemSettings(set.session());
        ASSERT_EQ(set.session().settings.canSeeCbj, w != Who::NoCost);
        ASSERT_EQ(set.session().settings.canSeeXsj, w != Who::NoSale);
    }

    // Every text the grid shows: its cells and footers of shown columns.
    static QStringList shownTexts(const kav::DataGrid& g)
    {
        QStringList out;
        kav::GridModel* m = g.model();
        const kav::Rows rows = m->allRows();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (!g.isColumnShown(m->columns()[size_t(c)].field))
                continue;
            for (int r = 0; r < rows.size(); ++r)
                out << m->cellText(rows, r, c);
            out << m->footerText(c);
        }
        return out;
    }

    static QStringList costFigures(const QStringList& texts)
    {
        QStringList out;
        for (const QString& t : texts)
            if (isCostFigure(t))
                out << t;
        return out;
    }
};

// The stock movement detail and summary: which figure columns each operator
// sees, and that the grid, its export and its print show a cost figure only
// to the one with the cost right. The detail's outgoing price and amount
// value a sale and a transfer at cost; the summary's outgoing amount in
// price mode adds the transfer at cost.
TEST_F(CostRightsTest, StockMovementWindowsShowCostsOnlyWithTheCostRight)
{
    struct Case {
        Who who;
        bool summary;
        bool costMode; // the summary's 按成本价统计 (only offered with the cost right)
        QStringList shown; // figure columns shown
        bool print;
    } const cases[] = {
        { Who::Admin, false, false, { "gl_sqje", "rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje" }, true },
        { Who::NoCost, false, false, {}, false },
        { Who::NoSale, false, false, { "gl_sqje", "rkdj", "rkje", "gl_pjjj", "gl_kczje" }, false },
        { Who::Admin, true, true, { "gl_kczje", "rkzje", "ckzje", "glkczje" }, true },
        { Who::Admin, true, false, { "gl_kczje", "rkzje", "ckzje", "glkczje" }, true },
        { Who::NoCost, true, false, {}, false },
        { Who::NoSale, true, true, { "gl_kczje", "rkzje", "glkczje" }, false },
        { Who::NoSale, true, false, { "gl_kczje", "rkzje", "glkczje" }, false },
    };
    const QStringList figures { "gl_sqje", "rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje", "gl_kczje", "rkzje",
        "ckzje", "glkczje", "ceje" };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.who)) + (c.summary ? " summary" : " detail")
            + (c.costMode ? " cost mode" : ""));
        loginAs(c.who);
        std::unique_ptr<kav::QmvWindow> w;
        if (c.summary)
            w = std::make_unique<kav::TF_Qmvhz>(set.session(), nullptr, &prompt);
        else
            w = std::make_unique<kav::TF_Qmvmx>(set.session(), nullptr, &prompt);
        w->show();
        if (auto* hz = dynamic_cast<kav::TF_Qmvhz*>(w.get()); hz && hz->chkCbj->isChecked() != c.costMode)
            hz->chkCbj->click();
        ASSERT_GT(w->grid->rowCount(), 0);
        QStringList shown;
        for (const kav::GridColumn& col : w->grid->model()->columns())
            if (figures.contains(col.field) && w->grid->isColumnShown(col.field))
                shown << col.field;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(w->btn_Prin->isEnabled(), c.print);
        const QStringList grid = costFigures(shownTexts(*w->grid));
        const QStringList exported = costFigures(kavtest::exportedTexts(*w->grid));
        if (c.who == Who::NoCost) {
            EXPECT_TRUE(grid.isEmpty()) << grid.join(' ').toStdString();
            EXPECT_TRUE(exported.isEmpty()) << exported.join(' ').toStdString();
        } else {
            EXPECT_FALSE(grid.isEmpty());
            EXPECT_FALSE(exported.isEmpty());
        }
        if (c.print) {
            QStringList printed;
            onModal<kav::ReportPreview>([&printed](kav::ReportPreview* pv) {
                printed = pv->report().pageTexts(0);
                pv->reject();
            });
            w->btn_PrinClick();
            EXPECT_FALSE(costFigures(printed).isEmpty());
        }
        w->hide();
    }
}

// The admin sees the sale's and the transfer's cost as the detail's outgoing
// price, and the summary in price mode adds the transfer at cost to the
// sale's amount.
TEST_F(CostRightsTest, TheOutgoingFiguresAreCosts)
{
    kav::TF_Qmvmx mx(set.session(), nullptr, &prompt);
    mx.show();
    QStringList out;
    const kav::Rows rows = mx.grid->model()->allRows();
    for (int r = 0; r < rows.size(); ++r)
        if (rows.number(r, "cksl") != 0)
            out << rows.text(r, "dnote") + "=" + rows.text(r, "ckdj") + "/" + rows.text(r, "ckje");
    EXPECT_EQ(out, QStringList({ "商品销售单=918.75/1837.5", "库存调拨出库=918.75/918.75" }));
    mx.hide();
    kav::TF_Qmvhz hz(set.session(), nullptr, &prompt);
    hz.show();
    hz.chkCbj->click();
    ASSERT_FALSE(hz.chkCbj->isChecked());
    EXPECT_EQ(hz.grid->model()->allRows().text(0, "ckzje"), "3318.75");
    hz.hide();
}

// The statistics of goods sent and of gross profit: the summary tables'
// cost, profit and margin follow the rights of the same figures in the
// document table, and a requisition's price and total in the goods-sent
// table (its cost) need both rights.
TEST_F(CostRightsTest, StatisticsSummariesFollowThePriceRights)
{
    struct Case {
        Who who;
        const char* form;
        bool summary;
        QStringList shown;
    } const cases[] = {
        { Who::Admin, "TF_Xsmltj", false, { "gl_dj", "gl_zje", "gl_cbj", "glcbj", "xslr", "lrl" } },
        { Who::NoCost, "TF_Xsmltj", false, { "gl_dj", "gl_zje" } },
        { Who::NoSale, "TF_Xsmltj", false, { "gl_cbj", "glcbj" } },
        { Who::Admin, "TF_Xsmltj", true, { "zje", "glzcb", "zlr", "lrl" } },
        { Who::NoCost, "TF_Xsmltj", true, { "zje" } },
        { Who::NoSale, "TF_Xsmltj", true, { "glzcb" } },
        { Who::Admin, "TF_Fhcb", false, { "gl_dj", "gl_cbj", "gl_zje", "zje" } },
        { Who::NoCost, "TF_Fhcb", false, {} },
        { Who::NoSale, "TF_Fhcb", false, {} },
        { Who::Admin, "TF_Fhcb", true, { "zje" } },
        { Who::NoCost, "TF_Fhcb", true, {} },
        { Who::NoSale, "TF_Fhcb", true, { "zje" } },
    };
    const QStringList figures { "gl_dj", "gl_zje", "gl_cbj", "glcbj", "xslr", "lrl", "zje", "glzcb", "zlr" };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.who)) + " " + c.form + (c.summary ? " summary" : ""));
        loginAs(c.who);
        kav::LedgerStatsForm f(set.session(), *kav::findLedgerStatsKind(QString::fromLatin1(c.form)), nullptr, &prompt);
        f.show();
        if (c.summary)
            f.rHzb->click();
        kav::DataGrid* g = c.summary ? f.summaryGrid : f.grid;
        ASSERT_NE(g, nullptr);
        QStringList shown;
        for (const kav::GridColumn& col : g->model()->columns())
            if (figures.contains(col.field) && g->isColumnShown(col.field))
                shown << col.field;
        EXPECT_EQ(shown, c.shown);
        const QStringList costs = costFigures(shownTexts(*g) + kavtest::exportedTexts(*g));
        if (c.who == Who::NoCost) {
            EXPECT_TRUE(costs.isEmpty()) << costs.join(' ').toStdString();
        }
        f.hide();
    }
}

// Documents previewed from the statistics take the layout the operator's
// cost right gives: a requisition, a department return and production
// documents print without costs for the operator without the right.
TEST_F(CostRightsTest, StatisticsPreviewDocumentsOnTheOperatorsLayouts)
{
    struct Case {
        const char* form;
        const char* number;
        const char* withRight;
        const char* without;
    } const cases[] = {
        { "TF_Fhcb", "LY250101001", "bmlyd.fr3", "bmlyd2.fr3" },
        { "TF_Fhcb", "LT250101001", "bmthd.fr3", "bmthd2.fr3" },
        { "TF_Fhdzd", "LY250101001", "bmlyd.fr3", "bmlyd2.fr3" },
        { "TF_Fhdzd", "LT250101001", "bmthd.fr3", "bmthd2.fr3" },
        { "TF_Shdzd", "SC250101001", "scrkd.fr3", "scrkd2.fr3" },
        { "TF_Shdzd", "ST250101001", "sctkd.fr3", "sctkd2.fr3" },
    };
    for (Who who : { Who::Admin, Who::NoCost }) {
        loginAs(who);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name(who)) + " " + c.form + " " + c.number);
            const kav::LedgerStats stats(set.session(), *kav::findLedgerStatsKind(QString::fromLatin1(c.form)));
            kav::ReportDocument doc;
            ASSERT_TRUE(stats.documentFor(QString::fromLatin1(c.number), doc));
            EXPECT_EQ(doc.templateFile, QString::fromLatin1(who == Who::Admin ? c.withRight : c.without));
        }
    }
}

// The goods list prints the preset purchase price only for an operator with
// the cost right, and the preset sale price only with the sale right; the
// kit picker shows the purchase price only with the cost right, also where
// kits are priced at cost.
TEST_F(CostRightsTest, GoodsPrintAndKitPickerShowThePurchasePriceWithTheCostRight)
{
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale }) {
        SCOPED_TRACE(name(who));
        loginAs(who);
        kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
        list.show();
        QStringList printed;
        onModal<kav::ReportPreview>([&printed](kav::ReportPreview* pv) {
            printed = pv->report().pageTexts(0);
            pv->reject();
        });
        list.printGoods();
        const QString all = printed.join('|');
        EXPECT_TRUE(all.contains("商品一"));
        EXPECT_EQ(all.contains("918.75"), who != Who::NoCost) << all.toStdString();
        EXPECT_EQ(all.contains("1200.00"), who != Who::NoSale) << all.toStdString();
        list.hide();

        kav::TF_Spxs_Clsele kits(set.session());
        kits.atCost = true;
        kits.show();
        EXPECT_EQ(kits.gridProducts->isColumnShown("g_jj"), who != Who::NoCost);
        kits.hide();
    }
}

} // namespace
