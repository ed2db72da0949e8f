#include "masterdata/partners/forms/register_partner_forms.h"

#include "masterdata/partners/forms/ghsgl.h"
#include "masterdata/partners/forms/khgl.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPartnerForms()
{
    FormRegistry& r = FormRegistry::instance();
    r.add(QStringLiteral("TF_Khgl"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Khgl(s, parent); });
    r.add(QStringLiteral("TF_Ghsgl"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Ghsgl(s, parent); });
}

} // namespace kav
