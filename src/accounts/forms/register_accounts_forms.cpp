#include "accounts/forms/register_accounts_forms.h"

#include "accounts/forms/dept.h"
#include "accounts/forms/fyjsr.h"
#include "accounts/forms/xjyh.h"
#include "widgets/form_registry.h"

namespace kav {

namespace {

template <class F> void add(const char* name)
{
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* { return new F(session, parent); });
}

} // namespace

void registerAccountsForms()
{
    add<TF_Dept>("TF_Dept");
    add<TF_Xjyh>("TF_Xjyh");
    add<TF_Fyjsr>("TF_Fyjsr");
}

} // namespace kav
