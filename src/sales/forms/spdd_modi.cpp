/*
 * Fits the shared order-change dialog to sales orders by handing it their tables, labels,
 * settlement kind and sale prices.
 */
#include "sales/forms/spdd_modi.h"

#include "sales/spdd.h"

namespace kav {

// The labels are designated initializers, so they must keep the order in which the base's struct
// declares its fields.
TF_Spdd_Modi::TF_Spdd_Modi(Session& session, const QString& number, QWidget* parent, Prompt* prompt)
    : OrderModiDialog(session, salesOrderTables(),
        { .warehouse = QStringLiteral("出货仓库："), .party = QStringLiteral("客户名称："),
            .account = QStringLiteral("收款账户："), .due = QStringLiteral("应收金额："),
            .paid = QStringLiteral("实收金额："), .settlementKind = QStringLiteral("xs"), .salePrices = true,
            .paidEditFormat = true },
        number, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Spdd_Modi"));
    setCaptions(QStringLiteral("单号："), QStringLiteral("单据备注："));
}

} // namespace kav
