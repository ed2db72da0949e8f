#include "sales/forms/register_sales_forms.h"

#include "sales/forms/xsth.h"
#include "sales/forms/xsth_search.h"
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
}

} // namespace kav
