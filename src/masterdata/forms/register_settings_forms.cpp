#include "masterdata/forms/register_settings_forms.h"

#include "widgets/form_registry.h"

namespace kav {

void registerSettingsForms()
{ }

} // namespace kav
