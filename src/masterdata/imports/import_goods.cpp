#include "masterdata/imports/import_goods.h"

#include "core/codes.h"
#include "core/db/stored_number.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_fields.h"
#include "masterdata/goods/spxxgl_add.h"
#include "masterdata/imports/import_common.h"

#include <QDate>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace kav {

namespace {

const QString kFailed = QStringLiteral("导入失败,");

// Fields whose cells must hold numbers (an empty cell counts as 0).
const char* const kNumberFields[]
    = { "g_jj", "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_zdkc", "g_kc" };

// Whether the whole-number column of the minimum stock holds the number its
// nearest whole number.
bool fitsWholeColumn(double v)
{
    return std::round(v) >= double(std::numeric_limits<qint32>::min())
        && std::round(v) <= double(std::numeric_limits<qint32>::max());
}

QString quoteSafe(QString text)
{
    return text.replace(QLatin1Char('\''), QStringLiteral("‘"));
}

QString nextCode(const QString& first, int offset)
{
    return QString::number(first.toLongLong() + offset);
}

} // namespace

const QString GoodsImport::kTemplate = QStringLiteral("商品信息模板");

GoodsImport::GoodsImport(Session& session, Prompt& prompt)
    : MappedImport(session, prompt, QStringLiteral("qmv_goods"))
{ }

// A row is staged when its name cell, as read, is not empty; one whose name
// holds blanks only is staged but passed over by the import, uncounted.
bool GoodsImport::takeRow(const SheetTable& t, int row)
{
    return !cell(t, row, QStringLiteral("g_name")).isEmpty();
}

bool GoodsImport::passOverRow(const SheetTable& t, const StagedRow& row)
{
    return cell(t, row.sheetRow, QStringLiteral("g_name")).trimmed().isEmpty();
}

Rows GoodsImport::categories()
{
    return GoodsClassTree(session_, prompt_).load();
}

std::optional<int> GoodsImport::firstBottomCategory()
{
    const Rows r = categories();
    // Tree order: depth first by gc_key among siblings.
    std::function<std::optional<int>(int)> walk = [&](int parent) -> std::optional<int> {
        for (int i = 0; i < r.size(); ++i) {
            if (r.integer(i, QStringLiteral("gc_pid")) != parent)
                continue;
            const int key = int(r.integer(i, QStringLiteral("gc_key")));
            bool hasChild = false;
            for (int j = 0; j < r.size() && !hasChild; ++j)
                hasChild = r.integer(j, QStringLiteral("gc_pid")) == key;
            if (!hasChild && parent != 0)
                return key;
            if (hasChild)
                if (auto k = walk(key))
                    return k;
        }
        return std::nullopt;
    };
    return walk(0);
}

GoodsImport::Pick GoodsImport::clickCategory(int key)
{
    GoodsClassTree tree(session_, prompt_);
    const auto n = tree.node(key);
    if (!n)
        return Pick::Unknown;
    if (n->sn.isEmpty()) {
        chosen_ = true;
        fromSheet_ = true;
        categoryName_ = n->name;
        categorySn_.clear();
        categoryCid_ = n->cid;
        return Pick::FromSheet;
    }
    if (!session_.db().value(QStringLiteral("select id from qmv_goodsclass where gc_pid=? limit 1"), { key }).isEmpty())
        return Pick::HasChildren;
    chosen_ = true;
    fromSheet_ = false;
    categoryName_ = n->name;
    categorySn_ = n->sn;
    categoryCid_ = n->cid;
    return Pick::Chosen;
}

ComboList GoodsImport::warehouses()
{
    ComboList list = operatorWarehouses(session_);
    if (warehouse.isEmpty() && !list.empty())
        warehouse = list.front().code;
    return list;
}

void GoodsImport::beforeStage()
{
    // The codes shown are proposed from the chosen category's node number,
    // the root's too; with categories from the sheet each row is then
    // written under its own category's next code.
    proposedFirst_.clear();
    if (autoNumber && chosen_)
        proposedFirst_ = getNewSpSn(session_, QString::number(categoryCid_));
}

void GoodsImport::stageRow(const SheetTable& t, StagedRow& row)
{
    // The code a row is shown under: the proposed automatic code, raised by
    // one for every sheet row, or the sheet's own code.
    QString code;
    if (!proposedFirst_.isEmpty())
        code = nextCode(proposedFirst_, row.sheetRow);
    else if (!autoNumber)
        code = cell(t, row.sheetRow, QStringLiteral("g_sn"));
    if (code.isEmpty())
        code = QStringLiteral("------");
    const QString name = cell(t, row.sheetRow, QStringLiteral("g_name")).left(64);
    row.values[QStringLiteral("row")] = QLatin1Char('[') + quoteSafe(code) + QLatin1Char(']') + quoteSafe(name);
}

void GoodsImport::beforeImport()
{
    runImported_ = 0;
    runFirst_.clear();
    if (autoNumber && !fromSheet_ && chosen_)
        runFirst_ = getNewSpSn(session_, QString::number(categoryCid_));
}

QString GoodsImport::writeRow(const SheetTable& t, StagedRow& row)
{
    Db& db = session_.db();
    const int r = row.sheetRow;
    auto trimmed = [&](const char* field) { return cell(t, r, QString::fromUtf8(field)).trimmed(); };

    // A row without a unit is refused.
    if (trimmed("dw_name").isEmpty())
        return kFailed + QStringLiteral("单位不能为空!");

    // The category: the one chosen in the window, or the one the row names.
    QString classSn = categorySn_;
    int classCid = categoryCid_;
    if (fromSheet_) {
        const QString className = trimmed("gc_name");
        if (className.isEmpty())
            return kFailed + QStringLiteral("商品类别不能为空!");
        // Any category of that name, the root "所有类别" included.
        const Rows c = db.rows(
            QStringLiteral("select gc_sn,gc_cid from qmv_goodsclass where gc_name=? order by gc_key limit 1"),
            { className });
        if (c.empty())
            return kFailed + QStringLiteral("商品类别不存在!");
        classSn = c.text(0, 0);
        classCid = int(c.integer(0, QStringLiteral("gc_cid")));
    } else if (db.value(QStringLiteral("select id from qmv_goodsclass where gc_sn=? and gc_cid=? limit 1"),
                     { classSn, classCid })
                   .isEmpty()) {
        // The category chosen in the window, deleted or moved by another PC
        // since: goods given its code would never be listed.
        return kFailed + QStringLiteral("商品类别不存在!");
    }

    // The code: the sheet's own, or the next free one of the category.
    QString code;
    if (!autoNumber) {
        code = trimmed("g_sn");
        if (code.isEmpty())
            code = getNewSpSn(session_, QString::number(classCid));
    } else if (!runFirst_.isEmpty()) {
        code = nextCode(runFirst_, runImported_);
    } else {
        code = getNewSpSn(session_, QString::number(classCid));
    }
    code = quoteSafe(code);
    // Checked with automatic codes too: goods codes must stay unique.
    if (!db.value(QStringLiteral("select id from qmv_goods where g_sn=? limit 1"), { code }).isEmpty())
        return kFailed + QStringLiteral("商品编号已经存在!");

    // With the window's boxes ticked, a barcode or a name that a goods
    // already has refuses the row.
    const QString barcode = trimmed("g_sptm");
    if (uniqueBarcodes && isMapped(QStringLiteral("g_sptm"))
        && !db.value(QStringLiteral("select id from qmv_goods where g_sptm=? limit 1"), { barcode }).isEmpty())
        return kFailed + QStringLiteral("商品条码已经存在!");
    // The name is stored as the sheet has it, with only the single quote
    // replaced, and compared as it will be stored (cut to 128): the whole
    // cell of a longer name would never match, and a second goods item of
    // the stored name would go in, the duplicate this check refuses.
    const QString name = quoteSafe(trimmed("g_name").left(128));
    if (uniqueNames && !db.value(QStringLiteral("select id from qmv_goods where g_name=? limit 1"), { name }).isEmpty())
        return kFailed + QStringLiteral("商品名称已经存在!");

    // Numbers are stored as the sheet has them, or the row is refused naming
    // the cell and why, before anything of it is written: a text is no
    // number, and a number its column cannot hold would be stored as
    // another (the whole-number minimum stock wrapped round to -2147483648
    // and the row said 导入成功).
    const auto refused = [&](const char* field, const QString& reason) {
        return kFailed + ExcelStaging::cellPlace(t, r, mapping().column(QString::fromUtf8(field))) + reason
            + QLatin1Char('!');
    };
    std::map<QString, double> numbers;
    for (const char* f : kNumberFields) {
        const QString text = trimmed(f);
        const auto v = cellNumber(text);
        if (!v)
            return refused(f, cellNumberFault(text));
        numbers[QString::fromUtf8(f)] = *v;
    }
    if (!fitsWholeColumn(numbers[QStringLiteral("g_zdkc")]))
        return refused("g_zdkc", kCellOutOfRange);
    // The opening stock is booked at the preset price: their product is an
    // amount its column must hold too.
    if (!fitsColumn(numbers[QStringLiteral("g_jj")] * numbers[QStringLiteral("g_kc")]))
        return refused("g_kc", kCellOutOfRange);

    GoodsFields g;
    g.code = code;
    g.name = name;
    g.barcode = barcode;
    g.unit = cell(t, r, QStringLiteral("dw_name")); // as read: only the check above trims it
    g.modelNo = trimmed("gg_name").left(64);
    g.colour = trimmed("color_name").left(64);
    g.shelf = cell(t, r, QStringLiteral("hj_name"));
    g.maker = trimmed("g_sccs");
    g.note = trimmed("g_bz");
    g.minStock = numbers[QStringLiteral("g_zdkc")];
    g.jj = numbers[QStringLiteral("g_jj")];
    g.sj = numbers[QStringLiteral("g_sj")];
    for (int i = 0; i < 5; ++i)
        g.levels[size_t(i)] = numbers[QStringLiteral("g_sj%1").arg(i + 1)];
    g.lsj = numbers[QStringLiteral("g_lsj")];
    g.openingQty = numbers[QStringLiteral("g_kc")];
    g.openingWarehouse = warehouse;
    // The short code comes from the trimmed name as the sheet has it.
    insertNewGoods(session_, g, classSn, classCid, GoodsTexts::AsRead, trimmed("g_name"));
    // Columns the sheet does not map stay empty (null), not 0 or ''; the
    // opening entry below copies them so.
    for (const char* f : { "g_zdkc", "g_sccs", "g_bz", "g_sptm", "gg_name", "color_name", "hj_name" })
        if (!isMapped(QString::fromUtf8(f)))
            db.exec(QStringLiteral("update qmv_goods set %1=null where g_sn=?").arg(QString::fromUtf8(f)), { code });

    addMissingDictionaryName(session_, ImportDictionary::Unit, g.unit);
    addMissingDictionaryName(session_, ImportDictionary::ModelNo, g.modelNo);
    addMissingDictionaryName(session_, ImportDictionary::Colour, g.colour);

    insertGoodsOpeningEntry(session_, code, warehouse);
    monthKcHook(session_, warehouse, QDate::currentDate().toString(QStringLiteral("yyyy-MM")));

    ++runImported_;
    return {};
}

} // namespace kav
