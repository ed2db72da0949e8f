#include "app/register_forms.h"

#include "masterdata/forms/register_import_forms.h"
#include "masterdata/forms/register_masterdata_forms.h"
#include "masterdata/forms/register_partner_forms.h"
#include "masterdata/forms/staff_dialogs.h"
#include "posting/forms/register_posting_forms.h"
#include "purchase/forms/register_purchase_forms.h"
#include "widgets/form_registry.h"

namespace kav {

void registerForms()
{
    registerPartnerForms();
    registerPostingForms();
    registerStaffForms();
    registerMasterdataForms();
    registerImportForms();
    registerPurchaseForms();
}

} // namespace kav
