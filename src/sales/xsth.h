#pragma once

#include "posting/kinds/doc_kind.h"
#include "posting/documents/trade_return.h"
#include "posting/documents/whole_return.h"
#include "report/report_variables.h"
#include "sales/sales_rules.h"

#include <QString>

#include <optional>

namespace kav {

class Prompt;
class Session;

// The sales return (销售退货, prefix XT, qmv_xsthd / qmv_xsthsp) as a kind of
// the document frame. Lines keep positive figures; the header stores its
// amounts negative.
const DocKind& salesReturnKind();

// Keys of DocHeaderInput::extra the return reads.
namespace xsth_keys {
inline const QString& paid = return_keys::paid; // 实付金额 as typed (positive)
inline const QString& account = return_keys::account;
inline const QString& invoiceNo = return_keys::invoiceNo;
inline const QString& invoiceAmount = return_keys::invoiceAmount;
inline const QString& sourceSale = return_keys::source; // sales bill of a whole-document return
} // namespace xsth_keys

namespace xsth {

// 应付金额 of a draft: its lines' totals without the pseudo goods, rounded to
// the total decimals when totals keep their own.
double payable(Session& session, const QString& djh);

// Whole-document return: approved sales bills ("XS") go back whole, each
// only once; the sales query and the sales bill window hand them over alike.
const WholeReturnSource& saleSourceTables();
WholeReturn wholeReturn(Session& session);
// Why a sales bill cannot be returned as a whole ("" when it can).
inline constexpr auto wholeReturnRefusal = &WholeReturnSteps<wholeReturn>::refusal;
// The approved sales bill with its names; nullopt when there is none.
inline constexpr auto saleSource = &WholeReturnSteps<wholeReturn>::header;
// Copies every line of the sales bill into the operator's draft (a fresh
// number first when another operator uses it), in one transaction, once;
// returns the draft's number.
QString copySaleLines(Session& session, const QString& sale, const QString& draft, const QString& date);

// Report variables of the draft on the entry tab (setPrinPara mode "1").
ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double due, double paid);

// The serial check of a return line: serials in stock are refused, serials
// never seen going out of the warehouse are asked about. True to go on.
bool checkReturnSerials(
    Session& session, Prompt& prompt, const QString& goods, const QString& warehouse, const QString& serials);

// Texts.
inline const QString& kNoCustomer = sales::kNoCustomer;
inline const QString kSaveFirst = QStringLiteral("请先保存本次的退货单据！");
inline const QString& kAlreadyReturned = WholeReturn::kAlreadyReturned;
QString notSaleText(const QString& number);

} // namespace xsth
} // namespace kav

namespace kav {
struct PostingKind;
namespace xsth {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a sales return.
PostingKind posting();

} // namespace xsth
} // namespace kav
