#include "masterdata/imports/import_goods_values.h"

#include "core/db/db.h"
#include "core/db/stored_number.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "masterdata/imports/import_common.h"

namespace kav {

namespace {

// Goods columns an auxiliary unit takes times its factor.
const char* const kUnitPrices[]
    = { "g_jj", "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_scjj", "g_cbj", "g_pjjj" };

void setOutcome(StagedRow& row, int mark, const QString& text)
{
    row.mark = mark;
    row.text = text;
}

} // namespace

GoodsValueImport::GoodsValueImport(Session& session, Prompt& prompt, Kind kind)
    : session_(session)
    , prompt_(prompt)
    , kind_(kind)
    , staging_(hooks())
    , priceColumn_(QStringLiteral("g_sj"))
{ }

bool GoodsValueImport::setPriceColumn(const QString& column)
{
    // The column is composed into the update: only a kind on offer is taken.
    for (const ComboItem& k : priceKinds())
        if (k.code == column) {
            priceColumn_ = column;
            return true;
        }
    return false;
}

QString GoodsValueImport::templateName() const
{
    switch (kind_) {
    case Kind::Price:
        return QStringLiteral("商品单价模板");
    case Kind::Shelf:
        return QStringLiteral("商品库位信息模板");
    case Kind::Unit:
        break;
    }
    return QStringLiteral("商品辅助单位模板");
}

QString GoodsValueImport::existingGoodsNote() const
{
    switch (kind_) {
    case Kind::Price:
        return QStringLiteral("必须是已经存在的商品才可以导入单价信息。");
    case Kind::Shelf:
        return QStringLiteral("必须是已经存在的商品才可以导入库位信息。");
    case Kind::Unit:
        break;
    }
    return QStringLiteral("必须是已经存在的商品才可以导入辅助单位。");
}

ComboList GoodsValueImport::priceKinds() const
{
    ComboList out { { QStringLiteral("预设售价"), QStringLiteral("g_sj") },
        { QStringLiteral("预设进价"), QStringLiteral("g_jj") } };
    if (session_.settings.cs_cs013()) {
        const char* levels[] = { "一", "二", "三", "四", "五" };
        for (int i = 0; i < 5; ++i)
            out.push_back(
                { QString::fromUtf8(levels[i]) + QStringLiteral("级批发价"), QStringLiteral("g_sj%1").arg(i + 1) });
    }
    if (session_.settings.cs_lsj())
        out.push_back({ QStringLiteral("零售价"), QStringLiteral("g_lsj") });
    return out;
}

ExcelStaging::Hooks GoodsValueImport::hooks()
{
    ExcelStaging::Hooks h;
    h.check = [this](const SheetTable& t, StagedRow& row) { check(t, row); };
    h.write = [this](const SheetTable& t, StagedRow& row) { return write(t, row); };
    // The check list is emptied once the rows are written.
    h.after = [this] { clearTempSpxf(session_); };
    return h;
}

bool GoodsValueImport::read(const QString& path, Progress* progress)
{
    if (!staging_.read(session_.dm(), path, prompt_, progress))
        return false;
    // A run empties the operator's check lists and fills its own, a row for
    // every sheet row; the auxiliary units add the unit names the sheet uses.
    // One transaction: written row by row, a failure part way would leave
    // the operator's check list half filled and the unit names of its first
    // rows added to the unit list, for a sheet that was never read in full.
    Transaction tx(session_.db());
    clearTempSpxf(session_);
    for (const StagedRow& row : staging_.rows())
        writeCheckRow(row);
    tx.commit();
    return true;
}

void GoodsValueImport::writeCheckRow(const StagedRow& row)
{
    Db& db = session_.db();
    const QString mark = QString::number(row.mark);
    // A price or factor that is empty or no number is left out of its
    // numeric column (null): written as the sheet has it, the insert of the
    // check row would fail and take the whole reading with it. The row's
    // message says why.
    const auto number = [&row](const char* key) {
        const QString text = row.values.value(QString::fromUtf8(key)).toString();
        const std::optional<double> v = text.isEmpty() ? std::nullopt : cellNumber(text);
        return v ? QVariant(*v) : QVariant();
    };
    switch (kind_) {
    case Kind::Price:
        db.exec(QStringLiteral("insert into qmv_tempspxf (a_name,ghs_sn,g_sn,ts_dj,ts_note,t_zp) values (?,?,?,?,?,?)"),
            { session_.login.a_name, mark, row.values.value(QStringLiteral("g_sn")), number("price"),
                row.values.value(QStringLiteral("sheetName")), row.text });
        return;
    case Kind::Shelf:
        db.exec(QStringLiteral("insert into qmv_tempspxf (a_name,ghs_sn,g_sn,ts_note,t_zp) values (?,?,?,?,?)"),
            { session_.login.a_name, mark, row.values.value(QStringLiteral("g_sn")),
                row.values.value(QStringLiteral("shelf")), row.text });
        return;
    case Kind::Unit:
        break;
    }
    const QString unit = row.values.value(QStringLiteral("unit")).toString();
    db.exec(QStringLiteral("insert into qmv_tempspxf2 (g_sn,ts_sl,ts_note,ghs_sn,dw_name,g_sptm,a_name) "
                           "values (?,?,?,?,?,?,?)"),
        { row.values.value(QStringLiteral("g_sn")), number("factor"), row.text, mark, unit,
            row.values.value(QStringLiteral("barcode")), session_.login.a_name });
    // The unit name as the sheet has it, as the goods' unit row keeps it.
    addMissingDictionaryName(session_, ImportDictionary::Unit, unit);
}

std::optional<ExcelStaging::Summary> GoodsValueImport::import(Progress* progress)
{
    // The price and shelf imports write as they walk the sheet: a sheet
    // without rows is a walk of none, and its summary says so.
    if (kind_ != Kind::Unit && staging_.rows().empty()) {
        const ExcelStaging::Summary none;
        prompt_.info(ExcelStaging::summaryText(none, false));
        return none;
    }
    return staging_.import(session_.db(), prompt_, false, progress);
}

std::optional<ExcelStaging::Summary> GoodsValueImport::readAndImport(const QString& path, Progress* progress)
{
    if (!read(path))
        return std::nullopt;
    return import(progress);
}

void GoodsValueImport::check(const SheetTable& t, StagedRow& row)
{
    const int r = row.sheetRow;
    const QString code = t.cell(r, 0).trimmed();
    const QString goodsName = session_.db().value(
        QStringLiteral("select g_name from qmv_goods where g_sn=? order by id limit 1"), { code });
    const bool exists
        = !session_.db().value(QStringLiteral("select id from qmv_goods where g_sn=? limit 1"), { code }).isEmpty();
    row.values[QStringLiteral("g_sn")] = code;
    row.values[QStringLiteral("g_name")] = goodsName;
    switch (kind_) {
    case Kind::Price: {
        const QString price = t.cell(r, 2).trimmed();
        row.values[QStringLiteral("price")] = price;
        row.values[QStringLiteral("sheetName")] = t.cell(r, 1).trimmed();
        if (!exists)
            row.refuse(QStringLiteral("商品不存在"));
        else if (price.isEmpty())
            row.refuse(QStringLiteral("单价不能为空"));
        // A price too large for its column names its cell: it was refused
        // as if it were no number.
        else if (cellNumberFault(price) == kCellOutOfRange)
            row.refuse(ExcelStaging::cellPlace(t, r, 2) + kCellOutOfRange);
        else if (const auto v = cellNumber(price); !v)
            row.refuse(QStringLiteral("单价必须为数字"));
        else if (*v < 0)
            row.refuse(QStringLiteral("单价不能为负数"));
        else
            row.values[QStringLiteral("value")] = *v;
        break;
    }
    case Kind::Shelf: {
        const QString shelf = t.cell(r, 2).trimmed();
        row.values[QStringLiteral("shelf")] = shelf;
        if (!exists)
            row.refuse(QStringLiteral("商品不存在"));
        else if (shelf.isEmpty())
            row.refuse(QStringLiteral("库位不能为空"));
        break;
    }
    case Kind::Unit:
        checkUnit(t, row, exists, goodsName);
        break;
    }
}

void GoodsValueImport::checkUnit(const SheetTable& t, StagedRow& row, bool exists, const QString& goodsName)
{
    // Every check runs; the last one that fails gives the row its mark and
    // message.
    const int r = row.sheetRow;
    const QString code = t.cell(r, 0).trimmed();
    const QString unit = t.cell(r, 2).trimmed();
    const QString factorText = t.cell(r, 3).trimmed();
    const QString barcode = t.cell(r, 4).trimmed();
    row.values[QStringLiteral("unit")] = unit;
    row.values[QStringLiteral("factor")] = factorText;
    row.values[QStringLiteral("barcode")] = barcode;
    row.values[QStringLiteral("sheetName")] = t.cell(r, 1).trimmed();
    Db& db = session_.db();
    if (!exists)
        setOutcome(row, StagedRow::Refused, QStringLiteral("商品不存在"));
    if (goodsName != t.cell(r, 1).trimmed())
        setOutcome(row, StagedRow::Remark, QStringLiteral("商品名称和编号不一致"));
    if (factorText.isEmpty() || factorText == QLatin1String("0") || factorText == QLatin1String("1"))
        setOutcome(row, StagedRow::Refused, QStringLiteral("转换系数不能为0或1"));
    if (!factorText.isEmpty()) {
        // A factor that is not a number, or one too large for its column or
        // for the unit prices it multiplies, cannot be written; it is
        // refused naming its cell.
        const auto factor = cellNumber(factorText);
        if (!factor)
            setOutcome(row, StagedRow::Refused, ExcelStaging::cellPlace(t, r, 3) + cellNumberFault(factorText));
        else if (*factor <= 0)
            setOutcome(row, StagedRow::Refused, QStringLiteral("转换系数不能为零或负数"));
        else if (!unitPricesFit(code, *factor))
            setOutcome(row, StagedRow::Refused, ExcelStaging::cellPlace(t, r, 3) + kCellOutOfRange);
        else
            row.values[QStringLiteral("value")] = *factor;
    }
    if (!barcode.isEmpty()
        && !db.value(QStringLiteral("select id from qmv_goods where g_sptm=? union all select id from qmv_goodsdw "
                                    "where g_sptm=? union all select id from qmv_goodstm where g_sptm=? limit 1"),
                  { barcode, barcode, barcode })
                .isEmpty())
        setOutcome(row, StagedRow::Refused, QStringLiteral("商品条码已存在"));
    if (!db.value(QStringLiteral("select id from qmv_goods where g_sn=? and dw_name=? limit 1"), { code, unit })
             .isEmpty())
        setOutcome(row, StagedRow::Refused, QStringLiteral("单位不能重复"));
}

bool GoodsValueImport::unitPricesFit(const QString& code, double factor)
{
    // Each price of the unit is the goods' price times the factor.
    QStringList prices;
    for (const char* c : kUnitPrices)
        prices << QString::fromUtf8(c);
    const Rows g = session_.db().rows(
        QStringLiteral("select %1 from qmv_goods where g_sn=? order by id limit 1").arg(prices.join(',')), { code });
    for (int c = 0; c < g.columnCount() && !g.empty(); ++c)
        if (!fitsColumn(g.number(0, g.columns().at(c)) * factor))
            return false;
    return true;
}

QString GoodsValueImport::write(const SheetTable&, StagedRow& row)
{
    Db& db = session_.db();
    const QString code = row.values.value(QStringLiteral("g_sn")).toString();
    // The checks of the staging are made again as the row is written:
    // another PC may have deleted the goods since (its value would be
    // counted as imported while nothing took it), or used the barcode.
    if (db.value(QStringLiteral("select id from qmv_goods where g_sn=? limit 1"), { code }).isEmpty())
        return QStringLiteral("商品不存在");
    switch (kind_) {
    case Kind::Price:
        db.exec(QStringLiteral("update qmv_goods set %1=? where g_sn=?").arg(priceColumn_),
            { row.values.value(QStringLiteral("value")).toDouble(), code }); // as the sheet has it
        return {};
    case Kind::Shelf:
        db.exec(QStringLiteral("update qmv_goods set hj_name=? where g_sn=?"),
            { row.values.value(QStringLiteral("shelf")), code });
        return {};
    case Kind::Unit:
        break;
    }
    // A name that does not match the code is only written once corrected.
    if (row.mark != StagedRow::Ok)
        return row.text;
    const QString unit = row.values.value(QStringLiteral("unit")).toString();
    const double factor = row.values.value(QStringLiteral("value")).toDouble();
    // The name and the unit the row was checked against, looked at again:
    // another PC may have renamed the goods since the sheet was read (the
    // check list showed the name matching the sheet's) or made the unit its
    // base unit. Written anyway, the unit would go to goods the sheet does
    // not name, or repeat the goods' own unit.
    if (db.value(QStringLiteral("select g_name from qmv_goods where g_sn=? order by id limit 1"), { code })
        != row.values.value(QStringLiteral("sheetName")).toString())
        return QStringLiteral("商品名称和编号不一致");
    if (!db.value(QStringLiteral("select id from qmv_goods where g_sn=? and dw_name=? limit 1"), { code, unit }).isEmpty())
        return QStringLiteral("单位不能重复");
    if (const QString barcode = row.values.value(QStringLiteral("barcode")).toString(); !barcode.isEmpty()
        && !db.value(QStringLiteral("select id from qmv_goods where g_sptm=? union all select id from qmv_goodsdw "
                                    "where g_sptm=? and not (g_sn=? and dw_name=?) union all select id from "
                                    "qmv_goodstm where g_sptm=? limit 1"),
                  { barcode, barcode, code, unit, barcode })
                .isEmpty())
        return QStringLiteral("商品条码已存在");
    db.exec(QStringLiteral("delete from qmv_goodsdw where g_sn=? and dw_name=?"), { code, unit });
    QString cols = QStringLiteral("g_sn,dw_name,g_sptm,g_zhxs");
    QString picks = QStringLiteral("g_sn,?,?,?");
    Params params { unit, row.values.value(QStringLiteral("barcode")), factor };
    for (const char* c : kUnitPrices) {
        cols += QLatin1Char(',') + QString::fromUtf8(c);
        picks += QStringLiteral(",numeric8(%1*?)").arg(QString::fromUtf8(c));
        params.push_back(factor);
    }
    params.push_back(code);
    db.exec(QStringLiteral("insert into qmv_goodsdw (%1) select %2 from qmv_goods where g_sn=? order by id limit 1")
                .arg(cols, picks),
        params);
    setSpFzdw(session_, code);
    return {};
}

} // namespace kav
