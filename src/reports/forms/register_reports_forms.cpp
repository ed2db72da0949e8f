#include "reports/forms/register_reports_forms.h"

#include "widgets/form_registry.h"

namespace kav {

void registerReportsForms()
{ }

} // namespace kav
