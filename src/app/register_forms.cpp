/*
 * Brings the window registrations of the program's modules together behind one call. Each module
 * supplies its own function, and registerForms() runs them one after another, without conditions
 * and without a result to check.
 */
#include "app/register_forms.h"

#include "accounts/forms/register_accounts_forms.h"
#include "docui/register_document_forms.h"
#include "frontdesk/forms/register_frontdesk_forms.h"
#include "masterdata/goods/forms/register_masterdata_forms.h"
#include "masterdata/imports/forms/register_import_forms.h"
#include "masterdata/partners/forms/register_partner_forms.h"
#include "masterdata/sets/forms/register_settings_forms.h"
#include "masterdata/staff/forms/staff_dialogs.h"
#include "purchase/forms/register_purchase_forms.h"
#include "reports/forms/register_reports_forms.h"
#include "sales/forms/register_sales_forms.h"
#include "stock/forms/register_stock_forms.h"
#include "widgets/form_registry.h"

namespace kav {

// A new module needs two additions here: its header among the includes and its call in this list.
void registerForms()
{
    registerPartnerForms();
    registerDocumentForms();
    registerStaffForms();
    registerMasterdataForms();
    registerImportForms();
    registerPurchaseForms();
    registerSettingsForms();
    registerSalesForms();
    registerStockForms();
    registerAccountsForms();
    registerReportsForms();
    registerFrontdeskForms();
}

} // namespace kav
