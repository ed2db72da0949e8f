#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "posting/kinds/approval_types.h"
#include "posting/kinds/doc_kind.h"
#include "posting/kinds/doc_state.h"
#include "posting/print/print_head.h"
#include "report/report_variables.h"

#include <QString>

#include <functional>
#include <optional>

namespace kav {

class Prompt;
class Session;

// What an order kind (purchase order, sales order) adds to its DocKind: the
// documents that draw from it (receipts, sales bills), its void flag, the
// line columns that count what those documents took, and its texts. An order
// moves no stock and no money; its approval only changes its status and
// prepares its lines for the counting, which the drawing documents' approval
// does (their lines keep the order line in gl_djh2 / id3).
struct OrderTables {
    const DocKind* order = nullptr;
    const DocKind* bill = nullptr; // the documents that draw from the order
    // Header columns.
    QString voidCol; // j_qk, ls_qk
    QString settlementCol; // j_jsfs
    QString accountCol; // j_kmmc
    QString dueCol, paidCol; // j_yfje, j_sfje
    // Line columns: the quantity taken by approved bills and the line's done flag.
    QString doneCol; // jh_rksl, ls_cksl
    QString completeCol; // jh_qxsl, ls_dhbz
    // Line columns the approval sets to 0 beside the counting.
    QStringList zeroedAtApproval = {};
    // The approval counts the done quantity afresh from the bills still
    // approved; off, or while approved bills count nothing on the order
    // lines (`countsProgress` false), it starts the count at 0.
    bool recountsDoneAtApproval = true;
    std::function<bool(const Session&)> countsProgress;
    // Header columns the save writes as 0 beside the status and the void flag.
    QStringList zeroedAtSave = {};
    // The header change refuses a warehouse without a stock row of one of the
    // order's goods.
    bool warehouseHoldsGoods = false;
    // How the import lists the orders (单据表).
    QString orderListOrder = QStringLiteral(" order by a.gl_djh desc,a.id desc");
    // The import takes an order line's open quantity as the order shows it
    // (ordered less delivered by approved bills), whatever other bills not
    // yet approved took and whether the order is void; its line view lists
    // the lines of void orders too. Without it, what pending bills took is
    // left out, void orders give nothing, and `heldText` names the lines
    // that gave less than asked for.
    bool takesOpenAsListed = false;
    // Chosen lines give the bill the header of the first line taken, and
    // none when nothing was taken; without it the header of the order of
    // the first line chosen, taken or not.
    bool headerFromFirstTaken = false;
    // Texts.
    QString askVoid; // "单据作废后不能继续导入到…，确认吗？"
    QString heldText; // before the list of order lines that gave less than asked for
    QString mixedParties; // refusal of lines of several parties' orders in one bill (empty: no such refusal)
    // How an order line becomes a line of the bill under `djh` with quantity
    // q (`serials`: with its serial numbers). Inside the import's transaction.
    std::function<void(Session&, const QString& djh, qint64 orderLine, double q, bool serials)> copyLine;
    // After lines were copied into the bill from an order of `warehouse`
    // (the bill's costs at its date); may be unset.
    std::function<void(Session&, const QString& djh, const QString& warehouse, const QString& date)> afterCopy;
    // What the draft print shows beyond the party's name, contact,
    // telephone and address (the handler's telephone, the balance...).
    std::function<void(Session&, const DocHeaderInput&, ReportVariables&)> printExtras;
};

// The keys of the header input an order reads (those of the documents that
// draw from it).
namespace order_keys {
inline const QString paid = QStringLiteral("paid"); // paid or received as typed
inline const QString settlement = QStringLiteral("jsfs"); // 0 settle by the amount paid, 1 rest on account
inline const QString account = QStringLiteral("kmmc"); // payment account text
} // namespace order_keys

namespace orders {

// What printing needs of an order kind, which posts nothing: the tables of
// its window's kind (`order`, the kind file's accessor) under the header's column prefix, and its slip
// under `headKey` — the trading header as `slip` says (set up by the kind
// from the tables), then the lines of `linesSql` in the print order of the
// settings, logged as `log`.
PostingKind posting(const DocKind& (*order)(), const QString& prefix, const QString& headKey,
    const std::function<void(TradeSlip&)>& slip, const QString& linesSql, const QString& log);

// The tables of the order kind `order` whose lines the documents of `bill`
// draw: its header's void flag, settlement, account and amounts due and
// paid under the header column prefix (`prefix` "j_": j_qk, j_jsfs, j_kmmc,
// j_yfje, j_sfje), and as the count of what the bills took the order's
// stock-moving line column. The kind adds its line flag, texts and hooks.
OrderTables describe(const DocKind& order, const DocKind& bill, const QString& prefix);
// What the two order kinds put alike into their DocKind `order`: the entry,
// approval and un-approval rights (18, 19, 20 of the kind's module), the
// save's questions and log texts named by `name` ("采购订单"), the refusal of
// an un-approval outside the document view, scans (a line each, read up to
// "，"), lines without serial lists of their own, totals on the price with
// tax as it comes out, and the hooks the routines below serve over its
// `tables` (called when a hook runs, as the tables name the kind): the save's
// header, approval and un-approval, and the query tab's document view, the
// lines of one order and the detail.
void describeKind(DocKind& order, const QString& name, const OrderTables& (*tables)());

// The save's header (a pending order): the amount due is the lines' total
// without the pseudo goods, the paid amount as typed, both at the total
// decimals when totals keep their own; an order settled by the amount paid
// (settlement 0, unless cs_xsjgts) is worth what is paid. The source number
// is kept to its column's 16 characters.
void writeHeader(Session& session, const OrderTables& tables, const DocHeaderInput& in);
// Report variables of the draft on the entry tab (setPrinPara mode "1").
ReportVariables draftPrintVariables(
    Session& session, const OrderTables& tables, const DocHeaderInput& in, double due, double paid);

// Approval (checkDj): the first header row of the number becomes approved,
// pending duplicates of the number go, and every line gets id2 = id and its
// taken quantity counted afresh from the approved bills that took from it (0
// for an order never drawn from, and while bills count nothing on orders),
// so an order un-approved and approved again keeps what its bills took. Nothing is logged. With options.shownId only
// the header row the window showed is approved (`prompt`, when given, is
// told when it is gone).
ApproveResult approve(Session& session, const OrderTables& tables, const QString& djh,
    const ApproveOptions& options = {}, Prompt* prompt = nullptr);
// "取消审核": needs the kind's right, asks (unless in a batch), then the order
// is pending again; the lines keep what was taken. Done when it was
// un-approved: the caller reads the result.
UnapproveResult unapprove(Session& session, Prompt& prompt, const OrderTables& tables, const QString& djh,
    const UnapproveOptions& options = {});
// "单据作废" (`makeVoid`) / "取消作废" of an approved order: asks, then sets
// the void flag. The command does what it reads: an order another PC voided
// (or un-voided) meanwhile is told so and left as it is, and a newer order
// under the number is another order, refused. True when it changed.
bool setVoid(Session& session, Prompt& prompt, const OrderTables& tables, const DocRef& doc, bool makeVoid);
// The same for the order void or not as the list showed it (`shownVoid`;
// unset: as it is now): voids what was shown valid, restores what was shown
// void.
bool toggleVoid(Session& session, Prompt& prompt, const OrderTables& tables, const DocRef& doc,
    std::optional<bool> shownVoid = std::nullopt);
bool isVoid(Session& session, const OrderTables& tables, const QString& djh);

// The first header row of an order in `status` with its warehouse, party and
// handler names (ck_name, the party's name column, u_name).
Rows headerRow(Session& session, const OrderTables& tables, const QString& djh, int status);
// Lines of one order with the discounted price `dj` and the open quantity `dsl`.
SqlQuery linesQuery(const OrderTables& tables, const QString& djh);
// The query tab: approved orders of the period and warehouse (void ones only
// when asked for), and their lines as one list.
SqlQuery docViewQuery(const OrderTables& tables, const QueryFilter& filter);
SqlQuery detailQuery(const OrderTables& tables, const QueryFilter& filter);

// The warehouses an operator may choose on orders and their imports: every
// warehouse ("所有仓库" in front when `withAll`), or under warehouse binding
// only the operator's own, without that item.
ComboList warehouses(Session& session, bool withAll);

inline const QString askUnvoid = QStringLiteral("您的操作将取消该单据的作废状态，确认吗？");
// The void flag set as asked by another PC meanwhile.
inline const QString alreadyVoid = QStringLiteral("该单据已作废！");
inline const QString alreadyUnvoid = QStringLiteral("该单据已取消作废！");
inline const QString askUnapprove = QStringLiteral("您的操作将取消审核当前的单据，确认吗？");

} // namespace orders
} // namespace kav
