#pragma once

#include "posting/kinds/approval_types.h"
#include "posting/kinds/doc_kind.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The purchase order (采购订单, prefix CD, qmv_cgd / qmv_cgsp) as a kind of the
// document frame. An order moves no stock and no money: its approval only
// changes its status and prepares its lines for counting what purchase
// receipts take from them. The header input reads the order keys
// (order_keys: paid, jsfs, kmmc).
const DocKind& purchaseOrderKind();
struct OrderTables;
// The order's void flag, its receipts and what they took from its lines.
const OrderTables& purchaseOrderTables();

// The order's own steps beside the frame's.
namespace cgd {

// Approval of one order (checkDj): the first row of the number becomes
// approved, pending duplicates of the number go, and every line gets id2 =
// id and its received quantity counted afresh from the approved receipts
// that took from it (0 for an order never received). Nothing is logged.
ApproveResult checkDj(Session& session, const QString& djh);
// "取消审核": asks (unless in a batch), then the order is pending again; the
// lines keep what was received.
UnapproveResult unCheckDj(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
// "单据作废" / "取消作废" of an approved order: asks, then flips the void flag
// j_qk. True when it changed.
bool toggleVoid(Session& session, Prompt& prompt, const QString& djh);
bool isVoid(Session& session, const QString& djh);

// The first header row of an order in `status` with its warehouse, supplier
// and handler names (ck_name, ghs_name, u_name); no row when there is none.
Rows orderHeaderRow(Session& session, const QString& djh, int status);

// Lines of one order with the discounted price `dj` and the open quantity `dsl`.
SqlQuery orderLinesQuery(const QString& djh);

// Texts.
inline const QString askVoid = QStringLiteral("单据作废后不能继续导入到采购进货，确认吗？");
inline const QString askUnvoid = QStringLiteral("您的操作将取消该单据的作废状态，确认吗？");
inline const QString askUnapprove = QStringLiteral("您的操作将取消审核当前的单据，确认吗？");
// Serial numbers of an order line that the goods already has in the stock list.
QString serialsUsedText(const QString& serials);

} // namespace cgd
} // namespace kav

namespace kav {

struct PostingKind;

namespace cgd {

// What printing needs to know of a purchase order (registered with the other
// kinds; an order posts nothing).
PostingKind posting();

} // namespace cgd
} // namespace kav
