#include "purchase/lines_import.h"

#include "core/db/stored_number.h"
#include "core/rounding.h"
#include "core/session.h"

namespace kav {

namespace {

void checkRow(Session& s, const DocImportTarget&, const SheetTable& t, StagedRow& row, DocImportLine& out)
{
    const int r = row.sheetRow;
    const QString priceText = t.cell(r, 2).trimmed();
    const QString qtyText = t.cell(r, 3).trimmed();
    stopAtCellThatIsNoNumber(t, r, { 3, 2 });
    const Rows g = findImportGoods(s, t.cell(r, 0).trimmed(), t.cell(r, 1).trimmed());
    const std::optional<double> qty = checkGoodsAndQty(g, qtyText, row);
    // Any number passes as a price, an empty cell as 0.
    const std::optional<double> price = checkPrice(priceText, row);
    showPriceAndQty(row, price, priceText, qty, qtyText);
    // The scratch row of every sheet row; a cell that is no number, or one
    // no column holds, counts as 0 there.
    const auto held = [](double v) { return fitsColumn(v) ? v : 0.0; };
    const double q = held(qty.value_or(0)), p = held(price.value_or(0));
    double amount = q * p;
    if (s.settings.cs_zjews())
        amount = roundTo(amount, s.settings.totalDecimals());
    const auto goods = [&g](const char* column) { return g.empty() ? QString() : g.text(0, QString::fromUtf8(column)); };
    out.scratch = { { QStringLiteral("g_sn"), goods("g_sn") }, { QStringLiteral("ts_dj"), p },
        { QStringLiteral("ts_sl"), q }, { QStringLiteral("ts_zje"), held(amount) },
        { QStringLiteral("dw_name"), goods("dw_name") }, { QStringLiteral("g_sptm"), goods("g_sptm") },
        { QStringLiteral("t_ph"), t.cell(r, 4).trimmed() } };
    if (!row.importable())
        return;

    DocLineValues& line = out.values;
    line.goods = g.text(0, QStringLiteral("g_sn"));
    line.unit = g.text(0, QStringLiteral("dw_name"));
    line.barcode = g.text(0, QStringLiteral("g_sptm"));
    line.note = t.cell(r, 4).trimmed().left(64); // the remark column's width
    line.price = line.taxPrice = *price;
    line.qty = line.baseQty = *qty;
    line.amount = line.total = amount;
    // The received quantity follows the receive-later setting on an order's
    // line as on a receipt's (an order's other lines ignore the setting).
    // A workbook brings no serial numbers: both serial lists stay unwritten.
    out.extras = { { QStringLiteral("jh_rksl"), s.settings.cs_sprk() ? 0.0 : *qty },
        { QStringLiteral("g_xlh"), QVariant() }, { QStringLiteral("g_xlh2"), QVariant() } };
}

} // namespace

LineImportRules purchaseLineImport(bool newGoodsHint, bool emptyBarcodeRemark)
{
    LineImportRules r;
    r.caption = QStringLiteral("采购单据导入");
    r.templateName = kPurchaseImportTemplate;
    r.listTitle = QStringLiteral("选择要导入的 商品");
    if (newGoodsHint)
        r.hints = { QStringLiteral("新的商品需要在系统设置--商品管理先导入"),
            QStringLiteral("商品基础资料，然后再做采购进货业务。") };
    r.check = checkRow;
    r.stepKeys = false;
    r.linkHover = true;
    // Back from another program, where the workbook may have been changed,
    // it starts again at the first step.
    r.activatedOnReturn = true;
    if (emptyBarcodeRemark) {
        // The receipt's imported lines carry an empty barcode remark; the
        // order's leave it unwritten.
        r.check = [](Session& s, const DocImportTarget& to, const SheetTable& t, StagedRow& row, DocImportLine& out) {
            checkRow(s, to, t, row, out);
            out.extras.append({ QStringLiteral("g_tmbz"), QString() });
        };
    }
    return r;
}

} // namespace kav
