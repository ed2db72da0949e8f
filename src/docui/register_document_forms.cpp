/*
 * Ties form names to dialog classes in the form registry, so that callers such as
 * TradeDocForm::openDateChange can create a dialog knowing only its name.
 */
#include "docui/register_document_forms.h"

#include "docui/ckxlh.h"
#include "docui/djbz.h"
#include "docui/modi_date_jh.h"
#include "docui/prin_sele.h"
#include "docui/user2.h"
#include "docui/yfkgl_fk.h"
#include "widgets/form_registry.h"

namespace kav {

void registerDocumentForms()
{
    registerForm<TF_User2>(QStringLiteral("TF_User2"));
    registerForm<TF_Djbz>(QStringLiteral("TF_Djbz"));
    registerForm<TF_Ckxlh>(QStringLiteral("TF_Ckxlh"));
    registerForm<TF_PrinSele>(QStringLiteral("TF_PrinSele"));
    // One dialog each for purchases and sales; the number tells the kind.
    registerForm<TF_ModiDateJh>(QStringLiteral("TF_ModiDateJh"));
    registerForm<TF_ModiDateJh>(QStringLiteral("TF_ModiDateXs"));
    // Again one class under two names; each call passes only the name, so both must stay
    // registered for either to be found.
    registerForm<TF_Yfkgl_Fk>(QStringLiteral("TF_Yfkgl_Fk"));
    registerForm<TF_Yfkgl_Fk>(QStringLiteral("TF_Yskgl_Sk"));
}

} // namespace kav
