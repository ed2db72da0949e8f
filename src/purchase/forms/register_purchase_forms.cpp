#include "purchase/forms/register_purchase_forms.h"

#include "core/session.h"
#include "docui/docframe_import.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgd_add.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/forms/cgd_sele.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "purchase/forms/cgth.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "purchase/forms/jthcx.h"
#include "purchase/lines_import.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPurchaseForms()
{
    registerForm<TF_Cgjh>(QStringLiteral("TF_Cgjh"));
    registerForm<TF_Cgd>(QStringLiteral("TF_Cgd"));
    // The order's dialogs work for the order window they are opened from.
    registerForm<TF_Cgd_Add>(QStringLiteral("TF_Cgd_Add"));
    registerForm(QStringLiteral("TF_Cgd_Sele"), [](const FormContext& c) -> QDialog* {
        auto* form = qobject_cast<TF_Cgd*>(c.parent);
        return form ? new TF_Cgd_Sele(c.session, form->currentEditorTarget(), c.parent, c.prompt) : nullptr;
    });
    registerForm(QStringLiteral("TF_Cgd_Modi"), [](const FormContext& c) -> QDialog* {
        return new TF_Cgd_Modi(c.session, c.session.dlg.seleSn, c.parent, c.prompt);
    });
    registerForm<TF_Cgjh_ImportDD>(QStringLiteral("TF_Cgjh_ImportDD"));
    // The Excel imports of lines; each works on the kind of the window that
    // opens it, so the order window only names its own.
    registerForm(
        QStringLiteral("TF_Cgjh_Import"), DocLinesImportForm::factory([] { return purchaseLineImport(true, true); }));
    registerForm(
        QStringLiteral("TF_Cgd_Import"), DocLinesImportForm::factory([] { return purchaseLineImport(false); }));
    registerForm<TF_Cgth>(QStringLiteral("TF_Cgth"));
    registerForm<TF_Cgth_Zdth_Search>(QStringLiteral("TF_Cgth_Zdth_Search"));
    registerForm<TF_Cgth_Zdth_Search_GhsSele>(QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"));
    // The query of approved receipts and returns, opened by the return window.
    registerForm<TF_Jthcx>(QStringLiteral("TF_Jthcx"));
}

} // namespace kav
