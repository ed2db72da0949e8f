#include "reports/forms/register_reports_forms.h"

#include "reports/forms/ledger_stats_form.h"
#include "reports/forms/qmvhz.h"
#include "reports/forms/qmvmx.h"
#include "reports/forms/ywyxstj.h"
#include "widgets/form_registry.h"

namespace kav {

namespace {

template <class F> void addForm(const char* name)
{
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& s, QWidget* parent) -> QDialog* { return new F(s, parent); });
}

} // namespace

void registerReportsForms()
{
    addForm<TF_Qmvhz>("TF_Qmvhz");
    addForm<TF_Qmvmx>("TF_Qmvmx");
    addForm<TF_Ywyxstj>("TF_Ywyxstj");
    registerLedgerStatsForms();
}

} // namespace kav
