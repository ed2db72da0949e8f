#include "purchase/lines_import.h"

#include "core/rounding.h"
#include "core/session.h"

namespace kav {

namespace {

void checkRow(Session& s, const DocImportTarget&, const SheetTable& t, StagedRow& row, DocLineValues& line)
{
    using namespace purchase_import;
    namespace key = doc_import_keys;
    const int r = row.sheetRow;
    const QString priceText = t.cell(r, 2).trimmed();
    const QString qtyText = t.cell(r, 3).trimmed();

    const Rows g = findImportGoods(s, t.cell(r, 0).trimmed(), t.cell(r, 1).trimmed());
    auto goods = [&g](const char* column) { return g.empty() ? QString() : g.text(0, QLatin1String(column)); };
    row.values[key::goods] = goods("g_sn");
    row.values[key::name] = goods("g_name");
    row.values[key::unit] = goods("dw_name");
    row.values[key::model] = goods("gg_name");

    // Each failing check overwrites the text of the one before: the last
    // failure is the one shown.
    if (g.empty())
        row.refuse(notFound);
    const std::optional<double> qty = cellNumber(qtyText);
    if (qtyText.isEmpty())
        row.refuse(qtyEmpty);
    else if (!qty)
        row.refuse(qtyNotNumber);
    else if (*qty <= 0)
        row.refuse(qtyNotPositive);
    // Any number passes as a price, an empty cell as 0; only a text that is
    // no number cannot become a line.
    const std::optional<double> price = cellNumber(priceText);
    if (!price)
        row.refuse(priceNotNumber);
    row.values[key::price] = price ? numberText(*price) : priceText;
    row.values[key::qty] = qty ? numberText(*qty) : qtyText;
    if (!row.importable())
        return;

    double amount = *qty * *price;
    if (s.settings.cs_zjews())
        amount = roundTo(amount, s.settings.totalDecimals());
    line.goods = goods("g_sn");
    line.unit = goods("dw_name");
    line.barcode = goods("g_sptm");
    // The line remark column holds 64 characters.
    line.note = t.cell(r, 4).trimmed().left(64);
    line.price = line.taxPrice = *price;
    line.qty = line.baseQty = *qty;
    line.amount = line.total = amount;
}

} // namespace

LineImportRules purchaseLineImport(bool newGoodsHint)
{
    LineImportRules r;
    r.caption = QStringLiteral("采购单据导入");
    r.templateName = purchase_import::templateName;
    r.listTitle = QStringLiteral("选择要导入的 商品");
    if (newGoodsHint)
        r.hints = { QStringLiteral("新的商品需要在系统设置--商品管理先导入"),
            QStringLiteral("商品基础资料，然后再做采购进货业务。") };
    r.check = checkRow;
    return r;
}

} // namespace kav
