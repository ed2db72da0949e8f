#include "app/register_forms.h"

#include "widgets/form_registry.h"

namespace kav {

void registerForms()
{
}

}  // namespace kav
