/*
 * Builds the column sets that the query window's grids are given, together with the number formats
 * they share. docColumns and summaryColumns return whole lists, while figureColumns,
 * goodsInfoColumns, goodsTraitColumns and approvalColumns return pieces to be spliced with joined.
 * The price columns get their permission from costShown, saleShown, taxShown and amountsShown,
 * which read the session's settings and the query's first kind. Permissions are passed in as plain
 * booleans while a set is built, so a change of rights needs the set built again.
 */
#include "docui/trade_query_form.h"

#include "docui/docframe_parts.h"

#include "core/number_format.h"
#include "core/rights.h"
#include "core/session.h"
#include "widgets/data_grid.h"

// The query window's columns: the formats of its figures and the column sets
// of its lists, shown as the rights and settings allow.

namespace kav {

CellFormat TradeQueryForm::amountFormat() const
{
    return cellFormat(setJeColFormat(session_.settings.numberFormat()));
}

CellFormat TradeQueryForm::qtyFormat() const
{
    return cellFormat(setSlColFormat(session_.settings.numberFormat()));
}

// Footer sums have a format setting of their own, so a total may be written differently from the
// cells above it; money() pairs this one with amountFormat().
CellFormat TradeQueryForm::amountSumFormat() const
{
    return cellFormat(setHjjeSumFormat(session_.settings.numberFormat()));
}

CellFormat TradeQueryForm::qtySumFormat() const
{
    return cellFormat(setSlSumFormat(session_.settings.numberFormat()));
}

// For literal names only; fromUtf8 keeps the Chinese captions intact. Names put together at run
// time, such as a kind's prefix plus a suffix, go to the QString overload.
GridColumn TradeQueryForm::money(const char* field, const char* caption, bool allowed, int width) const
{
    return money(QString::fromUtf8(field), QString::fromUtf8(caption), allowed, width);
}

GridColumn TradeQueryForm::money(const QString& field, const QString& caption, bool allowed, int width) const
{
    GridColumn c(field, caption, width);
    // The chain works on c itself, so the assignment at its end sets c's own footer format.
    c.formatted(amountFormat()).allow(allowed).sum().footerFormat = amountSumFormat();
    return c;
}

// Takes no permission, unlike money(): quantities stay listed for users who may see no prices.
GridColumn TradeQueryForm::qty(const char* field, const char* caption) const
{
    GridColumn c(QString::fromUtf8(field), QString::fromUtf8(caption), 70);
    c.formatted(qtyFormat()).sum().footerFormat = qtySumFormat();
    return c;
}

// Only the first kind's flag is asked, so one answer holds for both kinds of the window, bills and
// returns alike.
bool TradeQueryForm::priceColumnsVisible(const QString& setting) const
{
    return isPriceColVisible(
        session_.settings.text(setting), query_.kind().first.flag(), session_.settings.priceRights());
}

bool TradeQueryForm::costShown() const
{
    return session_.settings.canSeeCbj;
}

bool TradeQueryForm::saleShown() const
{
    return session_.settings.canSeeXsj;
}

bool TradeQueryForm::taxShown() const
{
    return priceColumnsVisible(QStringLiteral("cs_hs"));
}

// With a sales kind first, the sale-price right alone decides; with any other kind, the cost-price
// right alone does.
bool TradeQueryForm::amountsShown() const
{
    return query_.kind().first.kind().sales ? saleShown() : costShown();
}

std::vector<GridColumn> TradeQueryForm::docColumns() const
{
    const SystemSettings& s = session_.settings;
    const bool fees = s.cs_kddy(), shown = amountsShown();
    const trade::TradeKind& first = query_.kind().first.kind();
    const QString f = first.h; // the union's names of the first kind's columns
    std::vector<GridColumn> c { GridColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("rq"), QStringLiteral("开单日期"), 130),
        GridColumn(QStringLiteral("gtype"), QStringLiteral("单据类型"), 70),
        GridColumn(partyTable(query_.kind().party()).name, config_.list.party, 170),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        money(QStringLiteral("yfje"), config_.list.due, shown), money(QStringLiteral("sfje"), config_.list.paid, shown),
        money("wfje", "欠款金额", shown), money("yhje", "优惠金额", shown),
        money(QStringLiteral("hkje"), config_.list.later, shown) };
    // Needs both rights because profit together with one price gives away the other: a sale of 120
    // with a profit of 20 means a cost of 100. A first kind that names no profit gets no such
    // column at all.
    if (!first.profit.isEmpty())
        c.push_back(money(f + QStringLiteral("lr"), QStringLiteral("毛利"), costShown() && saleShown()));
    // Kept as a second list so that the optional profit column falls between the amounts and the
    // fees. The three fee columns depend on cs_kddy, not on the price rights.
    const std::vector<GridColumn> rest { money(f + QStringLiteral("yf"), QStringLiteral("运费"), fees),
        money(f + QStringLiteral("bzf"), QStringLiteral("包装费"), fees),
        GridColumn(f + QStringLiteral("yffs"), QStringLiteral("付费方式"), 70).allow(fees),
        GridColumn(QStringLiteral("ht_sn"), QStringLiteral("合同编号"), 90).allow(s.flag(QStringLiteral("cs_ht"))),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100)
            .allow(config_.originalNumberAlways || s.cs_ysdh()),
        GridColumn(QStringLiteral("checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("chkrq"), QStringLiteral("审核日期"), 130),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("dnote"), config_.list.note, 150) };
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// Net amount and tax follow the tax setting, but the total follows amountsShown, so with the tax
// columns off a permitted user still sees 总金额. The stock is formatted as a quantity but, unlike
// 数量, has no footer sum.
std::vector<GridColumn> TradeQueryForm::summaryColumns() const
{
    // Code, name and unit lead; the model and colour follow the stock.
    std::vector<GridColumn> c { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45), qty("sl", "数量"),
        money("je", "金额", taxShown()), money("taxje", "税额", taxShown()),
        money("zje", "总金额", amountsShown(), 90),
        GridColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).formatted(qtyFormat()) };
    // Set through visible and not allow, since this is the window's starting choice and not a
    // matter of rights.
    GridColumn maker(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 90);
    maker.visible = config_.makerShown;
    const std::vector<GridColumn> rest { maker, GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) };
    // joined copies its parts into a new vector, so c can be both a source and the target. The
    // unit is left out of the traits because it already stands before the figures.
    c = joined({ c, goodsTraitColumns(false), rest });
    return c;
}

// The net amount goes with `tax`, not `prices`: with prices true and tax false, the unit price,
// quantity and total remain. The two flags are independent here, so a caller hiding every price
// must pass false for both.
std::vector<GridColumn> TradeQueryForm::figureColumns(bool prices, bool tax) const
{
    const CellFormat a = amountFormat();
    // Tax rates have four decimals whatever the number settings say: 0.13 shows as 0.1300 and zero
    // as 0.0000, while a null stays blank and so differs from a zero rate.
    const CellFormat four
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
    return { GridColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).formatted(a).allow(prices),
        qty("gl_sl", "数量"), money("gl_je", "金额", tax),
        GridColumn(QStringLiteral("gl_tax"), QStringLiteral("税率"), 55).formatted(four).allow(tax),
        GridColumn(QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax),
        money("gl_taxje", "税额", tax), money("gl_zje", "总金额", prices, 90) };
}

std::vector<GridColumn> TradeQueryForm::goodsInfoColumns(bool withUnit) const
{
    return joined({ { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160) },
        goodsTraitColumns(withUnit) });
}

std::vector<GridColumn> TradeQueryForm::goodsTraitColumns(bool withUnit) const
{
    std::vector<GridColumn> c;
    if (withUnit)
        c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60));
    return c;
}

// Ledger rows carry the approval under gl_ names, whereas the document list reads checker and
// chkrq; the handler is u_name in both.
std::vector<GridColumn> TradeQueryForm::approvalColumns() const
{
    return { GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 130),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70) };
}

// Keeps the order of the parts and drops no duplicates, so a field present in two parts would be
// listed twice.
std::vector<GridColumn> TradeQueryForm::joined(std::initializer_list<std::vector<GridColumn>> parts)
{
    std::vector<GridColumn> c;
    for (const std::vector<GridColumn>& p : parts)
        c.insert(c.end(), p.begin(), p.end());
    return c;
}

} // namespace kav
