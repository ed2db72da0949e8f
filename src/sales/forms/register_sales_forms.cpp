#include "sales/forms/register_sales_forms.h"

#include "sales/lines_import.h"
#include "widgets/docframe_import.h"
#include "widgets/form_registry.h"

namespace kav {

void registerSalesForms()
{
    // The Excel import of sales lines, for the window that names it.
    DocLinesImportForm::registerAs(QStringLiteral("TF_Spxs_Import"), [] { return salesLineImport(); });
}

} // namespace kav
