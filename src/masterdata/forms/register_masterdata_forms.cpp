/*
 * Enters the master data windows in the form registry, each name paired with a function that
 * builds the window for a given session and parent.
 */
#include "masterdata/forms/register_masterdata_forms.h"

#include "masterdata/forms/ckgl.h"
#include "masterdata/forms/dictionary_forms.h"
#include "masterdata/forms/spxxgl.h"
#include "masterdata/forms/spxxgl_add.h"
#include "masterdata/forms/spxxgl_pic.h"
#include "widgets/form_registry.h"

namespace kav {

namespace {

template <class F> void add(const char* name)
{
    // The lambda captures nothing: F alone fixes the class built, and it must derive from QDialog.
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* { return new F(session, parent); });
}

} // namespace

void registerMasterdataForms()
{
    add<TF_Spxxgl>("TF_Spxxgl");
    add<TF_Spxxgl_Add>("TF_Spxxgl_Add");
    add<TF_Spxxgl_Pic>("TF_Spxxgl_Pic");
    add<TF_Spxxgl_Pic2>("TF_Spxxgl_Pic2");
    add<TF_Ckgl>("TF_Ckgl");
    add<TF_Dwgl>("TF_Dwgl");
    add<TF_Color>("TF_Color");
    add<TF_Ggxh>("TF_Ggxh");
    add<TF_HJxx>("TF_HJxx");
}

} // namespace kav
