/*
 * Maps two window names to their classes in the form registry; each name equals its class name.
 */
#include "frontdesk/forms/register_frontdesk_forms.h"

#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/wxgl.h"
#include "widgets/form_registry.h"

namespace kav {

void registerFrontdeskForms()
{
    registerForm<TF_QtMainForm>(QStringLiteral("TF_QtMainForm"));
    registerForm<TF_Wxgl>(QStringLiteral("TF_Wxgl"));
}

} // namespace kav
