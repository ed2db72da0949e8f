#include "sales/forms/spdd_modi.h"

#include "sales/spdd.h"

namespace kav {

TF_Spdd_Modi::TF_Spdd_Modi(Session& session, const QString& number, QWidget* parent, Prompt* prompt)
    : OrderModiDialog(session, salesOrderTables(),
        { QStringLiteral("出货仓库："), QStringLiteral("客户名称："), QStringLiteral("收款账户："),
            QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("xs"), true, true, true },
        number, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Spdd_Modi"));
    setCaptions(QStringLiteral("单号："), QStringLiteral("单据备注："));
}

} // namespace kav
