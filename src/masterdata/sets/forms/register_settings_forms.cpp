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

namespace {

template <class F> void addForm(const char* name)
{
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& s, QWidget* parent) -> QDialog* { return new F(s, parent); });
}

} // namespace

void registerSettingsForms()
{
    addForm<TF_Xtcs>("TF_Xtcs");
    addForm<TF_Role>("TF_Role");
    addForm<TF_Admin>("TF_Admin");
    addForm<TF_PwdModi>("TF_PwdModi");
    addForm<TF_ViewLog>("TF_ViewLog");

    // Account sets, backup, clearing, settlement and the maintenance tools.
    addForm<TF_Ztgl>("TF_Ztgl");
    addForm<TF_Backup>("TF_Backup");
    addForm<TF_Sjql>("TF_Sjql");
    addForm<TF_Nzjs>("TF_Nzjs");
    addForm<TF_Xtwh>("TF_Xtwh");
    addForm<TF_Mryt>("TF_Mryt");
    addForm<TF_Lxwm>("TF_Lxwm");
    addForm<TF_Bqjl>("TF_Bqjl");
}

} // namespace kav
