#pragma once

#include "core/lookups.h"
#include "posting/kinds/doc_kind.h"
#include "report/report_variables.h"
#include "posting/documents/trade_return.h"
#include "posting/documents/whole_return.h"

#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// The purchase return (采购退货, prefix CT, qmv_thd / qmv_thsp) as a kind of
// the document frame. Goods go back to the supplier out of a warehouse; the
// lines keep positive figures and the header stores its amounts negative.
// The header input reads the receipt's keys (cgjh_keys::paid, account,
// invoiceNo, invoiceAmount) and cgth_keys::zdth.
const DocKind& purchaseReturnKind();

namespace cgth_keys {
// The receipt the return was copied from (whole-receipt return); saving marks it returned.
inline const QString& zdth = return_keys::source;
} // namespace cgth_keys

namespace cgth {

// Texts of the return's checks.
inline const QString kStockRefused = QStringLiteral("库存数量小于退货数量，不能退货！");
inline const QString kAskNegativeStock = QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?");
inline const QString kQtyRefused = QStringLiteral("退货数量不能为0或负数！");
inline const QString& kAlreadyReturned = WholeReturn::kAlreadyReturned;
QString notInStockQuestion(const QString& serials);
QString onlyReceiptsText(const QString& number);

// 应收金额 of a draft or pending return: every operator's line totals,
// rounded to the total decimals when totals keep their own (positive).
double payable(Session& session, const QString& djh);

// Whole-receipt return -------------------------------------------------------
// Approved purchase receipts ("CJ") go back whole, each only once; the
// receipt query and the receipt window hand them over alike.
const WholeReturnSource& receiptSource();
WholeReturn wholeReturn(Session& session);
// Why receipt `number` cannot be returned whole ("" when it can).
inline constexpr auto wholeReturnRefusal = &WholeReturnSteps<wholeReturn>::refusal;
// The approved receipt's header as the return's entry tab takes it.
inline constexpr auto readReceipt = &WholeReturnSteps<wholeReturn>::header;
// Copies every line of `receipt` (full quantities, and with `serials` the
// serial numbers) into a draft of this operator under a number no lines use
// yet (of `date`), each line linked to its receipt line; one transaction.
// Returns the number.
QString copyReceipt(Session& session, const QString& receipt, const QString& date, bool serials = true);

// Report variables of the draft on the entry tab (mode "1"): the company, the
// supplier of the draft as the supplier list has it, the form's own fields
// and the amounts in capitals.
ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double payable, double paid);

} // namespace cgth
} // namespace kav

namespace kav {
struct PostingKind;
namespace cgth {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a purchase return.
PostingKind posting();

} // namespace cgth
} // namespace kav
