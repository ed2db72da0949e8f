#include "purchase/forms/register_purchase_forms.h"

#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPurchaseForms()
{
    FormRegistry& r = FormRegistry::instance();
    r.add(QStringLiteral("TF_Cgjh"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgjh(s, parent); });
    r.add(QStringLiteral("TF_Cgth"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgth(s, parent); });
    r.add(QStringLiteral("TF_Cgth_Zdth_Search"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgth_Zdth_Search(s, parent); });
    // Opened from a search dialog, it fills that dialog's supplier box.
    r.add(QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"), [](Session& s, QWidget* parent) -> QDialog* {
        auto* search = qobject_cast<TF_Cgth_Zdth_Search*>(parent);
        return new TF_Cgth_Zdth_Search_GhsSele(s, search ? search->tghs : nullptr, parent);
    });
}

} // namespace kav
