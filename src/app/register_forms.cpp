#include "app/register_forms.h"

#include "masterdata/forms/register_partner_forms.h"
#include "widgets/form_registry.h"

namespace kav {

void registerForms()
{
    registerPartnerForms();
}

}  // namespace kav
