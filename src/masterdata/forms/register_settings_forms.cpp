#include "masterdata/forms/register_settings_forms.h"

#include "masterdata/forms/backup.h"
#include "masterdata/forms/bqjl.h"
#include "masterdata/forms/nzjs.h"
#include "masterdata/forms/sjql.h"
#include "masterdata/forms/xtwh.h"
#include "masterdata/forms/ztgl.h"
#include "widgets/form_registry.h"

namespace kav {

namespace {

template <class F> void addSettingsForm(const char* name)
{
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* { return new F(session, parent); });
}

} // namespace

void registerSettingsForms()
{
    // Account sets, backup, clearing, settlement and the maintenance tools.
    addSettingsForm<TF_Ztgl>("TF_Ztgl");
    addSettingsForm<TF_Backup>("TF_Backup");
    addSettingsForm<TF_Sjql>("TF_Sjql");
    addSettingsForm<TF_Nzjs>("TF_Nzjs");
    addSettingsForm<TF_Xtwh>("TF_Xtwh");
    addSettingsForm<TF_Mryt>("TF_Mryt");
    addSettingsForm<TF_Lxwm>("TF_Lxwm");
    addSettingsForm<TF_Bqjl>("TF_Bqjl");
}

} // namespace kav
