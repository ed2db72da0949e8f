// Every window, opened by an operator whose role holds every right but the
// right to see cost prices (显示商品成本价) and the rights to approve,
// un-approve and delete documents (xsgl 16 included: un-approving a goods
// exchange asks for it): no cost price, purchase price or profit shows, and
// no button that approves, un-approves or deletes a document is offered
// where a right governs it.
#include "window_walk.h"

#include "core/system_settings.h"
#include "reports/forms/qmvmx.h"
#include "widgets/data_grid.h"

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

// Figures these windows show every operator, whatever the rights: the margin
// rate and the whole summary table of the gross-profit statistics, the
// summary of the cost of goods sent, the salesperson summary's profit, and
// the production cost of the summary and detail views of production
// receipts and returns.
const QList<std::pair<QString, QString>> kShownToAll { { "TF_Xsmltj", "毛利率" }, { "TF_Xsmltj/汇总表", "毛利" },
    { "TF_Xsmltj/汇总表", "毛利率" }, { "TF_Fhcb/汇总表", "成本" }, { "TF_Ywyxstj/业务员业绩统计", "销售毛利" },
    { "TF_Scrk/生产入库查询/汇总表", "总成本" }, { "TF_Scrk/生产入库查询/明细表", "总成本" },
    { "TF_Sctk/次品返工查询/汇总表", "总成本" }, { "TF_Sctk/次品返工查询/明细表", "总成本" } };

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
                if (kCostCaptions.contains(caption) && !kShownToAll.contains({ where, caption }))
                    failures << QStringLiteral("%1: column %2").arg(where, caption);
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
