#pragma once

#include "posting/approval.h"

#include <QString>

#include <optional>

namespace kav {

class Session;
class Prompt;

// The stock documents posted on approval.
enum class StockDocKind {
    Transfer, // DB, qmv_kcdbd / qmv_dbsp, ledger "db" (an in row and an out row per line)
    Loss, // BS, qmv_bsd / qmv_bssp, "bs"
    Overflow, // BY, qmv_byd / qmv_bysp, "by"
    Stocktake, // PD, qmv_kcpd / qmv_kcpdsp, "pd" (lines counted off their book quantity only)
    Requisition, // LY, qmv_bmlyd / qmv_bmlysp, "ly"
    DepartmentReturn, // LT, qmv_bmlyd / qmv_bmlysp, "lt"
    ProductionReceipt, // SC, qmv_scrkd / qmv_scrksp, "sc"
    ProductionReturn, // ST, qmv_scrkd / qmv_scrksp, "st"
};

// The kind of a document number by its prefix; none for other prefixes.
std::optional<StockDocKind> stockDocKindOf(const QString& djh);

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
ApproveResult approveStockDocument(Session& session, Prompt& prompt, StockDocKind kind, const QString& djh);

} // namespace kav
