/*
 * Enters the import, bulk goods and bill-of-materials windows in the form registry and opens four
 * of them from there. registerImportForms() has to run before the open functions, because they
 * find their window by the name registered here.
 */
#include "masterdata/imports/forms/register_import_forms.h"

#include "masterdata/goods/forms/bulk_forms.h"
#include "masterdata/imports/forms/import_goods_form.h"
#include "masterdata/imports/forms/import_partner_form.h"
#include "masterdata/imports/forms/import_values_form.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "masterdata/kits/forms/bom_import_form.h"
#include "widgets/form_registry.h"

#include <memory>

namespace kav {

namespace {

// The bulk tools read the selection of the goods list that opens them.
template <class F> void registerTool(const QString& name)
{
    // These windows take the selection as a fourth constructor argument. It is read from c.parent
    // when the window is created, not at registration, so it is the selection at the time of
    // opening.
    registerForm(name, [](const FormContext& c) -> QDialog* {
        return new F(c.session, c.parent, c.prompt, GoodsSelection::of(c.parent));
    });
}

bool run(const char* name, Session& session, QWidget* parent)
{
    // The window is deleted on return although it may have a parent; Qt then takes it off the
    // parent's list, so it is not deleted twice.
    std::unique_ptr<QDialog> dlg(FormRegistry::instance().create(QString::fromUtf8(name), session, parent));
    if (!dlg)
        return false;
    // The dialog's result is dropped: true is returned after a cancel too, and false only when the
    // registry made no window.
    dlg->exec();
    return true;
}

} // namespace

void registerImportForms()
{
    // The strings are the lookup keys and do not follow a renamed class; the names passed to run()
    // below must match them exactly.
    registerForm<TF_Spxxgl_Import>(QStringLiteral("TF_Spxxgl_Import"));
    registerForm<TF_Spxxgl_ImportDj>(QStringLiteral("TF_Spxxgl_ImportDj"));
    registerForm<TF_Spxxgl_ImportKw>(QStringLiteral("TF_Spxxgl_ImportKw"));
    registerForm<TF_Spxxgl_ImportFzdw>(QStringLiteral("TF_Spxxgl_ImportFzdw"));
    registerForm<TF_Khgl_Import>(QStringLiteral("TF_Khgl_Import"));
    registerForm<TF_Ghsgl_Import>(QStringLiteral("TF_Ghsgl_Import"));
    registerForm<TF_Cppl>(QStringLiteral("TF_Cppl"));
    registerForm<TF_Cppl_Add2>(QStringLiteral("TF_Cppl_Add2"));
    registerForm<TF_Cppl_Import>(QStringLiteral("TF_Cppl_Import"));
    registerForm<TF_Cppl_Import2>(QStringLiteral("TF_Cppl_Import2"));
    registerForm<TF_Spxxgl_Class>(QStringLiteral("TF_Spxxgl_Class"));
    registerTool<TF_Spxxgl_JmModi>(QStringLiteral("TF_Spxxgl_JmModi"));
    registerTool<TF_Spxxgl_Zdkc>(QStringLiteral("TF_Spxxgl_Zdkc"));
    registerTool<TF_Spxxgl_Pfj>(QStringLiteral("TF_Spxxgl_Pfj"));
    registerTool<TF_Spxxgl_Move>(QStringLiteral("TF_Spxxgl_Move"));
    registerTool<TF_Spxxgl_Dele>(QStringLiteral("TF_Spxxgl_Dele"));
}

bool openGoodsImport(Session& session, QWidget* parent)
{
    return run("TF_Spxxgl_Import", session, parent);
}

bool openCustomerImport(Session& session, QWidget* parent)
{
    return run("TF_Khgl_Import", session, parent);
}

bool openSupplierImport(Session& session, QWidget* parent)
{
    return run("TF_Ghsgl_Import", session, parent);
}

// Opens only the main window; the other TF_Cppl_ windows are registered above but have no function
// here.
bool openBillsOfMaterials(Session& session, QWidget* parent)
{
    return run("TF_Cppl", session, parent);
}

} // namespace kav
