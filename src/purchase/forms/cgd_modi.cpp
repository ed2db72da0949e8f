/*
 * Fits the shared order dialog with the purchase order tables and captions; TF_Cgd::openDateChange
 * runs it and, once accepted, keeps savedNumber() so the pending list can return to the order.
 */
#include "purchase/forms/cgd_modi.h"

#include "purchase/cgd.h"

namespace kav {

TF_Cgd_Modi::TF_Cgd_Modi(Session& session, const QString& number, QWidget* parent, Prompt* prompt)
    : OrderModiDialog(session, purchaseOrderTables(),
        { .warehouse = QStringLiteral("进货仓库："), .party = QStringLiteral("供货商名称："),
            .account = QStringLiteral("付款账户："), .due = QStringLiteral("应付金额："),
            .paid = QStringLiteral("实付金额："), .settlementKind = QStringLiteral("cg"),
            .textRefusesSearchChars = true },
        number, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgd_Modi"));
    setCaptions(QStringLiteral("单据编号："), QStringLiteral("单据备注："));
}

} // namespace kav
