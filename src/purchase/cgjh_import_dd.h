#pragma once

#include "core/combo_lists.h"
#include "core/lookups.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// "导入采购订单" (TF_Cgjh_ImportDD): a purchase receipt being entered takes over
// the open quantities of approved purchase orders, a whole order or chosen
// order lines. Each receipt line keeps its order line in gl_djh2 / id3, by
// which the receipt's approval counts what it received on the order.
//
// An order line never gives more than it still has open: its ordered
// quantity less what approved receipts received and what the unapproved
// receipts (drafts and pending ones, of any operator) already took from it.
class CgjhImportDD {
public:
    explicit CgjhImportDD(Session& session);

    struct Filter {
        QString from, to; // yyyy-MM-dd
        QString warehouse; // code; "-1" every warehouse
        QString key; // order number, supplier name, short code or code (lines: goods too)
        bool showDone = false; // "显示已完成单据"
    };
    ComboList warehouses() const;
    // 单据表: the approved orders.
    SqlQuery orderQuery(const Filter& f) const;
    // 明细表: the lines of approved orders.
    SqlQuery lineQuery(const Filter& f) const;

    // The receipt the lines go to.
    struct Target {
        QString djh; // the receipt's provisional number
        QString date; // its date (renumbering)
    };
    // What the receipt's header takes from the order.
    struct OrderHeader {
        QString orderNo, note, supplierCode, supplierName, warehouseName, handlerName, account;
        int jsfs = 0;
    };
    struct Result {
        bool done = false; // false: nothing to import from (the receipt is unchanged)
        QString djh; // the receipt's number afterwards
        int lines = 0; // lines written
        OrderHeader header;
        QStringList held; // order lines (number and goods) that had less open than asked for
    };
    // "确定" in 单据表: the receipt's lines are replaced by the order's open
    // lines (all lines with `original`, "导入单据的原始数量").
    Result importOrder(const Target& t, const QString& orderNo, bool original);
    // "确定" in 明细表: the chosen order lines are added to the receipt.
    Result importLines(const Target& t, const QList<qint64>& lineIds, bool original);

    // The quantity an order line can still give, leaving out receipt `except`.
    double openQuantity(qint64 lineId, const QString& except = {}) const;

    // The message about lines that gave less than asked for.
    static QString heldText(const QStringList& held);

private:
    OrderHeader orderHeader(const QString& orderNo) const;
    // Copies one order line with quantity q; `serials` also copies its serial lists.
    void copyLine(const QString& djh, qint64 lineId, double q, bool serials);
    // One line: what was asked for and what it gets; false when it gets nothing.
    bool take(const QString& djh, qint64 lineId, bool original, bool serials, QStringList& held);

    Session& s_;
};

} // namespace kav
