/*
 * Binds the shared line editor to the purchase order kind; TF_Cgd::openLineEditor makes one for
 * each edit.
 */
#include "purchase/forms/cgd_sele.h"

#include "purchase/cgd.h"

namespace kav {

TF_Cgd_Sele::TF_Cgd_Sele(Session& session, const LineEditorTarget& target, QWidget* parent, Prompt* prompt)
    : DocLineEditorDialog(session, purchaseOrderKind(), target, QStringLiteral("商品信息(采购订单)"), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgd_Sele"));
}

} // namespace kav
