#include "docui/register_document_forms.h"

#include "docui/ckxlh.h"
#include "docui/djbz.h"
#include "docui/modi_date_jh.h"
#include "docui/prin_sele.h"
#include "docui/user2.h"
#include "docui/yfkgl_fk.h"
#include "widgets/form_registry.h"
#include "widgets/modal_dialog.h"

namespace kav {

namespace {

template <class F> void add(const char* name)
{
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* { return new F(session, parent); });
}

// A dialog that messages through its opener's prompt when the opener is one
// of the program's dialogs.
template <class F> void addWithOpenerPrompt(const char* name)
{
    FormRegistry::instance().add(QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* {
        auto* opener = qobject_cast<ModalDialog*>(parent);
        return new F(session, parent, opener ? &opener->prompt() : nullptr);
    });
}

} // namespace

void registerDocumentForms()
{
    add<TF_User2>("TF_User2");
    add<TF_Djbz>("TF_Djbz");
    add<TF_Ckxlh>("TF_Ckxlh");
    add<TF_PrinSele>("TF_PrinSele");
    // One dialog each for purchases and sales; the number tells the kind.
    addWithOpenerPrompt<TF_ModiDateJh>("TF_ModiDateJh");
    addWithOpenerPrompt<TF_ModiDateJh>("TF_ModiDateXs");
    addWithOpenerPrompt<TF_Yfkgl_Fk>("TF_Yfkgl_Fk");
    addWithOpenerPrompt<TF_Yfkgl_Fk>("TF_Yskgl_Sk");
}

} // namespace kav
