/*
 * Enters the settings windows in the form registry by name, so that opening one needs no include
 * of its header.
 */
#include "masterdata/forms/register_settings_forms.h"

#include "masterdata/forms/admin.h"
#include "masterdata/forms/role.h"
#include "masterdata/forms/view_log.h"
#include "masterdata/forms/xtcs.h"
#include "widgets/form_registry.h"

namespace kav {

namespace {

// Only session and parent are passed, so further constructor parameters of F need defaults, as
// TF_Role's prompt has.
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
}

} // namespace kav
