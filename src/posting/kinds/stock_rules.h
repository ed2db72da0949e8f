#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace kav {

class Session;

// How the approval of a stock document moves stock, the goods' totals and
// serial numbers, and which cost difference it books: the part of a kind's
// descriptor (PostingKind::stock) that approveStockDocument reads.
namespace stockapproval {

using Columns = QList<QPair<QString, QString>>;

enum class StockMove { Add, Subtract, SetCounted };
enum class GoodsMove { None, Add, Subtract, AddWithAverage };
enum class SerialMove { BySign, Out, In, Counted, AddNew };
enum class CostEntry { None, NonZeroSum, SignOfSum, HeaderTotal };

// One insert-select of ledger rows: the warehouse column of the header and
// the kind's own columns over the line b and header a (beside the columns
// every kind writes alike; a kind's own value replaces the common one).
struct LedgerInsert {
    QString warehouseCol;
    Columns columns;
};

struct Rules {
    QList<LedgerInsert> inserts; // empty: the kind is not posted by approveStockDocument
    bool lastHeader = false; // the newest header row of the number is the document
    bool needsLines = false; // nothing happens without a line
    QString shortageWarehouse; // header column of the warehouse the stock question checks; empty for none
    QString lineMarks; // set clause written on the lines before the ledger insert
    // Inside the approval's transaction, after lineMarks and before the
    // ledger insert (number, the header's warehouse); may be unset.
    std::function<void(Session&, const QString& djh, const QString& warehouse)> beforeInsert;
    QString lineCondition; // lines that get a ledger row; empty: all
    StockMove stock = StockMove::Add;
    GoodsMove goods = GoodsMove::None;
    SerialMove serials = SerialMove::BySign;
    bool returnsToRequisition = false; // raises the requisition line's returned quantity
    bool lateHooks = false; // the month hooks run after the log (else right after the insert)
    QString logText; // %1 number, %2 count
    bool halfCount = false; // the log counts lines, two ledger rows each
    CostEntry cost = CostEntry::None;
    QString costNote; // followed by the number and costSuffix
    QString costSuffix;
    bool costDepartment = false; // the entry names the header's department
    bool costIsExpense = false; // an expense whatever its sign (else income, or by the sign of the sum)
};

} // namespace stockapproval

} // namespace kav
