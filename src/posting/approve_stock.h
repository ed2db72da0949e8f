#pragma once

#include "posting/approval.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kav {

class Session;
class Prompt;

struct PostingKind;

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

// Party columns of the ledger rows: the header's department, or a fixed name.
Columns departmentParty();
Columns fixedParty(const QString& name);
// Price, quantity and amount of a line whose price is per base unit.
Columns plain(const QString& price, const QString& qty, const QString& amount, const QString& sysl);

} // namespace stockapproval

// The kind of a number whose approval approveStockDocument posts; nullptr for
// other numbers.
const PostingKind* stockDocKindOf(const QString& djh);

// Approves and posts one stock document, as the stock forms' approve command,
// approve-all and approve-on-save run it (the caller has run checkDjRq):
//  - NotFound without a header, and for a requisition also without a line;
//  - AlreadyApproved, without a message, when its header is approved;
//  - the stock question of transfers (sending warehouse), losses,
//    requisitions and production returns (getKcbzMsg), and the refusal of a
//    line whose goods or a header whose handler or warehouse is missing from
//    the master data, before anything is written;
//  - then in ONE transaction: status 0 -> 1 with approver and date by a
//    conditional update whose row count is checked, removal of pending
//    duplicates, the lines' links, the ledger rows, stock per warehouse (and
//    per goods, except transfers), the stock cards, serial numbers, the
//    goods-wide average of production documents, the log and, for losses,
//    overflows, stocktakes, requisitions and department returns, the cost
//    difference booked as expense or income in qmv_yyfy.
// A department return raises its requisition line's returned quantity ly_hhsl
// by the returned base-unit quantity.
// `kind` is the kind's code ("DB"); DbError for a kind that posts no stock here.
ApproveResult approveStockDocument(Session& session, Prompt& prompt, const QString& kind, const QString& djh);

} // namespace kav
