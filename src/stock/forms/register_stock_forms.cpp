#include "stock/forms/register_stock_forms.h"

#include "stock/forms/kcdb.h"
#include "widgets/form_registry.h"

namespace kav {

void registerStockForms()
{
    registerForm<TF_Kcdb>(QStringLiteral("TF_Kcdb"));
    registerForm<TF_Kcdb_Cx>(QStringLiteral("TF_Kcdb_Cx"));
}

} // namespace kav
