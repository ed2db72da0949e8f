/*
 * Supplies the shared order import dialog with the purchase-order tables and purchase wording; the
 * import itself runs in the base class.
 */
#include "purchase/forms/cgjh_import_dd.h"

#include "purchase/cgd.h"

namespace kav {

namespace {

OrderImportDialog::Captions captions()
{
    // Filled by position, so the texts must keep the order in which Captions declares its members:
    // two swapped strings would still compile.
    OrderImportDialog::Captions c { QStringLiteral("导入采购订单"), QStringLiteral("收货仓库："),
        QStringLiteral("供货商/单据号："), QStringLiteral("供货商名称"), QStringLiteral("入库仓库"),
        QStringLiteral("订单金额"), QStringLiteral("采购数量"), false };
    c.linePartyColumn = QStringLiteral("供货商");
    c.closesWithoutSelection = true;
    c.keyRefusesSearchChars = true;
    return c;
}

} // namespace

TF_Cgjh_ImportDD::TF_Cgjh_ImportDD(Session& session, QWidget* parent, Prompt* prompt)
    : OrderImportDialog(session, purchaseOrderTables(), captions(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgjh_ImportDD"));
}

} // namespace kav
