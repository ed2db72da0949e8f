#include "purchase/forms/register_purchase_forms.h"

#include "purchase/forms/cgjh.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPurchaseForms()
{
    FormRegistry::instance().add(
        QStringLiteral("TF_Cgjh"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgjh(s, parent); });
}

} // namespace kav
