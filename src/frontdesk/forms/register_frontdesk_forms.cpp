#include "frontdesk/forms/register_frontdesk_forms.h"

#include "frontdesk/forms/wxgl.h"
#include "widgets/form_registry.h"

namespace kav {

void registerFrontdeskForms()
{
    FormRegistry::instance().add(QStringLiteral("TF_Wxgl"),
        [](Session& session, QWidget* parent) -> QDialog* { return new TF_Wxgl(session, parent); });
}

} // namespace kav
