#include "accounts/forms/register_accounts_forms.h"

#include "accounts/forms/dept.h"
#include "accounts/forms/fyjsr.h"
#include "accounts/forms/xjyh.h"
#include "widgets/form_registry.h"

namespace kav {

void registerAccountsForms()
{
    registerForm<TF_Dept>(QStringLiteral("TF_Dept"));
    registerForm<TF_Xjyh>(QStringLiteral("TF_Xjyh"));
    registerForm<TF_Fyjsr>(QStringLiteral("TF_Fyjsr"));
}

} // namespace kav
