#include "sales/lines_import.h"

#include "core/db/stored_number.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/ledger/cost_price.h"

namespace kav {

namespace {

// A sheet row of a sales bill or order (`order`): bills take the customer's
// price for a price of 0 and the default tax rate; orders need a price above
// 0 and carry no tax.
void checkRowOf(
    Session& s, const DocImportTarget& target, const SheetTable& t, StagedRow& row, DocImportLine& out, bool order)
{
    const int r = row.sheetRow;
    const QString priceText = t.cell(r, 2).trimmed();
    const QString rateText = t.cell(r, 3).trimmed();
    const QString qtyText = t.cell(r, 4).trimmed();
    // The discount rate never stops it: a text there is no discount.
    stopAtCellThatIsNoNumber(t, r, { 4, 2 });
    const Rows g = findImportGoods(s, t.cell(r, 0).trimmed(), t.cell(r, 1).trimmed(), target.warehouse);
    const QString goods = g.empty() ? QString() : g.text(0, QStringLiteral("g_sn"));
    const std::optional<double> qty = checkGoodsAndQty(g, qtyText, row);
    std::optional<double> price = checkPrice(priceText, row);
    if (order && priceText.isEmpty())
        row.refuse(kSalesImportPriceEmpty);
    else if (order && price && *price <= 0)
        row.refuse(kSalesImportPriceNotPositive);
    else if (price && *price < 0)
        row.refuse(kSalesImportPriceNegative);
    else if (price && *price == 0 && !goods.isEmpty())
        price = getKhXsj(s, target.party, goods).toDouble();
    showPriceAndQty(row, price, priceText, qty, qtyText);
    // An empty cell, the text "0" or a text that is no number: no discount.
    const std::optional<double> rateCell = cellNumber(rateText);
    const double rate = (rateText.isEmpty() || !rateCell || rateText == QLatin1String("0")) ? 1.0 : *rateCell;
    auto total = [&s](double v) { return s.settings.cs_zjews() ? roundTo(v, s.settings.totalDecimals()) : v; };
    const double tax = order ? 0.0 : s.settings.cs_tax() / 100.0;
    {
        // The rows, importable or not, stand in the operator's scratch line
        // table while they are reviewed; a cell that is no number, or one no
        // column holds, counts as 0 there. A bill's row carries its tax and
        // its cost as its line would; an order's its cost only when
        // importable.
        const auto held = [](double v) { return fitsColumn(v) ? v : 0.0; };
        const double q = held(qty.value_or(0)), p = held(price.value_or(0)), d = held(rate);
        const auto col = [&g](const char* c) { return g.empty() ? QString() : g.text(0, QString::fromUtf8(c)); };
        const bool costed = order ? row.importable() : !goods.isEmpty();
        const double cost = costed ? getCbjAt(s, goods, target.warehouse, target.date) : 0.0;
        out.scratch = { { QStringLiteral("g_sn"), goods }, { QStringLiteral("ts_dj"), p },
            { QStringLiteral("ts_sl"), q }, { QStringLiteral("ts_zje"), held(total(q * p * (1 + tax) * d)) },
            { QStringLiteral("ts_dzl"), d }, { QStringLiteral("dw_name"), col("dw_name") },
            { QStringLiteral("g_sptm"), col("g_sptm") },
            { QStringLiteral("ts_lsj"), g.empty() ? 0.0 : g.number(0, QStringLiteral("g_lsj")) },
            { QStringLiteral("ts_cbj"), cost }, { QStringLiteral("t_ph"), t.cell(r, 5).trimmed().left(64) } };
        if (!order)
            out.scratch += { { QStringLiteral("t_zp"), QString() }, { QStringLiteral("ts_je"), held(total(d * p * q)) },
                { QStringLiteral("ts_tax"), tax * 100 }, { QStringLiteral("ts_taxdj"), held(p * (1 + tax)) },
                { QStringLiteral("ts_taxje"), held(total(d * q * p * tax)) }, { QStringLiteral("ts_zsl"), q },
                { QStringLiteral("ts_cbj2"), cost }, { QStringLiteral("ts_zcb"), held(total(q * cost)) },
                { QStringLiteral("ts_zhdj"), 1 }, { QStringLiteral("gl_djh2"), QString() },
                { QStringLiteral("idck"), 0 } };
    }
    if (!row.importable())
        return;

    const double q = *qty, p = *price;
    const double cost = getCbjAt(s, goods, target.warehouse, target.date);

    DocLineValues& line = out.values;
    line.goods = goods;
    line.unit = g.text(0, QStringLiteral("dw_name"));
    line.barcode = g.text(0, QStringLiteral("g_sptm"));
    line.note = t.cell(r, 5).trimmed().left(64); // the note column's width
    line.price = p;
    line.taxPrice = p * (1 + tax);
    line.tax = tax * 100;
    line.discount = rate;
    line.qty = line.baseQty = q;
    line.amount = total(rate * p * q);
    line.taxAmount = total(rate * q * p * tax);
    line.total = total(q * p * (1 + tax) * rate);
    // No serial numbers and no list of stock batches (both left unwritten);
    // the amount after discount is the amount.
    out.extras = { { QStringLiteral("g_xlh"), QVariant() }, { QStringLiteral("g_xlh2"), QVariant() },
        { QStringLiteral("ids"), QVariant() }, { QStringLiteral("ls_zhje"), line.total },
        { QStringLiteral("t_zp"), QString() }, { QStringLiteral("ls_lsj"), g.number(0, QStringLiteral("g_lsj")) },
        { QStringLiteral("ls_cbj"), cost }, { QStringLiteral("ls_cbj2"), cost },
        { QStringLiteral("ls_zcb"), total(q * cost) }, { QStringLiteral("g_zhxs"), 1 },
        { QStringLiteral("g_tmbz"), QString() }, { QStringLiteral("gl_djh3"), QString() },
        { QStringLiteral("idck"), 0 } };
    if (order) { // an order line has no stock-out columns, no barcode note, and its import no second cost
        const QStringList bills { QStringLiteral("gl_djh3"), QStringLiteral("idck"), QStringLiteral("ls_cbj2"),
            QStringLiteral("g_tmbz"), QStringLiteral("ids") };
        out.extras.removeIf([&bills](const QPair<QString, QVariant>& c) { return bills.contains(c.first); });
    }
}

void checkRow(Session& s, const DocImportTarget& target, const SheetTable& t, StagedRow& row, DocImportLine& out)
{
    checkRowOf(s, target, t, row, out, false);
}

void checkOrderRow(Session& s, const DocImportTarget& target, const SheetTable& t, StagedRow& row, DocImportLine& out)
{
    checkRowOf(s, target, t, row, out, true);
}

} // namespace

LineImportRules salesLineImport()
{
    LineImportRules r;
    r.caption = QStringLiteral("销售单数据导入");
    r.templateName = kSalesImportTemplate;
    r.listTitle = QStringLiteral("选择要导入的商品");
    r.check = checkRow;
    // A scratch row keeps its status code where a supplier code would be.
    r.scratchStatusColumn = QStringLiteral("ghs_sn");
    return r;
}

LineImportRules salesOrderLineImport()
{
    LineImportRules r = salesLineImport();
    r.caption = QStringLiteral("销售订单数据导入");
    r.rowNumbers = false;
    r.keepsRows = true;
    // Its set-up runs again when it comes back from another program (the
    // rows read are kept).
    r.activatedOnReturn = true;
    r.check = checkOrderRow;
    return r;
}

} // namespace kav
