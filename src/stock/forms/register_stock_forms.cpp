#include "stock/forms/register_stock_forms.h"

#include "widgets/form_registry.h"

namespace kav {

void registerStockForms()
{ }

} // namespace kav
