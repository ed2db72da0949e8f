#include "frontdesk/forms/register_frontdesk_forms.h"

#include "frontdesk/forms/qt_main_form.h"
#include "widgets/form_registry.h"

namespace kav {

void registerFrontdeskForms()
{
    registerForm<TF_QtMainForm>(QStringLiteral("TF_QtMainForm"));
}

} // namespace kav
