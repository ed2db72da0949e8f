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
    c.hkCaption = QStringLiteral("付款金额");
    c.searchForm = QStringLiteral("TF_Cgth_Zdth_Search");
    c.searchCaller = QStringLiteral("cgth_zdth");
    c.dateForm = QStringLiteral("TF_ModiDateJh");
    c.payForm = QStringLiteral("TF_Yfkgl_Fk");
    c.docListTemplate = QStringLiteral("jthcxdjb.fr3");
    c.summaryTemplate = QStringLiteral("jthcxhzb.fr3");
    c.detailTemplate = QStringLiteral("jthmxb.fr3");
    c.exportDocItems = { QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)") };
    c.exportSumItems = { QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)") };
    c.returnedColumn = QStringLiteral("j_th");
    c.firstTypeText = QStringLiteral("采购进货");
    c.priceKind = QStringLiteral("cj");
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

bool TF_Jthcx::cost() const
{
    return session_.settings.canSeeCbj;
}

bool TF_Jthcx::tax() const
{
    return priceColumnsVisible(QStringLiteral("cs_hs"));
}

std::vector<GridColumn> TF_Jthcx::docColumns() const
{
    const Session& s = session_;
    const bool fees = s.settings.cs_kddy();
    return { GridColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("rq"), QStringLiteral("开单日期"), 130),
        GridColumn(QStringLiteral("gtype"), QStringLiteral("单据类型"), 70),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 170),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), money("yfje", "应付金额", cost()),
        money("sfje", "实付金额", cost()), money("wfje", "欠款金额", cost()), money("yhje", "优惠金额", cost()),
        money("hkje", "付款金额", cost()), money("j_yf", "运费", fees), money("j_bzf", "包装费", fees),
        GridColumn(QStringLiteral("j_yffs"), QStringLiteral("付费方式"), 70).allow(fees),
        GridColumn(QStringLiteral("ht_sn"), QStringLiteral("合同编号"), 90)
            .allow(s.settings.flag(QStringLiteral("cs_ht"))),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100),
        GridColumn(QStringLiteral("checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Jthcx::lineColumns() const
{
    std::vector<GridColumn> c = goodsInfoColumns(true);
    c.front().count();
    const std::vector<GridColumn> f = figureColumns(cost(), tax());
    c.insert(c.end(), f.begin(), f.end());
    c.push_back(GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60)
                    .allow(session_.settings.flag(QStringLiteral("cs_jhzk")) && cost()));
    c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120));
    return c;
}

std::vector<GridColumn> TF_Jthcx::summaryColumns() const
{
    std::vector<GridColumn> c = goodsInfoColumns(true);
    c.front().count();
    GridColumn maker(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 90);
    maker.visible = false;
    const std::vector<GridColumn> rest { qty("sl", "数量"), money("je", "金额", tax()), money("taxje", "税额", tax()),
        money("zje", "总金额", cost(), 90),
        GridColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).formatted(qtyFormat()), maker,
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) };
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

std::vector<GridColumn> TF_Jthcx::goodsColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150).count(),
        GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120) };
    const std::vector<GridColumn> g = goodsInfoColumns(true), f = figureColumns(cost(), tax());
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
    const std::vector<GridColumn> g = goodsInfoColumns(true), f = figureColumns(cost(), tax());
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
