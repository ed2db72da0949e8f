#include "sales/forms/spxs_import_dd.h"

#include "sales/spdd.h"

namespace kav {

TF_Spxs_ImportDD::TF_Spxs_ImportDD(Session& session, QWidget* parent, Prompt* prompt)
    : OrderImportDialog(session, salesOrderTables(),
        { QStringLiteral("导入销售订单"), QString(), QStringLiteral("客户/单据号："), QStringLiteral("客户名称"),
            QStringLiteral("仓库名称"), QStringLiteral("应收金额"), QStringLiteral("销售数量"), true },
        parent, prompt)
{
    setObjectName(QStringLiteral("TF_Spxs_ImportDD"));
}

} // namespace kav
