#include "purchase/forms/register_purchase_forms.h"

#include "core/session.h"
#include "docui/docframe_import.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgd_add.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/forms/cgd_sele.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "purchase/forms/cgth.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "purchase/lines_import.h"
#include "widgets/form_registry.h"

namespace kav {

void registerPurchaseForms()
{
    FormRegistry& r = FormRegistry::instance();
    r.add(QStringLiteral("TF_Cgjh"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgjh(s, parent); });
    r.add(QStringLiteral("TF_Cgd"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgd(s, parent); });
    // The order's dialogs work for the order window they are opened from.
    r.add(QStringLiteral("TF_Cgd_Add"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgd_Add(s, parent); });
    r.add(QStringLiteral("TF_Cgd_Sele"), [](Session& s, QWidget* parent) -> QDialog* {
        auto* form = qobject_cast<TF_Cgd*>(parent);
        return form ? new TF_Cgd_Sele(s, form->currentEditorTarget(), parent) : nullptr;
    });
    r.add(QStringLiteral("TF_Cgd_Modi"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgd_Modi(s, s.dlg.seleSn, parent); });
    r.add(QStringLiteral("TF_Cgjh_ImportDD"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Cgjh_ImportDD(s, parent); });
    // The Excel imports of lines; each works on the kind of the window that
    // opens it, so the order window only names its own.
    DocLinesImportForm::registerAs(QStringLiteral("TF_Cgjh_Import"), [] { return purchaseLineImport(true); });
    DocLinesImportForm::registerAs(QStringLiteral("TF_Cgd_Import"), [] { return purchaseLineImport(false); });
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
