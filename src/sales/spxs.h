#pragma once

#include "posting/kinds/doc_kind.h"
#include "report/report_variables.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The sales bill (商品销售, prefix XS, qmv_lsxsd / qmv_lsxssp) as a kind of
// the document frame: goods leave a warehouse to a customer, who owes the
// receivable amount and pays the received amount.
const DocKind& salesBillKind();
// The gift lines of a sales bill (its gift picker and gift line editor): the
// same tables, goods marked as gifts, no price, the mark "(赠品)" and the cost.
const DocKind& salesGiftKind();

// Keys of DocHeaderInput::extra the bill reads.
namespace spxs_keys {
inline const QString received = QStringLiteral("paid"); // 实收金额 as typed
inline const QString jsfs = QStringLiteral("jsfs"); // 0 settle by the amount received, 1 rest on account
inline const QString account = QStringLiteral("kmmc"); // receiving account text
inline const QString invoiceNo = QStringLiteral("fpno");
inline const QString invoiceAmount = QStringLiteral("fpje");
inline const QString freight = QStringLiteral("yf");
inline const QString packing = QStringLiteral("bzf");
inline const QString discount = QStringLiteral("dzl"); // whole-bill discount as typed
inline const QString shownDateTime = QStringLiteral("dateTime"); // the date box's day and time, yyyy-MM-dd HH:mm:ss
} // namespace spxs_keys

namespace spxs {

// 应收金额 of a bill: its lines' totals without the pseudo goods, rounded to
// the total decimals when totals keep their own.
double receivable(Session& session, const QString& djh);
// Does the received amount follow the receivable (cs_xsje "0")?
bool receivedFollows(const Session& session);
// The received amount as saved.
double roundedReceived(const Session& session, double received);

// The whole-bill discount `d` typed on the entry tab: every draft line of the
// operator under `djh` takes it, whatever the lowest line discount cs_zdzk;
// nothing is written when `d` is 0 or less (nothing to apply yet). Returns ""
// (no refusal).
QString applyWholeDiscount(Session& session, const QString& djh, double d);

// What the sales order shares with the bill: the pending amounts of a
// customer document (ls_ columns), the cost columns of a line at its place,
// the price questions of the line editor (rounded to `decimals`), the goods,
// unit and factor of a scanned barcode (no price, no stock question), the
// goods offered to a customer, the customer's
// quotes and the goods' purchases in the line editor, and whether the
// operator may change a line's cost.
void pendingTotalsOf(Session& session, const QString& headerTable, const QString& lineTable, const QString& djh);
void lineCostColumns(Session& session, const LinePlace& place, QList<QPair<QString, QVariant>>& cols);
bool linePriceChecks(Session& session, Prompt& prompt, const LineCheck& line, int decimals);
std::optional<BarcodeHit> scannedGoods(Session& session, const DocContext& doc, const QString& code);
SqlQuery goodsToSell(Session& session, const DocContext& doc, const PickerListFilter& f);
SqlQuery customerQuotes(Session& session, const QString& goods, const QString& customer);
SqlQuery goodsPurchases(Session& session, const QString& goods);
bool costEditable(Session& session);

// Report variables of the draft on the entry tab (setPrinPara flag "1").
ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double receivable, double received);

// The remark of a bill made from a kit: "<name>：【数量：<n>】 配料出库。"
QString kitRemark(const QString& productName, const QString& kits);

// Texts.
inline const QString kAskNegativeStock = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
inline const QString kNoStock = QStringLiteral("库存数量小于销售数量，不能出库！");
inline const QString kGiftNoStock = QStringLiteral("库存数量小于出库数量，不能出库！");
inline const QString kBadDiscount = QStringLiteral("打折率错误，重新输入！");
inline const QString kAskBelowPurchase = QStringLiteral("打折后售价小于进价，继续销售吗?");
inline const QString kAskBelowCost = QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?");
inline const QString kGiftMark = QStringLiteral("(赠品)");
QString prepaidShortText(double balance);
QString serialsMissingText(const QString& serials);

} // namespace spxs
} // namespace kav

namespace kav {
struct PostingKind;
namespace spxs {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a sales bill.
PostingKind posting();

} // namespace spxs
} // namespace kav
