#include "masterdata/kits/bom_import.h"

#include "core/progress.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_helpers.h"
#include "masterdata/imports/import_common.h"
#include "masterdata/kits/bom_list.h"

#include <QSet>

namespace kav {

BomImport::BomImport(Session& session, Prompt& prompt, Mode mode, QString product)
    : session_(session)
    , prompt_(prompt)
    , mode_(mode)
    , product_(std::move(product))
    , staging_(hooks())
{
    if (mode_ == Mode::OneProduct)
        productShown_ = BomList::productRow(session_, product_);
}

QString BomImport::templateName() const
{
    return mode_ == Mode::OneProduct ? QStringLiteral("配料信息模板") : QStringLiteral("产品配料信息模板");
}

ExcelStaging::Hooks BomImport::hooks()
{
    ExcelStaging::Hooks h;
    h.check = [this](const SheetTable& t, StagedRow& row) { check(t, row); };
    h.write = [this](const SheetTable&, StagedRow& row) { return write(row); };
    // The check list is emptied once the rows are written.
    h.after = [this] { clearTempSpxf(session_); };
    return h;
}

bool BomImport::read(const QString& path, Progress* progress)
{
    if (!staging_.read(session_.dm(), path, prompt_, progress))
        return false;
    try {
        writeCheckList(progress);
    } catch (const ProgressCancelled&) {
        // The check list is rolled back; the rows read go with it.
        staging_.clear();
        return false;
    }
    return true;
}

void BomImport::writeCheckList(Progress* progress)
{
    // Opening a workbook empties the operator's rows of both check lists and
    // fills the import's own, a row for every sheet row: qmv_tempspxf for one
    // product, qmv_tempspxf2 (with the product code in dw_name) for many.
    Db& db = session_.db();
    // One transaction: written row by row, a failure part way would leave the
    // operator's check list half filled and only some of the sheet's products
    // marked as products, while the window says nothing was read.
    Transaction tx(db);
    clearTempSpxf(session_);
    const bool one = mode_ == Mode::OneProduct;
    const std::vector<StagedRow>& rows = staging_.rows();
    const ProgressEnd ends(progress);
    if (progress)
        progress->begin(ExcelStaging::kReadingText, int(rows.size()));
    const int step = progressStep(int(rows.size()));
    QSet<QString> products;
    for (int i = 0; i < int(rows.size()); ++i) {
        const StagedRow& row = rows[size_t(i)];
        reportProgress(progress, i, step);
        Params p { row.values.value(QStringLiteral("component")),
            cellNumber(row.values.value(QStringLiteral("qty")).toString()).value_or(0), row.mark,
            row.values.value(QStringLiteral("warehouse")), row.text, session_.login.a_name,
            row.values.value(QStringLiteral("note")), row.values.value(QStringLiteral("warehouseName")) };
        if (!one)
            p.push_back(row.values.value(QStringLiteral("product")));
        db.exec(QStringLiteral("insert into %1 (g_sn,ts_sl,ts_dzl,ghs_sn,ts_note,a_name,t_ph,t_ddh%2) "
                               "values (?,?,?,?,?,?,?,?%3)")
                    .arg(one ? QStringLiteral("qmv_tempspxf") : QStringLiteral("qmv_tempspxf2"),
                        one ? QString() : QStringLiteral(",dw_name"), one ? QString() : QStringLiteral(",?")),
            p);
        // Every goods item the sheet names as a product becomes one as soon
        // as the sheet is read, whatever its rows' marks and whether or not
        // the import follows.
        const QString product = row.values.value(QStringLiteral("product")).toString();
        if (!one && !products.contains(product)) {
            products.insert(product);
            db.exec(QStringLiteral("update qmv_goods set g_tssp=1 where g_sn=?"), { product });
        }
    }
    tx.commit();
}

void BomImport::check(const SheetTable& t, StagedRow& row)
{
    // Every check runs; each one that fails refuses the row with its own
    // message, a later one replacing an earlier one's.
    Db& db = session_.db();
    const int r = row.sheetRow;
    const QString product = mode_ == Mode::OneProduct ? product_ : t.cell(r, 0).trimmed();
    const QString component = t.cell(r, col(0, 2)).trimmed();
    const QString qtyText = t.cell(r, col(2, 4)).trimmed();
    const QString warehouseName = t.cell(r, col(3, 5)).trimmed();
    auto goodsName = [&db](const QString& code) {
        return db.value(QStringLiteral("select g_name from qmv_goods where g_sn=? order by id limit 1"), { code });
    };
    auto goodsExists = [&db](const QString& code) {
        return !db.value(QStringLiteral("select id from qmv_goods where g_sn=? limit 1"), { code }).isEmpty();
    };
    row.values[QStringLiteral("product")] = product;
    row.values[QStringLiteral("productName")] = goodsName(product);
    row.values[QStringLiteral("component")] = component;
    row.values[QStringLiteral("componentName")] = goodsName(component);
    // The check list shows the quantity as read, "0" when it is empty or no number.
    row.values[QStringLiteral("qty")] = qtyText.isEmpty() || !cellNumber(qtyText) ? QStringLiteral("0") : qtyText;
    row.values[QStringLiteral("warehouseName")] = warehouseName;
    row.values[QStringLiteral("note")] = t.cell(r, col(4, 6)).trimmed();

    // The product code of the many-product sheet is not checked: its rows
    // are imported under the code the sheet gives.
    // The goods row a component code names, by its id: the import writes
    // the row only while that goods item is still there.
    row.values[QStringLiteral("componentId")]
        = db.value(QStringLiteral("select id from qmv_goods where g_sn=? order by id limit 1"), { component });
    if (!goodsExists(component))
        row.refuse(QStringLiteral("配料编号不正确"));
    else if (mode_ == Mode::OneProduct
        && !db.value(QStringLiteral("select pl_gsn from qmv_plxx where g_sn=? and pl_gsn=? limit 1"),
                  { product, component })
                .isEmpty())
        row.refuse(QStringLiteral("配料信息已存在"));

    // The first occurrence of a component (of one product) passes. Codes are
    // compared as the check list compares them, without the case of their
    // letters: "c1" repeats "C1", the goods code both rows name. The pairs
    // of the rows checked before are kept in a set: looked for among all
    // earlier rows, each row cost as much as the rows before it, and a sheet
    // of 20,000 rows took minutes.
    if (staging_.rows().empty())
        staged_.clear();
    if (!staged_.insert(asciiLower(product) + QChar(0x1f) + asciiLower(component)).second)
        row.refuse(QStringLiteral("配料信息不能重复"));

    const QString warehouse
        = db.value(QStringLiteral("select ck_sn from qmv_ckxx where ck_name=? order by id limit 1"), { warehouseName });
    row.values[QStringLiteral("warehouse")] = warehouse;
    if (warehouse.isEmpty())
        row.refuse(QStringLiteral("配料仓库不存在"));

    // An empty quantity, or one that is no number, counts as 0. A quantity
    // too large for its column is refused naming its cell (it was refused
    // as if it were 0), and one the column's 8 decimals would store as 0 is
    // refused as 0 is (it was stored as a component of no quantity).
    const double qty = cellNumber(qtyText).value_or(0);
    if (cellNumberFault(qtyText) == kCellOutOfRange && qtyText.toDouble() > 0)
        row.refuse(ExcelStaging::cellPlace(t, r, col(2, 4)) + kCellOutOfRange);
    else if (qty <= 0 || numeric8(qty) == 0)
        row.refuse(QStringLiteral("数量不能为零或负数"));
    else
        row.values[QStringLiteral("value")] = qty; // as read
}

std::optional<ExcelStaging::Summary> BomImport::import(Progress* progress)
{
    return staging_.import(session_.db(), prompt_, false, progress);
}

QString BomImport::write(StagedRow& row)
{
    Db& db = session_.db();
    const QString product = row.values.value(QStringLiteral("product")).toString();
    const QString component = row.values.value(QStringLiteral("component")).toString();
    // The tests the row passed when the sheet was read, made again as it is
    // written: another PC may have deleted the product, the component's
    // goods or the warehouse, or added the component to the product's bill,
    // since. Written anyway, the bill would count a component twice or hold
    // one of no product, goods or warehouse.
    if (mode_ == Mode::OneProduct && !BomList::productStillShown(session_, productShown_, nullptr))
        return bom_texts::productGone;
    if (db.value(QStringLiteral("select id from qmv_goods where g_sn=? order by id limit 1"), { component })
        != row.values.value(QStringLiteral("componentId")).toString())
        return QStringLiteral("配料编号不正确");
    if (mode_ == Mode::OneProduct
        && !db.value(QStringLiteral("select id from qmv_plxx where g_sn=? and pl_gsn=? limit 1"), { product, component })
                .isEmpty())
        return QStringLiteral("配料信息已存在");
    if (db.value(QStringLiteral("select id from qmv_ckxx where ck_sn=? limit 1"),
              { row.values.value(QStringLiteral("warehouse")) })
            .isEmpty())
        return QStringLiteral("配料仓库不存在");
    db.exec(QStringLiteral("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values (?,?,?,?,?,'1')"),
        { product, row.values.value(QStringLiteral("component")), row.values.value(QStringLiteral("value")),
            row.values.value(QStringLiteral("warehouse")), row.values.value(QStringLiteral("note")) });
    return {};
}

} // namespace kav
