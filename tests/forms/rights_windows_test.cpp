// Every window, opened by an operator whose role holds every right but the
// right to see cost prices (显示商品成本价) and the rights to approve,
// un-approve and delete documents (xsgl 16 included: un-approving a goods
// exchange asks for it): no cost price, purchase price, stock value, sale or
// transfer at cost or profit shows, on any page or view, and
// no button that approves, un-approves or deletes a document is offered
// where a right governs it.
#include "window_walk.h"

#include "core/system_settings.h"
#include "reports/forms/qmvmx.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"

#include <QAbstractButton>
#include <QDate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace kavtest {

namespace {

// Captions of figures that tell what goods cost.
const QStringList kCostCaptions { "成本价", "成本", "总成本", "成本额", "成本金额", "成本均价", "成本单价", "进价",
    "参考进价", "预设进价", "上次进价", "最近进价", "采购单价", "采购价", "基本单位成本价", "毛利", "毛利率",
    "销售毛利", "利润" };

// Figures valued at cost under a caption that does not say so, by window:
// the stock movement detail's outgoing price and amount (a sale or transfer
// at cost), the summary's outgoing amount (transfers at cost), the goods-sent
// statistics' price and total (a requisition at cost), and fields that hold
// a cost, a stock value or a profit wherever they show.
const QList<std::pair<QString, QStringList>> kCostFieldsOf { { "TF_Qmvmx", { "ckdj", "ckje" } },
    { "TF_Qmvhz", { "ckzje" } }, { "TF_Fhcb", { "gl_dj", "gl_zje" } },
    { QString(), { "gl_cbj", "gl_zcb", "ls_cbj", "ls_zcb", "kc_cbj", "g_jj", "g_pjjj", "gl_pjjj", "gl_kczje",
                     "gl_sqje", "gl_lr", "glcbj", "glzcb", "xslr", "zlr", "lrl" } } };

// Buttons that approve or un-approve documents.
const QStringList kApproveCaptions { "审核", "审核全部", "全部审核", "单据审核", "审核单据", "取消审核", "全部取消",
    "取消全部" };

// Buttons offered whatever the rights, because the routine they run checks
// the right itself: the ledger detail's 取消审核.
const QList<std::pair<QString, QString>> kCheckedByTheRoutine { { "TF_Qmvmx", "取消审核" } };

// Deleting pending documents is a right of its own for purchase receipts and
// sales only.
const QStringList kDeleteRighted { "TF_Cgjh", "TF_Spxs" };
const QStringList kDeleteCaptions { "删除单据", "删除" };

// "审核全部(F8)" -> "审核全部", "单据审核(&W)" -> "单据审核", "成本价：" -> "成本价".
QString bare(QString text)
{
    static const QRegularExpression tail(QStringLiteral("\\((&?\\w+)\\)$|[：:]$"));
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    text.remove(tail);
    return text.trimmed();
}

} // namespace

class RightsWindowsTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        const auto flags = rightsWithout;
        db().exec(
            "insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,qtcz) values ('200001','店员',?,?,?,?,?,?)",
            { flags(20, { 2, 3, 5, 6, 8, 9, 11, 12, 16, 19, 20 }),
                flags(21, { 2, 3, 5, 6, 8, 9, 11, 12, 16, 17, 19, 20 }), flags(14, { 3, 4, 6, 7, 9, 10 }),
                flags(15, { 7, 8, 9, 10, 14, 15 }), flags(11, {}), flags(19, { 16 }) });
        s().login.r_sn = "200001";
        kav::loadSystemSettings(s());
        ASSERT_FALSE(s().settings.canSeeCbj);
        ASSERT_TRUE(s().settings.canSeeXsj);
    }

    static void look(const QString& where, QDialog* d, QWidget* page, QStringList& failures)
    {
        for (QTableView* v : page->findChildren<QTableView*>()) {
            if (!v->isVisibleTo(d) || !v->model())
                continue;
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                if (v->isColumnHidden(c) || v->horizontalHeader()->isSectionHidden(c))
                    continue;
                const QString caption = bare(v->model()->headerData(c, Qt::Horizontal).toString());
                if (kCostCaptions.contains(caption))
                    failures << QStringLiteral("%1: column %2").arg(where, caption);
            }
        }
        const QString name = where.section(QLatin1Char('/'), 0, 0);
        for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>()) {
            if (!g->isVisibleTo(d))
                continue;
            for (const kav::GridColumn& col : g->model()->columns()) {
                if (!g->isColumnShown(col.field))
                    continue;
                for (const auto& [window, fields] : kCostFieldsOf)
                    if ((window.isEmpty() || window == name) && fields.contains(col.field))
                        failures << QStringLiteral("%1: column %2 (%3)").arg(where, col.caption, col.field);
            }
        }
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisibleTo(d) && kCostCaptions.contains(bare(l->text())))
                failures << QStringLiteral("%1: label %2").arg(where, l->text());
        const QString window = where.section(QLatin1Char('/'), 0, 0);
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(d) || !b->isEnabled())
                continue;
            const QString caption = bare(b->text());
            if (kCheckedByTheRoutine.contains({ window, caption }))
                continue;
            if (kApproveCaptions.contains(caption)
                || (kDeleteRighted.contains(window) && kDeleteCaptions.contains(caption)))
                failures << QStringLiteral("%1: button %2 offered").arg(where, b->text());
        }
    }
};

TEST_F(RightsWindowsTest, NoCostAndNoApprovalWithoutTheRights)
{
    QStringList failures;
    QStringList unopened;
    const int windows = walkWindows(
        s(), &prompt, [&](const QString& where, QDialog* d, QWidget* page) { look(where, d, page, failures); },
        unopened);
    EXPECT_GT(windows, 50);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    failures.removeDuplicates();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The ledger detail offers 取消审核 to everyone; without the right the
// un-approval of the row's kind refuses with its own message and changes
// nothing.
TEST_F(RightsWindowsTest, TheLedgerDetailLeavesTheRightToTheUnapproval)
{
    const QString number = "BS" + QDate::currentDate().toString("yyMMdd") + "99001";
    db().exec("update qmv_goods set gc_sn=(select gc_sn from qmv_goodsclass order by id limit 1) where g_sn='A'");
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_sl,gl_dj,gl_je,gl_zje) "
              "values ('bs',?,?,'A','A','100001','主仓库',-1,5,-5,-5)",
        { number, QDate::currentDate().toString("yyyy-MM-dd") + " 23:00" });
    kav::TF_Qmvmx f(s(), nullptr, &prompt);
    f.show();
    ASSERT_TRUE(f.grid->locate(QStringLiteral("gl_djh"), number));
    EXPECT_TRUE(f.btn_UnChk->isEnabled());
    f.btn_UnChk->click();
    EXPECT_EQ(prompt.last(), "您没有取消审核商品报损单的权限！");
    EXPECT_EQ(db().value("select count(*) from qmv_goodslist where gl_djh=?", { number }), "1");
    f.hide();
}

} // namespace kavtest
