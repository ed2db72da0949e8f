/*
 * Builds the goods picker for purchase orders and wires it to its TF_Cgd parent.
 */
#include "purchase/forms/cgd_add.h"

#include "purchase/cgd.h"
#include "purchase/forms/cgd.h"

namespace kav {

TF_Cgd_Add::TF_Cgd_Add(Session& session, QWidget* parent, Prompt* prompt)
    : DocPickerDialog(session, purchaseOrderKind(), QStringLiteral("增加商品(采购订单)"), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgd_Add"));
    // Under another parent the cast gives null, leaving target and editor unset here.
    if (auto* form = qobject_cast<TF_Cgd*>(parent)) {
        setTarget(form->currentPickerTarget());
        openEditor = [form](const LineEditorTarget& t) { return form->editLine(t); };
    }
}

} // namespace kav
