#pragma once

#include "posting/kinds/doc_kind.h"
#include "report/report_variables.h"

#include <QString>

namespace kav {

class Session;

// The purchase receipt (采购进货, prefix CJ, qmv_jhd / qmv_jhsp) as a kind of
// the document frame.
const DocKind& purchaseReceiptKind();

// Keys of DocHeaderInput::extra the receipt reads.
namespace cgjh_keys {
inline const QString paid = QStringLiteral("paid"); // 实付金额 as typed
inline const QString jsfs = QStringLiteral("jsfs"); // settlement index: 0 pay in full, 1 rest on account
inline const QString account = QStringLiteral("kmmc"); // cash or bank account text
inline const QString invoiceNo = QStringLiteral("fpno");
inline const QString invoiceAmount = QStringLiteral("fpje");
inline const QString freight = QStringLiteral("yf");
inline const QString packing = QStringLiteral("bzf");
inline const QString contract = QStringLiteral("htSn");
} // namespace cgjh_keys

// The receipt's own steps beside the frame's.
namespace cgjh {

// 应付金额 of a draft (updateBottomJe): its lines' totals without the pseudo
// goods, rounded to the total decimals when totals keep their own.
double payable(Session& session, const QString& djh);
// Does the paid amount follow the payable amount (cs_cgje "0")?
bool paidFollowsPayable(const Session& session);
// The paid amount as saved: rounded to the total decimals when totals keep their own.
double roundedPaid(const Session& session, double paid);

// Report variables of the draft on the entry tab (mode "1"): the form's own
// fields, the supplier's data and balance, amounts and their capitals.
ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double payable, double paid);

// The remark of a receipt made from a kit: "<name>：【数量：<n>】  配料入库。"
QString kitRemark(const QString& productName, const QString& kits);

} // namespace cgjh
} // namespace kav

namespace kav {
struct PostingKind;
namespace cgjh {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a purchase receipt.
PostingKind posting();

} // namespace cgjh
} // namespace kav
