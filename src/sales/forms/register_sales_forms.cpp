#include "sales/forms/register_sales_forms.h"

#include "sales/forms/xsth.h"
#include "widgets/form_registry.h"

namespace kav {

void registerSalesForms()
{
    FormRegistry::instance().add(
        QStringLiteral("TF_Xsth"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Xsth(s, parent); });
}

} // namespace kav
