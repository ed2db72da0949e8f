#include "sales/forms/register_sales_forms.h"

#include "widgets/form_registry.h"

namespace kav {

void registerSalesForms()
{ }

} // namespace kav
