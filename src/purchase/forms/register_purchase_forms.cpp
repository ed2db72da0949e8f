#include "purchase/forms/register_purchase_forms.h"

#include "purchase/forms/cgjh.h"
#include "purchase/lines_import.h"
#include "widgets/docframe_import.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPurchaseForms()
{
    FormRegistry::instance().add(
        QStringLiteral("TF_Cgjh"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgjh(s, parent); });
    // The Excel imports of lines; each works on the kind of the window that
    // opens it, so the order window only names its own.
    DocLinesImportForm::registerAs(QStringLiteral("TF_Cgjh_Import"), [] { return purchaseLineImport(true); });
    DocLinesImportForm::registerAs(QStringLiteral("TF_Cgd_Import"), [] { return purchaseLineImport(false); });
}

} // namespace kav
