#pragma once

#include "core/db/db.h"
#include "posting/kinds/doc_kind.h"
#include "posting/documents/doc_lines_import.h"
#include "report/report_variables.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The department requisition (部门领用, prefix LY) and the department return
// (部门退回, prefix LT): two kinds of the document frame on the same tables
// qmv_bmlyd / qmv_bmlysp, told apart by ly_flag (1 / -1) and their prefix.
// The party is the department (DocHeaderInput::party = de_sn). A requisition
// takes goods out of stock at their cost and books the cost as the
// department's expense; a return gives goods of approved requisition lines
// back. The returned quantity ly_hhsl of a requisition line is counted in the
// line's own unit, like ly_sl and the written-off quantity ly_qxsl.
const DocKind& requisitionKind();
const DocKind& departmentReturnKind();
// A scrap document (报废, prefix LF) on the return's tables: approved without
// posting (bmth::approveScrap), printed with its own template.
const DocKind& scrapKind();

namespace bmly {

// Texts of the requisition.
inline const QString kNoDepartment = QStringLiteral("请选择领用部门！");
inline const QString kStockRefused = QStringLiteral("领用数量不能大于库存数量，重新输入！");
inline const QString kStockAsk = QStringLiteral("领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?");
inline const QString kImportTemplate = QStringLiteral("部门领用单模板");

// The proposed cost of one unit of `unit` (empty: the base unit) of `goods`:
// the cost in `warehouse` at `date` times the unit's factor.
double proposedCost(
    Session& session, const QString& goods, const QString& unit, const QString& warehouse, const QString& date);

// A whole approved purchase receipt issued to a department (the receipt
// window's "整单领用"): its lines become the draft's lines at the receipt's
// prices, each linked to its receipt line.
struct ReceiptIssue {
    bool found = false; // the receipt exists
    QString djh; // the draft's number afterwards
    int copied = 0;
    QStringList skipped; // goods codes of lines of quantity 0, not copied
    QString note, warehouse, handler; // the receipt's, for the entry tab
};
// Copies receipt `receipt` into the draft `djh` and names the stock-in
// batches of every line under the number, all in one transaction. A line of
// quantity 0 has no unit factor and is left out; the caller tells which.
ReceiptIssue issueReceipt(Session& session, const QString& djh, const QString& receipt);
// The message about the lines a receipt issue left out; empty when none.
QString skippedText(const ReceiptIssue& issue);

// 综合查询: every line of the approved requisitions of the period with what
// came back and what was written off; `f.party` is a department name.
SqlQuery combinedQuery(Session& session, const QueryFilter& f);
// 部门表 of the query tab: quantity and cost per department.
SqlQuery departmentQuery(Session& session, const QueryFilter& f);

// The document template of a requisition or a return for the operator.
QString documentTemplate(const Session& session, bool ret);
// Report variables of the draft of the entry tab.
ReportVariables draftPrintVariables(
    Session& session, const DocHeaderInput& in, const QString& warehouseName, const QString& departmentName);

// The Excel import of requisition lines ("部门领用单数据导入"): goods code,
// goods name, quantity and note by position; only goods with a stock row in
// the document's warehouse; base unit, cost at the document's date.
LineImportRules requisitionLineImport();

} // namespace bmly
} // namespace kav

namespace kav {
struct PostingKind;
namespace bmly {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a department requisition and of a department return.
PostingKind requisitionPosting();
PostingKind returnPosting();

} // namespace bmly
} // namespace kav
