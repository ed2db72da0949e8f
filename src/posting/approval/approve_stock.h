#pragma once

#include "posting/kinds/approval_types.h"
#include "posting/kinds/stock_rules.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kav {

class Session;
class Prompt;

struct PostingKind;

namespace stockapproval {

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
// With options.shownId, only the header row the window showed is approved.
ApproveResult approveStockDocument(
    Session& session, Prompt& prompt, const QString& kind, const QString& djh, const ApproveOptions& options = {});

} // namespace kav
