#pragma once

#include "core/combo_lists.h"
#include "core/lookups.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kav {

class Session;
struct OrderTables;

// "导入采购订单" / "导入销售订单" (TF_Cgjh_ImportDD, TF_Spxs_ImportDD): the bill
// being entered (a purchase receipt, a sales bill) takes over the open
// quantities of approved orders, a whole order or chosen order lines. Each
// bill line keeps its order line in gl_djh2 / id3, by which the bill's
// approval counts what it took on the order.
//
// An order line never gives more than it still has open: its ordered
// quantity less what approved bills took and what the unapproved bills
// (drafts and pending ones, of any operator, this one included) already took
// from it; so the same line cannot be taken twice into one bill. With
// "导入单据的原始数量" a line gives its whole ordered quantity again, however
// much was received or is held (a delivery repeated in full). A void
// order gives nothing and its lines are not offered. The lines of one bill
// come from the orders of one party.
class OrderImport {
public:
    OrderImport(Session& session, const OrderTables& tables);

    struct Filter {
        QString from, to; // yyyy-MM-dd
        QString warehouse = QStringLiteral("-1"); // code; "-1" every warehouse, "" none
        QString key; // order number, party name, short code or code (lines: goods too)
        bool showDone = false; // "显示已完成单据"
    };
    ComboList warehouses() const;
    // 单据表: the approved orders.
    SqlQuery orderQuery(const Filter& f) const;
    // 明细表: the lines of approved orders that are not void.
    SqlQuery lineQuery(const Filter& f) const;
    // Lines of one order below the order list.
    SqlQuery orderLines(const QString& orderNo) const;

    // The bill the lines go to.
    struct Target {
        QString djh; // the bill's provisional number
        QString date; // its date (renumbering, costs)
    };
    // What the bill's header takes from the order.
    struct OrderHeader {
        QString orderNo, note, partyCode, partyName, warehouseName, handlerName, account;
        int jsfs = 0;
    };
    struct Result {
        bool done = false; // false: nothing to import from, or refused (the bill is unchanged)
        QString refusal; // set: the import was refused with this text
        QString djh; // the bill's number afterwards
        int lines = 0; // lines written
        OrderHeader header;
        QStringList held; // order lines (number and goods) that had less open than asked for
    };
    // "确定" in 单据表: the bill's lines are replaced by the order's open
    // lines (all lines with `original`, "导入单据的原始数量").
    Result importOrder(const Target& t, const QString& orderNo, bool original);
    // "确定" in 明细表: the chosen order lines are added to the bill.
    Result importLines(const Target& t, const QList<qint64>& lineIds, bool original);

    // The quantity an order line can still give, leaving out bill `except`.
    double openQuantity(qint64 lineId, const QString& except = {}) const;

    // The message about lines that gave less than asked for.
    QString heldText(const QStringList& held) const;

private:
    OrderHeader orderHeader(const QString& orderNo) const;
    // One line: what was asked for and what it gets; false when it gets nothing.
    bool take(const QString& djh, qint64 lineId, bool original, bool serials, QStringList& held);
    // The parties of the orders of `lineIds` and of the orders the bill's
    // lines already come from.
    QStringList partiesOf(const QString& djh, const QList<qint64>& lineIds) const;
    // What unapproved bills hold of order line `e`, leaving out bill ?.
    QString onBills() const;

    Session& s_;
    const OrderTables& o_;
};

} // namespace kav
