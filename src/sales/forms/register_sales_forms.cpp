#include "sales/forms/register_sales_forms.h"

#include "docui/docframe_import.h"
#include "sales/forms/xsth.h"
#include "sales/forms/xsth_search.h"
#include "sales/lines_import.h"
#include "widgets/form_registry.h"

namespace kav {

void registerSalesForms()
{
    FormRegistry::instance().add(
        QStringLiteral("TF_Xsth"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Xsth(s, parent); });
    FormRegistry::instance().add(QStringLiteral("TF_Xsth_Search"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Xsth_Search(s, parent); });
    FormRegistry::instance().add(QStringLiteral("TF_Xsth_Search_KhSele"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Xsth_Search_KhSele(s, parent); });
    // The Excel import of sales lines, for the window that names it.
    DocLinesImportForm::registerAs(QStringLiteral("TF_Spxs_Import"), [] { return salesLineImport(); });
}

} // namespace kav
