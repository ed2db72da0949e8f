/*
 * Binds form class names, given as strings, to the dialog types of the goods, sets and staff
 * folders, so that code holding only a name can have the window created through the form registry.
 */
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

void registerMasterdataForms()
{
    // The string is the lookup key and nothing ties it to the type at compile time, so a misspelt
    // one shows only when a caller asks for the form.
    registerForm<TF_Spxxgl>(QStringLiteral("TF_Spxxgl"));
    registerForm<TF_Spxxgl_Add>(QStringLiteral("TF_Spxxgl_Add"));
    registerForm<TF_Spxxgl_Pic>(QStringLiteral("TF_Spxxgl_Pic"));
    registerForm<TF_Spxxgl_Pic2>(QStringLiteral("TF_Spxxgl_Pic2"));
    registerForm<TF_Ckgl>(QStringLiteral("TF_Ckgl"));
    registerForm<TF_Dwgl>(QStringLiteral("TF_Dwgl"));
    registerForm<TF_Color>(QStringLiteral("TF_Color"));
    registerForm<TF_Ggxh>(QStringLiteral("TF_Ggxh"));
    registerForm<TF_HJxx>(QStringLiteral("TF_HJxx"));
    registerForm<TF_User>(QStringLiteral("TF_User"));
    registerForm<TF_Qcjz>(QStringLiteral("TF_Qcjz"));
    registerForm<TF_Tmdy>(QStringLiteral("TF_Tmdy"));
    registerForm<TF_Bbsj>(QStringLiteral("TF_Bbsj"));
}

} // namespace kav
