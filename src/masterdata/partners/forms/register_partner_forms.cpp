/*
 * Enters the partner windows in the form registry under their class names, so that other code can
 * open them by name.
 */
#include "masterdata/partners/forms/register_partner_forms.h"

#include "core/session.h"
#include "masterdata/partners/forms/ghsgl.h"
#include "masterdata/partners/forms/ghsgl_add.h"
#include "masterdata/partners/forms/khgl.h"
#include "masterdata/partners/forms/khgl_add.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPartnerForms()
{
    registerForm<TF_Khgl>(QStringLiteral("TF_Khgl"));
    registerForm<TF_Ghsgl>(QStringLiteral("TF_Ghsgl"));
    // The party dialogs of the document windows; a change works on the code in seleSn.
    registerForm<TF_Khgl_Add>(QStringLiteral("TF_Khgl_Add"));
    registerForm<TF_Ghsgl_Add>(QStringLiteral("TF_Ghsgl_Add"));
    // The two change dialogs need a party code, so they get a factory of their own. seleSn is read
    // when the dialog is created, not at registration, so the caller must set it before opening
    // one.
    registerForm(QStringLiteral("TF_Khgl_Modi"), [](const FormContext& c) -> QDialog* {
        return new TF_Khgl_Modi(c.session, c.session.dlg.seleSn, c.parent, c.prompt);
    });
    registerForm(QStringLiteral("TF_Ghsgl_Modi"), [](const FormContext& c) -> QDialog* {
        return new TF_Ghsgl_Modi(c.session, c.session.dlg.seleSn, c.parent, c.prompt);
    });
}

} // namespace kav
