/*
 * Ties the settings dialogs' classes to text names in the form registry, all in one function. The
 * headers are needed in full, because registerForm is a template that takes the class itself.
 */
#include "masterdata/sets/forms/register_settings_forms.h"

#include "masterdata/sets/forms/backup.h"
#include "masterdata/sets/forms/bqjl.h"
#include "masterdata/sets/forms/nzjs.h"
#include "masterdata/sets/forms/sjql.h"
#include "masterdata/sets/forms/view_log.h"
#include "masterdata/sets/forms/xtcs.h"
#include "masterdata/sets/forms/xtwh.h"
#include "masterdata/sets/forms/ztgl.h"
#include "masterdata/staff/forms/admin.h"
#include "masterdata/staff/forms/role.h"
#include "widgets/form_registry.h"

namespace kav {

void registerSettingsForms()
{
    // The compiler does not compare the text with the class, so renaming a class leaves its
    // registered name as it was.
    registerForm<TF_Xtcs>(QStringLiteral("TF_Xtcs"));
    registerForm<TF_Role>(QStringLiteral("TF_Role"));
    registerForm<TF_Admin>(QStringLiteral("TF_Admin"));
    registerForm<TF_PwdModi>(QStringLiteral("TF_PwdModi"));
    registerForm<TF_ViewLog>(QStringLiteral("TF_ViewLog"));

    // Account sets, backup, clearing, settlement and the maintenance tools.
    registerForm<TF_Ztgl>(QStringLiteral("TF_Ztgl"));
    registerForm<TF_Backup>(QStringLiteral("TF_Backup"));
    registerForm<TF_Sjql>(QStringLiteral("TF_Sjql"));
    registerForm<TF_Nzjs>(QStringLiteral("TF_Nzjs"));
    registerForm<TF_Xtwh>(QStringLiteral("TF_Xtwh"));
    // No header included above is named after TF_Mryt or TF_Lxwm; they are declared in one that
    // carries another window's name.
    registerForm<TF_Mryt>(QStringLiteral("TF_Mryt"));
    registerForm<TF_Lxwm>(QStringLiteral("TF_Lxwm"));
    registerForm<TF_Bqjl>(QStringLiteral("TF_Bqjl"));
}

} // namespace kav
