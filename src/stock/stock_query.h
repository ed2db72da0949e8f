#pragma once

#include "core/combo_lists.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The find dialog's conditions, applied to the one query that follows it.
struct StockFind {
    QString supplier; // picked supplier code; empty: no supplier condition
    bool supplierTyped = false; // the supplier box held text (then `supplier` filters, even when empty)
    QString op; // one of = >= <= <> > < ; empty: no quantity condition
    qint64 quantity = 0;
};

// The current-stock list: one warehouse (its code) or all ("-1" or empty).
struct CurrentStockFilter {
    QString warehouse;
    QString classCode; // category code prefix; empty for "所有类别"
    QString key;
    bool hideZero = false; // "不显示库存为零的商品"
    bool showDisabled = false; // "显示禁用商品"
    std::optional<StockFind> find;
};

// The serial and batch list of the third tab.
struct SerialFilter {
    // Code, or "-1" for all. Empty is no warehouse (an operator bound to
    // warehouses who has none to choose): no serial.
    QString warehouse = kExtraItemCode;
    QString classCode;
    QString key;
    bool gone = false; // "显示数量为0的商品": the serials that have gone out
};

// The current stock window's queries and its two small editors.
class StockQuery {
public:
    StockQuery(Session& session, Prompt& prompt);

    ComboList warehouses() const; // first tab: "所有仓库" first
    ComboList asOfWarehouses() const; // second tab: single warehouses
    ComboList serialWarehouses() const; // third tab: "所有仓库" unless bound
    // The find dialog's box: "所有仓库" unless bound.
    ComboList findWarehouses() const { return serialWarehouses(); }

    // The goods with their stock in one warehouse or summed over all.
    SqlQuery currentStock(const CurrentStockFilter& f) const;
    // The stock of each goods item in one warehouse at the end of `date`
    // (yyyy-MM-dd): the running figures of its last ledger row up to 23:59 of
    // that day. Replaces the operator's scratch rows first.
    SqlQuery stockAsOf(const QString& warehouse, const QString& date, const QString& classCode, const QString& key);
    SqlQuery serials(const SerialFilter& f) const;

    // "删除库存为0 的数据": asks, then deletes the gone serials of every goods
    // item and warehouse, not only those the list shows. The number deleted,
    // or -1 when the operator declined.
    int deleteGoneSerials();

    // "修改当前库存均价": the average cost of the goods in one warehouse or in
    // all ("-1"): the stock rows' average, and the average and value of the
    // last ledger row of each warehouse; the stock rows' value kc_zcb stays.
    // False when refused.
    bool changeAverage(const QString& goods, const QString& warehouse, double average);

private:
    Session& session_;
    Prompt& prompt_;
};

inline const QString kNegativeAverageMessage = QStringLiteral("商品均价不能为负数！");
inline const QString kDeleteGoneSerialsQuestion
    = QStringLiteral("您的操作将删除数量等于零的信息，\r\n\r\n并且不可恢复。是否继续？");

} // namespace kav
