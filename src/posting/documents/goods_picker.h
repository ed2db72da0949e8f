#pragma once

#include "core/grid_query.h"
#include "core/lookups.h"
#include "posting/kinds/doc_kind.h"

#include <QStringList>

namespace kav {

class Prompt;
class Session;

// Where a picker's lines go: the draft of the entry tab, or a saved pending
// document (the "sh" context).
struct PickerTarget {
    bool pending = false;
    QString djh; // draft number or the pending document's number
    QString date; // draft date yyyy-MM-dd (renumbering)
    QString warehouse; // W: the lists' stock
    QString party; // S: the supplier or customer of the history lists
    // The document's whole discount that staged rows take (1 = none); kinds
    // without one leave it at 1.
    double discount = 1;
    qint64 docId = 0; // the pending document's header row as the list read it (0: by number)
};

// The headless goods picker of every document kind: goods lists in three
// shapes, the operator's staging rows (the kind's staging table), the add actions with
// their limits and per-action answers, in-place edits and the copy into the
// document's line table.
class GoodsPicker {
public:
    GoodsPicker(Session& session, const DocKind& kind);

    // The most rows one add action takes.
    static constexpr int kMaxBatch = 300;

    // The goods list: "1" every goods item with its total stock; "2" with the
    // stock row of W (only goods with one unless operators are bound to
    // warehouses); "3" goods bought from S. Both boxes: bought from S into W
    // and stocked there. `category` (gc_sn) limits it to one category.
    struct List {
        QString shape;
        SqlQuery query;
    };
    List listQuery(bool warehouseOnly, bool partyOnly, const PickerTarget& t, const QString& category = {}) const;
    // The search over a goods list: name, short code, code, barcode, model
    // number and (with `colour`) colour.
    // `asTyped`: the key trimmed only, not upper-cased.
    static FilterGroup search(const QString& key, bool colour = true, bool asTyped = false);

    // The operator's staged rows (newest first unless the kind lists them in
    // staging order) with names and the discounted price g_sj.
    SqlQuery stagingQuery() const;
    int stagedCount() const;
    void clearStaging();

    // Is the goods item staged already, or on the target document?
    // `single`: one goods item picked for the line editor; kinds that say so
    // count only this operator's lines of a draft then (every line of a
    // pending document).
    bool isDuplicate(const QString& goods, const PickerTarget& t, bool single = false) const;

    struct AddResult {
        int staged = 0;
        // One row chosen: the line editor stages it (mode "add"), after the duplicate question.
        QString editGoods;
    };
    // "加入所选商品": the selected goods codes in selection order.
    AddResult addSelection(Prompt& prompt, const QStringList& goods, double defaultQty, const PickerTarget& t);
    // A double click with immediate staging (cs_tmzdsc): stages the goods item at once.
    int addAtOnce(Prompt& prompt, const QString& goods, double defaultQty, const PickerTarget& t);

    // Edits of a staged cell: field "dj", "sl", "taxdj", "tax" or "dzl", as
    // the grids take them (DocumentService::setChange); the staged cost
    // follows the quantity. Refused (false) for kinds whose staged rows are
    // read-only.
    bool editStaged(qint64 id, const QString& field, const QString& value, Prompt* prompt = nullptr);
    bool deleteStaged(Prompt& prompt, qint64 id);
    bool deleteAllStaged(Prompt& prompt);

    // "确定": copies the staged rows into the target in one statement (a draft
    // first moves to a fresh number when another operator uses it), clears
    // the staging rows; returns the number the lines went to. A pending
    // document's amounts are recomputed. A pending document approved or
    // deleted meanwhile takes nothing: `prompt` is told and "" returned.
    QString confirm(const PickerTarget& t, Prompt* prompt = nullptr);

    // The kind's staging table as line columns (without unit, barcode and
    // base quantity in a staging table that has none).
    static DocLineColumns stagingColumns(const DocKind& kind);

private:
    // One goods item of a batch: duplicate answer, then the staging row.
    bool stageOne(Prompt& prompt, const QString& goods, double qty, const PickerTarget& t);
    void stageGoods(const QString& goods, double qty, const PickerTarget& t, const QString& serials = {});
    QString op() const;
    // The condition on the staged rows the list and the count show.
    QString stagedOnly() const;

    Session& s_;
    const DocKind& k_;
    // Goods short of stock: asks or refuses once per add action (stockAnswer_).
    bool stockLets(Prompt& prompt, const QString& goods, const PickerTarget& t);
    // The operator has a staged row of the goods.
    bool isStagedByOperator(const QString& goods) const;

    QString dupAnswer_; // "" not asked, "1" skip duplicates, "2" add them
    QString stockAnswer_; // "" not asked, "1" skip goods short of stock, "2" add them
};

// The list of the stock documents' pickers: goods with a stock row in
// `warehouse` at any quantity (0 or below too), enabled, not the pseudo
// goods, with the row's stock kc_sl and cost kc_cbj, in `order` (by goods
// code unless told); `category` (gc_sn) limits it to one category;
// `inStockOnly` to the goods with stock above 0.
SqlQuery stockedGoodsList(const QString& warehouse, const QString& category, bool inStockOnly = false,
    const QString& order = QStringLiteral("a.g_sn"));

// Texts of the picker.
namespace picker_texts {
inline const QString tooMany = QStringLiteral("批量添加不能超过300行！");
inline const QString needQty = QStringLiteral("默认添加数量必须大于0！");
inline const QString askDuplicate = QStringLiteral("该商品已添加，需要重复添加吗？");
inline const QString askDeleteAll = QStringLiteral("您确定要删除当前全部商品吗！");
} // namespace picker_texts

} // namespace kav
