/*
 * Builds the column lists of the customer documents' grids and fits the shared goods picker and
 * line editor to those documents. The column builders work out no rights themselves: they pass the
 * flags of SalesColumnRules to allow(), its formats to formatted() and its footer formats to
 * sum(), and the order of the list is the order of the columns. Document fields are mostly named
 * with the prefix r.p, while ledger fields carry fixed gl_ names. The configure functions change
 * dialogs that already exist; the line editor also gets handlers that run long after the call, so
 * what they capture has to last as long as the dialog.
 */
#include "sales/forms/sales_columns.h"

#include "core/number_text.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "sales/forms/price.h"
#include "sales/sales_rules.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kav {

namespace {

CellFormat fourDecimals()
{
    return [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
}

// Makes an amount column with a footer total. The caller passes the right in, because it differs
// by figure: cost for the total cost, sale for the totals, fees for freight. The setters change
// the column in place, which is why their result can be dropped here.
GridColumn money(const SalesColumnRules& r, const QString& field, const QString& caption, bool allowed)
{
    GridColumn c(field, caption, 85);
    c.formatted(r.amount).allow(allowed).sum(r.amountSum);
    return c;
}

// The captions are UTF-8 literals and have to go through fromUtf8 to stay readable. Callers chain
// further setters onto the returned column.
GridColumn plain(const char* field, const char* caption, int width)
{
    return GridColumn(QString::fromUtf8(field), QString::fromUtf8(caption), width);
}

} // namespace

// Three layouts share the columns built at the top. A draft that is not a bill's returns from the
// first block and a bill's pending document from the second; a bill's draft and the pending lines
// of the other kinds run through to the end. A column added near the bottom therefore reaches only
// those last two.
std::vector<GridColumn> salesLineColumns(const SalesColumnRules& r, bool pending)
{
    const QString& p = r.p;
    std::vector<GridColumn> c;
    c.push_back(plain("g_sn", "商品编号", 90).count());
    c.push_back(plain("g_name", "商品名称", 170));
    // The unit stands right after the name in a draft, but after the colour in a pending document,
    // so it is pushed in one of two places.
    if (!pending)
        c.push_back(plain("dw_name", "单位", 45));
    c.push_back(plain("gg_name", "规格型号", 90));
    c.push_back(plain("color_name", "颜色", 60).allow(r.colour));
    if (pending) {
        c.push_back(plain("dw_name", "单位", 45));
        c.push_back(GridColumn(p + "cbj", QStringLiteral("成本价"), 80).formatted(r.amount).allow(r.cost));
    }
    c.push_back(GridColumn(p + "lsj", QStringLiteral("零售价"), 75).formatted(r.amount).allow(r.retail));
    GridColumn dj(p + "dj", QStringLiteral("单价"), 80);
    dj.formatted(r.amount).allow(r.sale);
    // Without priceEdit the price is still shown to those with the sale right; it just does not
    // become editable.
    if (r.priceEdit)
        dj.edit();
    c.push_back(dj);
    GridColumn sl(p + "sl", QStringLiteral("数量"), 70);
    // The edit mark, the sum and the footer format all have to be set before the push below, which
    // stores a copy of the column.
    sl.formatted(r.qty).edit().sum().footerFormat = r.qtySum;
    c.push_back(sl);
    GridColumn tax(p + "tax", QStringLiteral("税率"), 55);
    tax.formatted(fourDecimals()).allow(r.tax).edit();
    GridColumn taxdj(p + "taxdj", QStringLiteral("含税单价"), 80);
    // The price with tax needs both rights, since the sale price can be worked out from it and the
    // tax rate.
    taxdj.formatted(r.amount).allow(r.tax && r.sale);
    if (r.priceEdit)
        taxdj.edit();
    // True for a bill's draft, and for another kind's draft when entryDiscountedPrice is set.
    // Pending lines always get false: they caption the discount 打折率 and have no column for the
    // price after it.
    const bool discounted = !pending && (r.bill || r.entryDiscountedPrice);
    GridColumn dzl(p + "dzl", discounted ? QStringLiteral("折扣") : QStringLiteral("打折率"), 60);
    dzl.formatted(fourDecimals()).allow(r.discount).edit();
    // The field is plain dj without the prefix, so it can stand in a row beside the undiscounted
    // price: with the prefix ls_ the two are dj and ls_dj.
    const GridColumn afterDiscount
        = GridColumn(QStringLiteral("dj"), QStringLiteral("折后价"), 75).formatted(r.amount).allow(r.discount);
    if (!r.bill && !pending) {
        // A return's or an order's lines: the discount (and the price after
        // it) before the quantity, the amount after it, then tax, serial
        // numbers and the remark.
        c.insert(c.end() - 1, dzl);
        // The quantity is still the last column, so an insert before the end lands in front of it.
        // After both inserts the order is price, discount, price after discount, quantity; pushing
        // another column ahead of them would break this.
        if (discounted)
            c.insert(c.end() - 1, afterDiscount);
        c.push_back(money(r, p + "je", QStringLiteral("金额"), r.tax && r.sale));
        c.push_back(tax);
        c.push_back(taxdj);
        c.push_back(money(r, p + "taxje", QStringLiteral("税额"), r.tax && r.sale));
        c.push_back(money(r, p + "zje", QStringLiteral("总金额"), r.sale));
        // Here the serials come before the remark and there is no order number column, unlike in
        // the layouts further down.
        if (r.serials)
            c.push_back(plain("g_xlh", "序列号", 110));
        c.push_back(GridColumn(p + "bz", QStringLiteral("备注"), 120));
        return c;
    }
    c.push_back(tax);
    c.push_back(taxdj);
    c.push_back(dzl);
    if (discounted)
        c.push_back(afterDiscount);
    // Total cost belongs with the cost price pushed earlier under the same condition, and both ask
    // for the cost right.
    if (pending)
        c.push_back(money(r, p + "zcb", QStringLiteral("总成本"), r.cost));
    c.push_back(money(r, p + "je", QStringLiteral("金额"), r.tax && r.sale));
    c.push_back(money(r, p + "taxje", QStringLiteral("税额"), r.tax && r.sale));
    c.push_back(money(r, p + "zje", QStringLiteral("总金额"), r.sale));
    // Returns early because the remark comes first in this ending, and the serial numbers are
    // listed here whatever r.serials says.
    if (r.bill && pending) {
        // The bill's pending lines end with the remark, serials, order and operator.
        c.push_back(GridColumn(p + "bz", QStringLiteral("备注"), 120));
        c.push_back(plain("g_xlh", "序列号", 110));
        c.push_back(plain("gl_djh2", "订单编号", 110).allow(r.orders));
        c.push_back(plain("a_name", "操作员", 70));
        return c;
    }
    // Reached by a bill's draft and by the pending lines of the other kinds. The draft ends with
    // order, serials and remark; pending lines have the operator before the remark.
    c.push_back(plain("gl_djh2", "订单编号", 110).allow(r.orders));
    if (r.serials)
        c.push_back(plain("g_xlh", "序列号", 110));
    if (pending)
        c.push_back(plain("a_name", "操作员", 70));
    c.push_back(GridColumn(p + "bz", QStringLiteral("备注"), 120));
    return c;
}

// Lists pending documents by their header fields. A bill takes money in and the other kinds pay it
// out, so the same fields yfje and sfje are captioned 应收 and 实收 for the one, 应付 and 实付 for the
// other.
std::vector<GridColumn> salesPendingColumns(const SalesColumnRules& r)
{
    const QString& p = r.p;
    const QString due = r.bill ? QStringLiteral("应收金额") : QStringLiteral("应付金额");
    const QString paid = r.bill ? QStringLiteral("实收金额") : QStringLiteral("实付金额");
    std::vector<GridColumn> c { plain("gl_djh", "单据号", 124).count(),
        GridColumn(r.dateCol, QStringLiteral("开单日期"), 138), plain("kh_name", "客户名称", 180),
        plain("ck_name", "仓库名称", 90), money(r, p + "yfje", due, r.sale), money(r, p + "sfje", paid, r.sale) };
    if (r.bill)
        c.push_back(money(r, p + "yhje", QStringLiteral("优惠金额"), r.sale));
    // wfje has no prefix in any kind, unlike the amounts around it, so r.p must not be put before
    // it.
    c.push_back(money(r, QStringLiteral("wfje"), QStringLiteral("欠款金额"), r.sale));
    if (r.bill)
        c.push_back(GridColumn(p + "dzl", QStringLiteral("折扣"), 60).formatted(fourDecimals()));
    c.push_back(GridColumn(p + "kmmc", QStringLiteral("结算方式"), 80));
    // Freight, packing, the way of paying and the contract number exist for bills only; within a
    // bill they still depend on their own flags.
    if (r.bill) {
        c.push_back(money(r, p + "yf", QStringLiteral("运费"), r.fees));
        c.push_back(money(r, p + "bzf", QStringLiteral("包装费"), r.fees));
        c.push_back(GridColumn(p + "yffs", QStringLiteral("付费方式"), 80).allow(r.fees));
        c.push_back(plain("ht_sn", "合同编号", 90).allow(r.contract));
    }
    c.push_back(plain("u_name", "经办人", 70));
    c.push_back(plain("a_name", "操作员", 70));
    // The field gl_djh2 is captioned 原始单号 in document lists but 订单编号 in line lists, and each use
    // has its own flag: external here, orders there.
    if (r.bill)
        c.push_back(plain("gl_djh2", "原始单号", 100).allow(r.external));
    c.push_back(GridColumn(p + "note", QStringLiteral("备注"), 150));
    return c;
}

// Serves bills and the other kinds with one list, so the differences sit in the field names and
// flags instead of in branches.
std::vector<GridColumn> salesDocViewColumns(const SalesColumnRules& r)
{
    const QString& p = r.p;
    GridColumn hk = money(r, p + "hkje", QStringLiteral("回款金额"), r.sale);
    // Hidden through its own visible flag, apart from the sale right given to money(). This has to
    // happen before the list below copies the column.
    hk.visible = false;
    // Profit asks for cost, sale and profits together, because profit and sale price side by side
    // would give the cost away. The freight and packing fields carry the prefix only for a bill:
    // ls_yf with the prefix ls_, plain yf for the other kinds.
    return { plain("gl_djh", "单据号", 124).count(), GridColumn(r.dateCol, QStringLiteral("开单日期"), 138),
        plain("kh_name", "客户名称", 180), plain("ck_name", "仓库名称", 90),
        money(r, p + "yfje", QStringLiteral("应收金额"), r.sale),
        money(r, p + "sfje", QStringLiteral("实收金额"), r.sale),
        money(r, QStringLiteral("wfje"), QStringLiteral("欠款金额"), r.sale), hk,
        money(r, QStringLiteral("yhje"), QStringLiteral("优惠金额"), r.sale),
        money(r, p + "lr", QStringLiteral("毛利"), r.cost && r.sale && r.profits),
        money(r, r.bill ? p + "yf" : QStringLiteral("yf"), QStringLiteral("运费"), r.fees),
        money(r, r.bill ? p + "bzf" : QStringLiteral("bzf"), QStringLiteral("包装费"), r.fees),
        GridColumn(p + "checker", QStringLiteral("审核人"), 70),
        GridColumn(p + "chkrq", QStringLiteral("审核日期"), 130), plain("u_name", "经办人", 70),
        plain("a_name", "操作员", 70), plain("gl_djh2", "原始单号", 100).allow(r.external),
        GridColumn(p + "note", QStringLiteral("备注"), 150) };
}

namespace {

// The price, quantity, tax and total columns that the ledger of the kinds other than the bill
// places after its cost columns. Quantity and amounts are summed in the footer; unit prices and
// the rate are not, as their sum would mean nothing.
std::vector<GridColumn> ledgerFigures(const SalesColumnRules& r)
{
    return { plain("gl_lsj", "零售价", 75).formatted(r.amount).allow(r.retail),
        plain("gl_dj", "单价", 80).formatted(r.amount).allow(r.sale),
        plain("gl_sl", "数量", 70).formatted(r.qty).sum(r.qtySum),
        plain("gl_je", "金额", 85).formatted(r.amount).allow(r.tax).sum(r.amountSum),
        plain("gl_tax", "税率", 55).allow(r.tax),
        plain("gl_taxdj", "含税单价", 80).formatted(r.amount).allow(r.tax && r.sale),
        plain("gl_taxje", "税额", 75).formatted(r.amount).allow(r.tax).sum(r.amountSum),
        plain("gl_zje", "总金额", 90).formatted(r.amount).allow(r.sale).sum(r.amountSum) };
}

} // namespace

// Ledger rows use the same gl_ field names for every kind, so r.p plays no part here. A bill has
// its complete list in one piece; the other kinds are put together below from three parts.
std::vector<GridColumn> salesLedgerColumns(const SalesColumnRules& r)
{
    if (r.bill)
        return { plain("g_sn", "商品编号", 90).count(), plain("g_name", "商品名称", 170),
            plain("gg_name", "规格型号", 90), plain("color_name", "颜色", 60).allow(r.colour),
            plain("dw_name", "单位", 45), plain("gl_cbj", "成本价", 80).formatted(r.amount).allow(r.cost),
            plain("gl_lsj", "零售价", 75).formatted(r.amount).allow(r.retail),
            plain("gl_dj", "单价", 80).formatted(r.amount).allow(r.sale),
            plain("gl_dzl", "打折率", 60).formatted(fourDecimals()).allow(r.queryDiscount),
            plain("gl_sl", "数量", 70).formatted(r.qty).sum(r.qtySum),
            plain("gl_zcb", "总成本", 85).formatted(r.amount).allow(r.cost).sum(r.amountSum),
            plain("gl_je", "金额", 85).formatted(r.amount).allow(r.tax).sum(r.amountSum),
            plain("gl_tax", "税率", 55).allow(r.tax),
            plain("gl_taxdj", "含税单价", 80).formatted(r.amount).allow(r.tax),
            plain("gl_taxje", "税额", 75).formatted(r.amount).allow(r.tax).sum(r.amountSum),
            plain("gl_zje", "总金额", 90).formatted(r.amount).allow(r.sale).sum(r.amountSum),
            plain("g_xlh", "序列号", 110), plain("gl_djh2", "订单编号", 110).allow(r.orders),
            plain("gl_bz", "备注", 120), plain("a_name", "操作员", 70) };
    // Cost price, discount and total cost come before the retail price here, while a bill spreads
    // them among the sale figures. A change to one order does not carry over to the other.
    std::vector<GridColumn> c { plain("g_sn", "商品编号", 90).count(), plain("g_name", "商品名称", 170),
        plain("gg_name", "规格型号", 90), plain("color_name", "颜色", 60).allow(r.colour), plain("dw_name", "单位", 45),
        plain("gl_cbj", "成本价", 80).formatted(r.amount).allow(r.cost),
        plain("gl_dzl", "打折率", 60).allow(r.queryDiscount),
        plain("gl_zcb", "总成本", 85).formatted(r.amount).allow(r.cost).sum(r.amountSum) };
    const std::vector<GridColumn> figures = ledgerFigures(r);
    // Appended at this point so that the figures fall between the total cost and the serial
    // number; the pushes that follow rely on it.
    c.insert(c.end(), figures.begin(), figures.end());
    c.push_back(plain("g_xlh", "序列号", 110));
    c.push_back(plain("gl_djh2", "订单编号", 110).allow(r.orders));
    c.push_back(plain("gl_bz", "备注", 120));
    c.push_back(plain("a_name", "操作员", 70));
    return c;
}

// One row stands for a goods item, so the figures are totals under short names (sl, je, taxje,
// zje) instead of the gl_ fields of single ledger rows. The stock quantity is formatted like the
// sold quantity but gets no footer sum.
std::vector<GridColumn> salesSummaryColumns(const SalesColumnRules& r)
{
    return { plain("g_sn", "商品编号", 90).count(), plain("g_name", "商品名称", 170), plain("gc_name", "商品类别", 90),
        plain("dw_name", "单位", 45), plain("sl", "数量", 70).formatted(r.qty).sum(r.qtySum),
        plain("je", "金额", 85).formatted(r.amount).allow(r.tax).sum(r.amountSum),
        plain("taxje", "税额", 75).formatted(r.amount).allow(r.tax).sum(r.amountSum),
        plain("zje", "总金额", 90).formatted(r.amount).allow(r.sale).sum(r.amountSum),
        plain("g_kc", "库存数量", 70).formatted(r.qty), plain("gg_name", "规格型号", 90),
        plain("color_name", "颜色", 60).allow(r.colour), plain("g_sccs", "生产厂商", 90), plain("g_bz", "备注", 120) };
}

// Goods code and name are left out, since the rows belong to one goods item; customer, document
// and date tell them apart. The row count therefore sits under the customer name.
std::vector<GridColumn> salesGoodsRowColumns(const SalesColumnRules& r)
{
    return { plain("ghs_name", "客户名称", 150).count(), plain("gl_djh", "单据号", 120),
        plain("gl_kdrq", "开单日期", 130), plain("gl_lsj", "零售价", 75).formatted(r.amount).allow(r.retail),
        plain("gl_dj", "单价", 80).formatted(r.amount).allow(r.sale),
        plain("gl_sl", "数量", 70).formatted(r.qty).sum(r.qtySum),
        plain("gl_je", "金额", 85).formatted(r.amount).allow(r.tax).sum(r.amountSum),
        plain("gl_tax", "税率", 55).allow(r.tax), plain("gl_taxdj", "含税单价", 80).formatted(r.amount).allow(r.tax),
        plain("gl_taxje", "税额", 75).formatted(r.amount).allow(r.tax).sum(r.amountSum),
        plain("gl_zje", "总金额", 90).formatted(r.amount).allow(r.sale).sum(r.amountSum), plain("dw_name", "单位", 45),
        plain("gg_name", "规格型号", 90), plain("color_name", "颜色", 60).allow(r.colour),
        plain("gc_name", "商品类别", 80) };
}

// Two separate lists: a bill returns from the first block, with retail price, order number and
// customer contact that the second list does not have. A column wanted in both has to be added
// twice.
std::vector<GridColumn> salesDetailColumns(const SalesColumnRules& r)
{
    if (r.bill) {
        // Two fixed decimals for the margin, whatever the amount format is: 23.456 shows as 23.46,
        // and a null margin stays empty.
        const CellFormat two
            = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); };
        // Both profit and margin use this flag, because either one next to the sale price would
        // reveal the cost.
        const bool profits = r.cost && r.sale && r.profits;
        return { plain("gl_kdrq", "开单日期", 130).count(), plain("gl_djh", "单据号", 120),
            plain("g_sn", "商品编号", 90), plain("g_name", "商品名称", 160), plain("ghs_name", "客户名称", 150),
            plain("gl_cbj", "成本价", 80).formatted(r.amount).allow(r.cost),
            plain("gl_lsj", "零售价", 75).formatted(r.amount).allow(r.retail),
            plain("gl_dj", "单价", 80).formatted(r.amount).allow(r.sale),
            plain("gl_sl", "数量", 70).formatted(r.qty).sum(r.qtySum),
            plain("gl_zcb", "总成本", 85).formatted(r.amount).allow(r.cost).sum(r.amountSum),
            plain("gl_je", "金额", 85).formatted(r.amount).allow(r.tax).sum(r.amountSum),
            plain("gl_tax", "税率", 55).allow(r.tax),
            plain("gl_taxdj", "含税单价", 80).formatted(r.amount).allow(r.tax),
            plain("gl_taxje", "税额", 75).formatted(r.amount).allow(r.tax).sum(r.amountSum),
            plain("gl_zje", "总金额", 90).formatted(r.amount).allow(r.sale).sum(r.amountSum),
            plain("lr", "毛利", 85).formatted(r.amount).allow(profits).sum(r.amountSum),
            plain("lrl", "毛利率", 70).formatted(two).allow(profits), plain("dw_name", "单位", 45),
            plain("gg_name", "规格型号", 90), plain("color_name", "颜色", 60).allow(r.colour),
            plain("gc_name", "商品类别", 80), plain("ck_name", "仓库", 80),
            plain("gl_djh2", "订单编号", 110).allow(r.orders), plain("gl_bz", "商品备注", 100),
            plain("gl_note", "单据备注", 100), plain("gl_checker", "审核人", 70), plain("gl_chkrq", "审核日期", 130),
            plain("u_name", "经办人", 70), plain("kh_lxr", "客户联系人", 80), plain("kh_address", "客户地址", 150),
            plain("kh_tele", "联系电话", 100) };
    }
    // Returns select their stored negative figures turned positive under
    // names of their own (sl, je, taxje, zje), which the footer sums.
    auto figure = [&r](const char* stored, const char* positive) {
        // With negatedDetail set the quantity column reads sl, otherwise gl_sl. The flag has to
        // agree with the query behind the grid, which must supply the names chosen here.
        return QString::fromUtf8(r.negatedDetail ? positive : stored);
    };
    const CellFormat a = r.amount;
    const CellFormat q = r.qty;
    // r.bill is false from here on. The date is therefore captioned 销售日期, and cost price, total
    // cost, profit and margin are not allowed, whatever the cost and profit flags say.
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_kdrq"),
                                    r.bill ? QStringLiteral("开单日期") : QStringLiteral("销售日期"), 130)
                                    .count(),
        plain("gl_djh", "单据号", 120), plain("g_sn", "商品编号", 90), plain("g_name", "商品名称", 160),
        plain("dw_name", "单位", 45), plain("gl_cbj", "成本价", 80).formatted(r.amount).allow(r.bill && r.cost),
        plain("gl_dj", "单价", 80).formatted(r.amount).allow(r.sale),
        plain("gl_taxdj", "含税单价", 80).formatted(r.amount).allow(r.tax && r.sale),
        GridColumn(figure("gl_sl", "sl"), QStringLiteral("数量"), 70).formatted(q).sum(r.qtySum),
        plain("gl_zcb", "总成本", 85).formatted(a).allow(r.bill && r.cost).sum(r.amountSum),
        GridColumn(figure("gl_je", "je"), QStringLiteral("金额"), 85).formatted(a).allow(r.tax).sum(r.amountSum),
        plain("gl_tax", "税率", 55).allow(r.tax),
        GridColumn(figure("gl_taxje", "taxje"), QStringLiteral("税额"), 75).formatted(a).allow(r.tax).sum(r.amountSum),
        GridColumn(figure("gl_zje", "zje"), QStringLiteral("总金额"), 90).formatted(a).allow(r.sale).sum(r.amountSum),
        plain("lr", "毛利", 85).formatted(r.amount).allow(r.bill && r.cost && r.sale && r.profits),
        plain("lrl", "毛利率", 70)
            .formatted([](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); })
            .allow(r.bill && r.cost && r.sale && r.profits),
        plain("gg_name", "规格型号", 90), plain("color_name", "颜色", 60).allow(r.colour),
        plain("ghs_name", "客户名称", 150), plain("ck_name", "仓库名称", 80), plain("u_name", "经办人", 70),
        plain("gl_checker", "审核人", 70), plain("gl_chkrq", "审核日期", 130), plain("gl_note", "备注", 100) };
    return c;
}

// Sets the columns of the two goods lists and of the staged rows. With editable false,
// pricesEditable has no effect, because the prices are unlocked only inside the editable branch.
void configureSalesPicker(DocPickerDialog& p, const SalesColumnRules& r, bool pricesEditable, bool editable)
{
    // Called once for each goods list, so both get the same columns without sharing a vector. It
    // captures by reference, which holds only because it is not kept after this function returns.
    auto goods = [&]() {
        return std::vector<GridColumn> { plain("g_sn", "商品编号", 100).count(QStringLiteral("商品数：")),
            plain("g_name", "商品名称", 160), plain("dw_name", "单位", 50), plain("gg_name", "规格型号", 90),
            plain("color_name", "颜色", 60), plain("g_sj", "预设售价", 80).formatted(r.amount).allow(r.sale),
            plain("kc_sl", "库存数", 70).formatted(r.qty) };
    };
    p.gridGoods->setColumns(goods());
    p.gridClass->setColumns(goods());
    GridColumn price = plain("ts_dj", "单价", 75).formatted(r.amount).allow(r.sale);
    // The price with tax shows by cs_hs as it stands (an empty one hides it)
    // and needs the right to see sale prices as well (r.stagedTax holds
    // both): shown by cs_hs alone it would show the sale price the operator
    // may not see, times the tax rate.
    GridColumn taxPrice = plain("ts_taxdj", "含税单价", 75).formatted(r.amount).allow(r.stagedTax);
    GridColumn qty = plain("ts_sl", "数量", 65).formatted(r.qty).sum(r.qtySum);
    GridColumn discount = plain("ts_dzl", "打折率", 60).formatted(fourDecimals()).allow(r.discount);
    // The edit marks must be set before setColumns below, as the list there takes copies of these
    // columns.
    if (editable) {
        qty.edit();
        discount.edit();
        if (pricesEditable) {
            price.edit();
            taxPrice.edit();
        }
    }
    // The price after discount is read from g_sj, the name that holds the preset price in the
    // goods lists. The same field name thus means two different prices, depending on the grid.
    p.cxGrid1View->setColumns({ plain("g_name", "商品名称", 150).count(), plain("dw_name", "单位", 50),
        plain("gg_name", "规格型号", 80), plain("color_name", "颜色", 60), price, qty, taxPrice, discount,
        plain("g_sj", "折后价", 75).formatted(r.amount).allow(r.discount), money(r, "ts_zje", "总金额", r.sale),
        plain("g_xlh", "序列号", 100) });
}

void configureSalesOrderPicker(DocPickerDialog& p, const SalesColumnRules& r)
{
    // Must run first: the calls below set the columns of the same three grids again, and the
    // order's version has to be the last one.
    configureSalesPicker(p, r, true);
    // "商品数：" under the code and the count under the name; the colour by
    // its setting.
    auto goods = [&]() {
        return std::vector<GridColumn> { plain("g_sn", "商品编号", 100).label(QStringLiteral("商品数：")),
            plain("g_name", "商品名称", 160).count(QString()), plain("dw_name", "单位", 50),
            plain("gg_name", "规格型号", 90), plain("color_name", "颜色", 60).allow(r.colour),
            plain("g_sj", "预设售价", 80).formatted(r.amount).allow(r.sale),
            plain("kc_sl", "库存数", 70).formatted(r.qty) };
    };
    p.gridGoods->setColumns(goods());
    p.gridClass->setColumns(goods());
    // Quantity, price, discount and price with tax are editable without a condition; the order's
    // picker has no read-only form.
    GridColumn qty = plain("ts_sl", "数量", 65).formatted(r.qty).sum(r.qtySum).edit();
    p.cxGrid1View->setColumns({ plain("g_name", "商品名称", 150).count(), plain("dw_name", "单位", 50),
        plain("gg_name", "规格型号", 80), plain("color_name", "颜色", 60).allow(r.colour),
        plain("ts_dj", "单价", 75).formatted(r.amount).allow(r.sale).edit(),
        plain("ts_dzl", "打折率", 60).formatted(fourDecimals()).allow(r.discount).edit(),
        plain("g_sj", "折后价", 75).formatted(r.amount).allow(r.discount),
        // By cs_hs as it stands, and never without the right to see sale
        // prices: it is the hidden price times the tax rate.
        plain("ts_taxdj", "含税单价", 75).formatted(r.amount).allow(r.stagedTax).edit(), qty,
        money(r, "ts_zje", "总金额", r.sale) });
}

void salesPickerTexts(DocPickerDialog& p)
{
    // Step three is emptied: the button "添加新商品" says it.
    p.setStepTexts(QStringLiteral("请输入商品编号或名称查询商品,双击列表或按回车键可以直接选择商品"),
        QStringLiteral("可以按住[CTRL]或[Shift]键,\n用鼠标点击列表中的商品实现多选"), DocPickerDialog::StepLabel::Clear,
        DocPickerDialog::StepLabel::Keep, QStringLiteral("添加数量："));
    // The hint and the key are switched off as a pair, so no tip can name a key that does nothing.
    p.btnSele->setToolTip(QString());
    p.f8Adds = false;
}

void salesOrderPickerTexts(DocPickerDialog& p)
{
    // No caption for the quantity box is passed, unlike in salesPickerTexts, so the default of
    // setStepTexts applies.
    p.setStepTexts(QStringLiteral("请输入商品编号或名称查询商品,双击列表或按回车键可以直接选择商品"),
        QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选"), DocPickerDialog::StepLabel::Hide,
        DocPickerDialog::StepLabel::Keep);
    // No F8 here: the receipt's hint on the add button, which names F8, is
    // not shown (a hint says what the keys of its window do).
    p.f8Adds = false;
    p.btnSele->setToolTip(QString());
    p.offersNewGoods = false;
}

void configureSalesReturnPicker(DocPickerDialog& p, const SalesColumnRules& r)
{
    auto goods = [&]() {
        // The reference purchase price keeps its place in the list but is never allowed, whatever
        // rights the operator has.
        return std::vector<GridColumn> { plain("g_sn", "商品编号", 100).count(QStringLiteral("商品数：")),
            plain("g_name", "商品名称", 160), plain("dw_name", "单位", 50), plain("gg_name", "规格型号", 90),
            plain("color_name", "颜色", 60), plain("g_jj", "参考进价", 80).formatted(r.amount).allow(false),
            plain("g_sj", "预设售价", 80).formatted(r.amount).allow(r.sale),
            plain("kc_sl", "库存数", 70).formatted(r.qty) };
    };
    p.gridGoods->setColumns(goods());
    p.gridClass->setColumns(goods());
    // The staged rows change through the line editor only; their footer
    // counts them, with no sums.
    p.cxGrid1View->setColumns({ plain("g_name", "商品名称", 150).count(), plain("dw_name", "单位", 50),
        plain("gg_name", "规格型号", 80), plain("color_name", "颜色", 60),
        plain("ts_dj", "价格", 75).formatted(r.amount).allow(r.sale),
        plain("ts_dzl", "打折率", 60).formatted(fourDecimals()).allow(r.discount),
        plain("ts_taxdj", "含税单价", 75).formatted(r.amount).allow(r.stagedTax),
        plain("ts_sl", "数量", 65).formatted(r.qty), plain("ts_zje", "总金额", 85).formatted(r.amount).allow(r.sale) });
    p.setStepTexts(QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品"),
        QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选"), DocPickerDialog::StepLabel::Hide,
        DocPickerDialog::StepLabel::Hide);
    // The key's line is a second line: a tip shows a carriage return as a blank.
    p.btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8"));
}

namespace {

// Finds a caption by its exact current text, searching all levels below root, and returns null
// when none matches. A caption that was reworded beforehand, even by its colon, is not found.
QLabel* labelOf(QWidget* root, const QString& text)
{
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == text)
            return l;
    return nullptr;
}

} // namespace

// Adapts an editor that is already built. The steps depend on their order: rights set what is
// visible, the fixed-price rule then overrides them, and the captions and the price level button
// read the result. Call it once per dialog, since each call adds a button and connects handlers.
void configureSalesEditor(DocLineEditorDialog& d, const SalesColumnRules& r, bool priceFixed,
    SalesSerialPage serials)
{
    // The last purchase price is of no use in a sale, so its caption goes together with its value;
    // a missing caption is simply skipped.
    if (QLabel* l = labelOf(&d, QStringLiteral("上次进价：")))
        l->hide();
    d.gscjj->hide();
    d.showSalesHistory(r.p);
    switch (serials) {
    case SalesSerialPage::Memo:
        // The tab is looked up by its page, so this does not depend on where the serial page
        // stands among the tabs.
        d.pages->setTabText(d.pages->indexOf(d.serialPage), QStringLiteral("串号信息"));
        d.pages->setCurrentWidget(d.serialPage);
        break;
    case SalesSerialPage::Choice:
        d.addSerialChoice(SerialChoice::Listing::InStock);
        break;
    case SalesSerialPage::Returned:
        // Opening it unticks the goods' serials in every warehouse.
        d.addSerialChoice(SerialChoice::Listing::GoneOut, SerialChoice::Opening::ClearEveryWarehouse);
        break;
    case SalesSerialPage::None:
        // The kind's editor has no serial page: the quotes come first when
        // there are any, else the history (the editor's own order).
        break;
    }
    d.tgpjjj->setVisible(r.sale);
    // The discount box by the kind's own rule (r.discount), not the shared
    // editor's price-column one.
    d.tdzl->setVisible(r.discount);
    // Needs the sale right as well as a kind that has a total box at all; the fixed-price rule
    // further down may still hide it.
    d.tzje->setVisible(r.sale && d.logic().kind().totalBox);
    d.pages->setVisible(true);
    // Retail price (read-only) and the price after discount.
    d.showRetailAndDiscounted(r.retail, r.sale && r.discount);
    // The rules are copied because the unit box calls this after the function has returned, when
    // the caller's rules may be gone. The dialog can be held by reference, since it is also the
    // context of the connection, which ends with it.
    const auto retail = [&d, r](bool opening) {
        const LineEditorTarget& t = d.logic().target();
        const QString unit = d.logic().figures().unit;
        // On opening, the lookup also gets the line table and the prefixed field, ls_lsj for the
        // prefix ls_. After a change of unit only the goods and the new unit decide.
        const double v = opening
            ? sales::editorRetailPrice(d.session(), t, d.logic().kind().lineTable, r.p + QStringLiteral("lsj"), unit)
            : sales::retailPrice(d.session(), t.goods, unit);
        d.tlsj->setText(QString::number(v, 'f', d.session().settings.amountDecimals));
    };
    // Fills the box once by hand, because activated fires only when the user picks a unit. The
    // unit is read from the editor's figures, not from the combo box, so they must hold the new
    // unit before the handler runs; Qt calls slots in the order they were connected.
    retail(true);
    QObject::connect(d.comDw, &QComboBox::activated, &d, [retail](int) { retail(false); });
    // Locked only when the sale right is there and the price is fixed. Without the sale right the
    // box is already hidden, so its state does not show.
    d.tgpjjj->setEnabled(!(r.sale && priceFixed));
    // Kinds whose sale prices are fixed by the setting lock the price with
    // tax too and show no total to type.
    const DocKind& kind = d.logic().kind();
    // The rule is optional for a kind, so it is tested for presence before it is called. This
    // block has to follow the lines above, whose settings it overrides.
    if (kind.lines.pricesFixed && kind.lines.pricesFixed(d.session())) {
        d.tgpjjj->setEnabled(false);
        d.ttaxdj->setEnabled(false);
        // Has to come before the caption loop, which copies the box's state to its label. The loop
        // asks isVisibleTo because isVisible would be false for every box while the dialog is not
        // yet on screen.
        d.tzje->setVisible(false);
    }
    // A caption goes with its box.
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->buddy() == d.tzje)
            l->setVisible(d.tzje->isVisibleTo(&d));
    // The price levels of the goods beside the price box (btnSpsj).
    auto* holder = new QWidget(&d);
    auto* hl = new QHBoxLayout(holder);
    // The holder takes over the place of the price box, and default margins would set the box in
    // from its neighbours.
    hl->setContentsMargins(0, 0, 0, 0);
    // replaceWidget hands back the layout item of the old widget, which the caller must delete;
    // the price box itself survives and moves into the holder.
    delete d.layout()->replaceWidget(d.tgpjjj, holder);
    hl->addWidget(d.tgpjjj, 1);
    auto* btnSpsj = new QToolButton(holder);
    btnSpsj->setObjectName(QStringLiteral("btnSpsj"));
    btnSpsj->setText(QStringLiteral("..."));
    // A gift charges nothing: its editor offers no price level to put into it.
    btnSpsj->setVisible(r.sale && kind.priced);
    // Reads the price box's state, so it has to stay after both places that may lock it: a fixed
    // price also blocks choosing a level.
    btnSpsj->setEnabled(kind.priced && d.tgpjjj->isEnabled());
    hl->addWidget(btnSpsj);
    QObject::connect(btnSpsj, &QToolButton::clicked, &d, [&d] {
        // The focus moves to the price box first, so that it is there, not on the button, when the
        // price dialog closes, with or without a choice.
        d.tgpjjj->setFocus();
        // Goods code and name are read at the moment of the click. The dialog lives on the stack
        // and is destroyed when the handler ends, before its parent.
        TF_Price levels(d.session(), d.gsn->text(), d.gname->text(), &d);
        if (levels.exec() != QDialog::Accepted)
            return;
        // Every digit of the chosen price reaches the editor: the default
        // conversion keeps six significant digits (123457, 1.23457e+06).
        const QString price = plainNumberText(levels.chosen());
        d.tgpjjj->setText(price);
        // setText does not emit textEdited, so the signal is sent by hand; the slots that react to
        // typing then treat the chosen price as if it had been typed.
        emit d.tgpjjj->textEdited(price);
    });
}

} // namespace kav
