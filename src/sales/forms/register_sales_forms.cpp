#include "sales/forms/register_sales_forms.h"

#include "docui/docframe_import.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_import_dd.h"
#include "sales/forms/xsdjcx.h"
#include "sales/forms/xsth.h"
#include "sales/forms/xsth_search.h"
#include "sales/lines_import.h"
#include "widgets/form_registry.h"

namespace kav {

void registerSalesForms()
{
    registerForm<TF_Spxs>(QStringLiteral("TF_Spxs"));
    registerForm<TF_Xsth>(QStringLiteral("TF_Xsth"));
    registerForm<TF_Xsth_Search>(QStringLiteral("TF_Xsth_Search"));
    registerForm<TF_Xsth_Search_KhSele>(QStringLiteral("TF_Xsth_Search_KhSele"));
    // The query of approved sales documents, opened by the return window.
    registerForm<TF_Xsdjcx>(QStringLiteral("TF_Xsdjcx"));
    // The Excel import of sales lines, for the window that names it.
    registerForm(QStringLiteral("TF_Spxs_Import"), DocLinesImportForm::factory([] { return salesLineImport(); }));
    registerForm<TF_Spxs_ImportDD>(QStringLiteral("TF_Spxs_ImportDD"));
    registerForm<TF_Spdd>(QStringLiteral("TF_Spdd"));
    // The order's import moves between its steps by N and P in any state.
    registerForm(
        QStringLiteral("TF_Spdd_Import"), DocLinesImportForm::factory([] { return salesOrderLineImport(); }, true));
}

} // namespace kav
