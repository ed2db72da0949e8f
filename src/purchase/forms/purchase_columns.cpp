/*
 * Builds the column lists of the purchase windows' stock-ledger, summary and detail grids from one
 * set of rules. The caller fills in the formats, visibility flags and source caption, and gets
 * back a list it owns; nothing is kept between calls. The ledger and detail lists share their
 * figure columns through ledgerFigures(), while the summary has its own, since its rows carry
 * totals under other field names. A column the rules disallow still takes its place in the list,
 * so positions do not depend on the user's rights.
 */
#include "purchase/forms/purchase_columns.h"

namespace kav {

namespace {

// Price, quantity, amount and tax columns of stock-ledger rows.
std::vector<GridColumn> ledgerFigures(const PurchaseColumnRules& r)
{
    // The flags do not follow the captions: the unit price and the grand total depend on the cost
    // flag, while the plain amount depends on the tax flag together with the tax columns. With
    // cost on and tax off, the price, the quantity and the total remain. The quantity has no
    // condition. The price must stay first, because purchaseLedgerColumns() places the discount by
    // position.
    return { GridColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).formatted(r.amount).allow(r.cost),
        GridColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).formatted(r.qty).sum(r.qtySum),
        GridColumn(QStringLiteral("gl_je"), QStringLiteral("金额"), 85)
            .formatted(r.amount)
            .allow(r.tax)
            .sum(r.amountSum),
        GridColumn(QStringLiteral("gl_tax"), QStringLiteral("税率"), 55).allow(r.tax),
        GridColumn(QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), 80).formatted(r.amount).allow(r.tax),
        GridColumn(QStringLiteral("gl_taxje"), QStringLiteral("税额"), 75)
            .formatted(r.amount)
            .allow(r.tax)
            .sum(r.amountSum),
        GridColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90)
            .formatted(r.amount)
            .allow(r.cost)
            .sum(r.amountSum) };
}

} // namespace

std::vector<GridColumn> purchaseLedgerColumns(const PurchaseColumnRules& r)
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45) };
    // The list is held in a variable because begin() and end() must come from the same vector; two
    // calls of ledgerFigures() would give iterators of two different ones.
    const std::vector<GridColumn> figures = ledgerFigures(r);
    c.insert(c.end(), figures.begin(), figures.end());
    // Code, name and unit take positions 0 to 2 and the price 3, so inserting at 4 puts the
    // discount after the price and before the quantity. Another column added before the price
    // means raising this number.
    c.insert(c.begin() + 4, GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60).allow(r.discount));
    for (GridColumn col : { GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
             GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(r.colour),
             GridColumn(QStringLiteral("gl_djh2"), r.sourceCaption, 100).allow(r.sourceInLedger),
             GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
             GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120) })
        c.push_back(col);
    return c;
}

std::vector<GridColumn> purchaseSummaryColumns(const PurchaseColumnRules& r)
{
    // A row here stands for a whole goods item, so there is no unit price, tax rate, discount or
    // document number, and the fields are the totals sl, je, taxje and zje without the ledger's
    // prefix.
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).formatted(r.qty).sum(r.qtySum),
        GridColumn(QStringLiteral("je"), QStringLiteral("金额"), 85).formatted(r.amount).allow(r.tax).sum(r.amountSum),
        GridColumn(QStringLiteral("taxje"), QStringLiteral("税额"), 75)
            .formatted(r.amount)
            .allow(r.tax)
            .sum(r.amountSum),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90)
            .formatted(r.amount)
            .allow(r.cost)
            .sum(r.amountSum),
        GridColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).formatted(r.qty),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(r.colour),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> purchaseDetailColumns(const PurchaseColumnRules& r)
{
    // The rows come from many documents, so the date and number lead and the count sits on the
    // date. Unlike the ledger list, this one has no discount column and shows the unit after the
    // figures.
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160) };
    const std::vector<GridColumn> figures = ledgerFigures(r);
    c.insert(c.end(), figures.begin(), figures.end());
    // The source number has its own flag here, sourceInDetail, so a window can show it in the
    // detail view and not in the ledger, or the other way round.
    for (GridColumn col : { GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
             GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
             GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(r.colour),
             GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
             GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80),
             GridColumn(QStringLiteral("gl_djh2"), r.sourceCaption, 100).allow(r.sourceInDetail),
             GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70),
             GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90),
             GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150),
             GridColumn(QStringLiteral("gl_bz"), QStringLiteral("商品备注"), 100),
             GridColumn(QStringLiteral("gl_note"), QStringLiteral("单据备注"), 100) })
        c.push_back(col);
    return c;
}

} // namespace kav
