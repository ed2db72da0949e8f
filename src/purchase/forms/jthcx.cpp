/*
 * Supplies the texts, rights, dialogs, templates and column lists with which the shared query
 * window becomes the purchase query. The constructor hands the configuration and a state object to
 * the base, then sets up the grids. The three column lists are joined from blocks: leadColumns()
 * here, and the figure, goods trait and approval columns of the base. A change in a block
 * therefore shows in each list that uses it. The cost and tax rights are read again whenever a
 * list is built.
 */
#include "purchase/forms/jthcx.h"

#include "core/session.h"
#include "purchase/jthcx.h"

namespace kav {

namespace {

// The purchase query takes every default of the shared query window.
TradeQueryForm::Config config()
{
    return {
        .texts = { QStringLiteral("进退货查询"), QStringLiteral("按供货商/单据号/单据备注查询："),
            QStringLiteral("进货单(&X)"), QStringLiteral("采购付款"), QStringLiteral("单据付款(&Y)") },
        .list = { QStringLiteral("供货商名称"), QStringLiteral("应付金额"), QStringLiteral("实付金额"),
            QStringLiteral("付款金额"), QStringLiteral("备注") },
        .rights = { QStringLiteral("cggl"), { 3, 6 }, 2, QStringLiteral("cs_barunique"), 5 },
        .dialogs = { QStringLiteral("TF_Cgth_Zdth_Search"), QStringLiteral("cgth_zdth"),
            QStringLiteral("TF_ModiDateJh"), QStringLiteral("TF_Yfkgl_Fk") },
        .templates = { QStringLiteral("jthcxdjb.fr3"), QStringLiteral("jthcxhzb.fr3"), QStringLiteral("jthmxb.fr3") },
        .exportDocItems = { QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)") },
        .exportSumItems = { QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)") },
        .keyCaller = QStringLiteral("cgjh"),
    };
}

// Each call returns the same object, made at the first call and kept until the program ends. It
// therefore outlives the window it is handed to, and the next window is given it as it was left.
TradeQueryForm::State& state()
{
    static TradeQueryForm::State s;
    return s;
}

} // namespace

TF_Jthcx::TF_Jthcx(Session& session, QWidget* parent, Prompt* prompt)
    : TradeQueryForm(session, purchaseQueryKind(), config(), state(), parent, prompt)
{
    // setupGrids() is called from here because a virtual call made while the base constructor runs
    // would not reach the column lists overridden in this class.
    setObjectName(QStringLiteral("TF_Jthcx"));
    setupGrids();
}

std::vector<GridColumn> TF_Jthcx::lineColumns() const
{
    // Code, name, unit, then the figures with the discount after the price,
    // then model and colour.
    const std::vector<GridColumn> f = figureColumns(costShown(), taxShown());
    // The discount has to stand between the price and the other figures, so the figure list is
    // split: its first column, the discount, then the rest from begin() + 1. This relies on
    // figureColumns() returning at least one column, with the price first. The discount needs both
    // the setting cs_jhzk and the right to see costs.
    std::vector<GridColumn> c = joined({ leadColumns(), { f.front(),
        GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60)
            .allow(session_.settings.flag(QStringLiteral("cs_jhzk")) && costShown()) },
        { f.begin() + 1, f.end() }, goodsTraitColumns(false),
        { GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
            GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120) } });
    // The row count is set here and not in leadColumns(), because the other two lists put columns
    // of their own before that block and count on those.
    c.front().count();
    return c;
}

std::vector<GridColumn> TF_Jthcx::leadColumns() const
{
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45) };
}

std::vector<GridColumn> TF_Jthcx::goodsColumns() const
{
    return joined({ { GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150).count(),
                        GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130),
                        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120) },
        leadColumns(), figureColumns(costShown(), taxShown()), goodsTraitColumns(false),
        { GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80) }, approvalColumns() });
}

// The rows one by one: the supplier's name is a column of the goods' rows
// under the summary only.
std::vector<GridColumn> TF_Jthcx::detailColumns() const
{
    return joined({ { GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130).count(),
                        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120) },
        leadColumns(), figureColumns(costShown(), taxShown()), goodsTraitColumns(false),
        { GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80),
            GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()) },
        approvalColumns(),
        { GridColumn(QStringLiteral("gl_bz"), QStringLiteral("商品备注"), 100),
            GridColumn(QStringLiteral("gl_note"), QStringLiteral("单据备注"), 120) } });
}

} // namespace kav
