#include "accounts/forms/register_accounts_forms.h"

#include "widgets/form_registry.h"

namespace kav {

void registerAccountsForms()
{ }

} // namespace kav
