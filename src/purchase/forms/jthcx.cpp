#include "purchase/forms/jthcx.h"

#include "core/session.h"
#include "purchase/jthcx.h"

namespace kav {

namespace {

TradeQueryForm::Config config()
{
    TradeQueryForm::Config c;
    c.caption = QStringLiteral("进退货查询");
    c.searchLabel = QStringLiteral("按供货商/单据号/单据备注查询：");
    c.firstKindItem = QStringLiteral("进货单(&X)");
    c.rightModule = QStringLiteral("cggl");
    c.unapproveRights = { 3, 6 };
    c.returnRight = 2;
    c.paySetting = QStringLiteral("cs_barunique");
    c.payRight = 5;
    c.payButton = QStringLiteral("采购付款");
    c.payItem = QStringLiteral("单据付款(&Y)");
    c.partyCaption = QStringLiteral("供货商名称");
    c.dueCaption = QStringLiteral("应付金额");
    c.paidCaption = QStringLiteral("实付金额");
    c.hkCaption = QStringLiteral("付款金额");
    c.noteCaption = QStringLiteral("备注");
    c.searchForm = QStringLiteral("TF_Cgth_Zdth_Search");
    c.searchCaller = QStringLiteral("cgth_zdth");
    c.dateForm = QStringLiteral("TF_ModiDateJh");
    c.payForm = QStringLiteral("TF_Yfkgl_Fk");
    c.docListTemplate = QStringLiteral("jthcxdjb.fr3");
    c.summaryTemplate = QStringLiteral("jthcxhzb.fr3");
    c.detailTemplate = QStringLiteral("jthmxb.fr3");
    c.exportDocItems = { QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)") };
    c.exportSumItems = { QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)") };
    return c;
}

TradeQueryForm::State& state()
{
    static TradeQueryForm::State s;
    return s;
}

} // namespace

TF_Jthcx::TF_Jthcx(Session& session, QWidget* parent, Prompt* prompt)
    : TradeQueryForm(session, purchaseQueryKind(), config(), state(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Jthcx"));
    setupGrids();
}

std::vector<GridColumn> TF_Jthcx::lineColumns() const
{
    std::vector<GridColumn> c = goodsInfoColumns(true);
    c.front().count();
    const std::vector<GridColumn> f = figureColumns(costShown(), taxShown());
    c.insert(c.end(), f.begin(), f.end());
    c.push_back(GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60)
                    .allow(session_.settings.flag(QStringLiteral("cs_jhzk")) && costShown()));
    c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120));
    return c;
}

std::vector<GridColumn> TF_Jthcx::goodsColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150).count(),
        GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120) };
    const std::vector<GridColumn> g = goodsInfoColumns(true), f = figureColumns(costShown(), taxShown());
    c.insert(c.end(), g.begin(), g.end());
    c.insert(c.end(), f.begin(), f.end());
    c.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80));
    c.push_back(GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70));
    c.push_back(GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90));
    c.push_back(GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70));
    return c;
}

std::vector<GridColumn> TF_Jthcx::detailColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120) };
    const std::vector<GridColumn> g = goodsInfoColumns(true), f = figureColumns(costShown(), taxShown());
    c.insert(c.end(), g.begin(), g.end());
    c.insert(c.end(), f.begin(), f.end());
    c.push_back(GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150));
    c.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80));
    c.push_back(
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()));
    c.push_back(GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70));
    c.push_back(GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90));
    c.push_back(GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70));
    c.push_back(GridColumn(QStringLiteral("gl_bz"), QStringLiteral("商品备注"), 100));
    c.push_back(GridColumn(QStringLiteral("gl_note"), QStringLiteral("单据备注"), 120));
    return c;
}

} // namespace kav
