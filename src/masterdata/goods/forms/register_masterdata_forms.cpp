#include "masterdata/goods/forms/register_masterdata_forms.h"

#include "masterdata/goods/forms/ckgl.h"
#include "masterdata/goods/forms/dictionary_forms.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/goods/forms/spxxgl_pic.h"
#include "masterdata/goods/forms/tmdy.h"
#include "masterdata/sets/forms/bbsj.h"
#include "masterdata/staff/forms/user.h"
#include "widgets/form_registry.h"

namespace kav {

namespace {

template <class F> void add(const char* name)
{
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
    add<TF_User>("TF_User");
    add<TF_Qcjz>("TF_Qcjz");
    add<TF_Tmdy>("TF_Tmdy");
    add<TF_Bbsj>("TF_Bbsj");
}

} // namespace kav
