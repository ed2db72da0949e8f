/*
 * Binds each report window class to its own class name as the registry key, and leaves the ledger
 * statistics windows to their own registration function.
 */
#include "reports/forms/register_reports_forms.h"

#include "reports/forms/ledger_stats_form.h"
#include "reports/forms/qmvhz.h"
#include "reports/forms/qmvmx.h"
#include "reports/forms/ywyxstj.h"
#include "widgets/form_registry.h"

namespace kav {

void registerReportsForms()
{
    registerForm<TF_Qmvhz>(QStringLiteral("TF_Qmvhz"));
    registerForm<TF_Qmvmx>(QStringLiteral("TF_Qmvmx"));
    registerForm<TF_Ywyxstj>(QStringLiteral("TF_Ywyxstj"));
    registerLedgerStatsForms();
}

} // namespace kav
