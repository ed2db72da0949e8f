#pragma once

#include "core/db/db.h"
#include "posting/kinds/approval_types.h"
#include "posting/kinds/unapprove_kind.h"

#include <QHash>
#include <QString>

#include <functional>

namespace kav {

class Session;
class Prompt;
struct PostingKind;

namespace unapproval {

// Right, blocking check, approved header, approver rule, hook, questions; then
// in one transaction: the header still approved, log, pending duplicates,
// reversal. Refusals and No write nothing.
UnapproveResult run(
    Session& session, Prompt& prompt, const Kind& kind, const QString& djh, const UnapproveOptions& options);

// The texts shared by the kinds.
QString confirmText(const QString& djh);
Step shortage(Session& session, Prompt& prompt, const QString& message);

// Replays the stock card of ledger row `id` without the rows of its document
// (before they are deleted).
void replayWithout(Session& session, qint64 id);
// kc_sl and kc_zsl of the stock row change by `d` (no row is created).
void moveStock(Db& db, const QString& goods, const QString& warehouse, double d);
// g_kc changes by `d`.
void moveGoods(Db& db, const QString& goods, double d);

// Building blocks of the kinds' un-approval rules: each kind file puts its
// rules (PostingKind::unapprove) together from these.

// A trading document: tables and columns of the kind, the right module of
// purchases or sales, the date change's keeping of the approval, the shared
// confirmation and the reversal of everything its approval posted (by the
// kind's trading rules, posting/kinds/trade_kinds.h; the goods exchange replaces it
// with reverseExchange).
Kind tradeRules(const PostingKind& kind, bool sales);
// Refused while rows of a stock-in document (receipts) or of a stock-out
// document (bills) were made against the number.
Check blockedByStockIn();
Check blockedByStockOut();
// The stock question of kind `code` in the document's warehouse.
Check stockQuestion(const QString& code);
// A goods exchange: its ledger rows in their own warehouses, its sales rows,
// customer and cash rows.
void reverseExchange(Session& session, const Doc& doc, bool keepApproved);

// A stock document: tables and columns of the kind, its un-approve right
// (module, position) and its name in the refusal without the right and in the
// log ("取消审核<name>%1").
Kind stockRules(const PostingKind& kind, const QString& module, int pos, const QString& document);
// The stock question of kind `code` in the warehouse of a header column.
Check stockQuestionAt(const QString& code, const QString& warehouseCol);
// The batch question of an overflow report (getPcbzMsg).
Check batchQuestion(const QString& code);
// A stocktake can be taken back only while no ledger row of a counted goods
// was added in its warehouse after the stocktake's own rows.
Step laterBusiness(Session& session, Prompt& prompt, const Doc& doc);
// A requisition stays approved while approved returns count against it.
Step approvedReturnsBlock(Session& session, Prompt& prompt, const Doc& doc);

// One ledger row's figures.
struct Row {
    qint64 id;
    QString goods, warehouse, serials, date;
    double qty, price;
};
// What happens to one ledger row of the document.
using RowBack = std::function<void(Session&, const Doc&, const Row&)>;
void transferRow(Session& session, const Doc& doc, const Row& row);
void lossOverflowRow(Session& session, const Doc& doc, const Row& row);
void splitRow(Session& session, const Doc& doc, const Row& row);
void bundleRow(Session& session, const Doc& doc, const Row& row);
void loanRow(Session& session, const Doc& doc, const Row& row);
// Every ledger row goes back by `back`, then the header (column prefix
// `prefix`) is pending again, the ledger rows are deleted and, with
// `costEntry`, the cost difference the approval booked.
Reversal perRow(const QString& prefix, RowBack back, bool costEntry);
// The reversals of kinds whose closing steps differ (prefix: the header's column prefix).
Reversal stocktakeReversal(const QString& prefix);
Reversal productionReceiptReversal(const QString& prefix);
Reversal productionReturnReversal(const QString& prefix);
Reversal requisitionReversal(const QString& prefix);
Reversal departmentReturnReversal(const QString& prefix);
// A customer-loan settlement is deleted, not returned to pending. Each of its
// rows gives the loan line back the quantity it settled, in the line column
// `settledCols` names for the row's way of settling (gl_fdmc); a row settled
// in another way gives nothing back.
Reversal loanSettlementReversal(const QHash<QString, QString>& settledCols);

} // namespace unapproval
} // namespace kav
