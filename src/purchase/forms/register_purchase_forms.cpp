#include "purchase/forms/register_purchase_forms.h"

#include "core/session.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgd_add.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/forms/cgd_sele.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPurchaseForms()
{
    FormRegistry& r = FormRegistry::instance();
    r.add(QStringLiteral("TF_Cgjh"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgjh(s, parent); });
    r.add(QStringLiteral("TF_Cgd"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgd(s, parent); });
    // The order's dialogs work for the order window they are opened from.
    r.add(QStringLiteral("TF_Cgd_Add"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgd_Add(s, parent); });
    r.add(QStringLiteral("TF_Cgd_Sele"), [](Session& s, QWidget* parent) -> QDialog* {
        auto* form = qobject_cast<TF_Cgd*>(parent);
        return form ? new TF_Cgd_Sele(s, form->currentEditorTarget(), parent) : nullptr;
    });
    r.add(QStringLiteral("TF_Cgd_Modi"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgd_Modi(s, s.dlg.seleSn, parent); });
    r.add(QStringLiteral("TF_Cgjh_ImportDD"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgjh_ImportDD(s, parent); });
}

} // namespace kav
