/*
 * Fills the shared form registry with factories, so that a dialog can be opened by its name alone.
 */
#include "posting/forms/register_posting_forms.h"

#include "posting/forms/ckxlh.h"
#include "posting/forms/djbz.h"
#include "posting/forms/prin_sele.h"
#include "posting/forms/user2.h"
#include "widgets/form_registry.h"

namespace kav {

namespace {

template <class F> void add(const char* name)
{
    // F needs a constructor taking session and parent; each call creates a new dialog.
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* { return new F(session, parent); });
}

} // namespace

void registerPostingForms()
{
    add<TF_User2>("TF_User2");
    add<TF_Djbz>("TF_Djbz");
    add<TF_Ckxlh>("TF_Ckxlh");
    add<TF_PrinSele>("TF_PrinSele");
}

} // namespace kav
