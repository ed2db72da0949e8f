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

template <class F> void add(const char* name)
{
    FormRegistry::instance().add(
        QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* { return new F(session, parent); });
}

// The bulk tools read the selection of the goods list that opens them.
template <class F> void addTool(const char* name)
{
    FormRegistry::instance().add(QLatin1String(name), [](Session& session, QWidget* parent) -> QDialog* {
        return new F(session, parent, nullptr, GoodsSelection::of(parent));
    });
}

bool run(const char* name, Session& session, QWidget* parent)
{
    std::unique_ptr<QDialog> dlg(FormRegistry::instance().create(QLatin1String(name), session, parent));
    if (!dlg)
        return false;
    dlg->exec();
    return true;
}

} // namespace

void registerImportForms()
{
    add<TF_Spxxgl_Import>("TF_Spxxgl_Import");
    add<TF_Spxxgl_ImportDj>("TF_Spxxgl_ImportDj");
    add<TF_Spxxgl_ImportKw>("TF_Spxxgl_ImportKw");
    add<TF_Spxxgl_ImportFzdw>("TF_Spxxgl_ImportFzdw");
    add<TF_Khgl_Import>("TF_Khgl_Import");
    add<TF_Ghsgl_Import>("TF_Ghsgl_Import");
    add<TF_Cppl>("TF_Cppl");
    add<TF_Cppl_Add2>("TF_Cppl_Add2");
    add<TF_Cppl_Import>("TF_Cppl_Import");
    add<TF_Cppl_Import2>("TF_Cppl_Import2");
    add<TF_Spxxgl_Class>("TF_Spxxgl_Class");
    addTool<TF_Spxxgl_JmModi>("TF_Spxxgl_JmModi");
    addTool<TF_Spxxgl_Zdkc>("TF_Spxxgl_Zdkc");
    addTool<TF_Spxxgl_Pfj>("TF_Spxxgl_Pfj");
    addTool<TF_Spxxgl_Move>("TF_Spxxgl_Move");
    addTool<TF_Spxxgl_Dele>("TF_Spxxgl_Dele");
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

bool openBillsOfMaterials(Session& session, QWidget* parent)
{
    return run("TF_Cppl", session, parent);
}

} // namespace kav
