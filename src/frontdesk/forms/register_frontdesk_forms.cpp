#include "frontdesk/forms/register_frontdesk_forms.h"

#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/wxgl.h"
#include "widgets/form_registry.h"

namespace kav {

void registerFrontdeskForms()
{
    FormRegistry::instance().add(QStringLiteral("TF_QtMainForm"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_QtMainForm(s, parent); });
    FormRegistry::instance().add(QStringLiteral("TF_Wxgl"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Wxgl(s, parent); });
}

} // namespace kav
