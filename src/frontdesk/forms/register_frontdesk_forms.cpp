#include "frontdesk/forms/register_frontdesk_forms.h"

#include "widgets/form_registry.h"

namespace kav {

void registerFrontdeskForms()
{ }

} // namespace kav
