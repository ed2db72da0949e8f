/*
 * Fills the form registry with the stock windows, pairing each string key with the class or
 * factory that builds the window, so that a form can be asked for by name without its header.
 */
#include "stock/forms/register_stock_forms.h"

#include "docui/docframe_import.h"
#include "stock/bmly_doc.h"
#include "stock/forms/bmly.h"
#include "stock/forms/bmth.h"
#include "stock/forms/bsby.h"
#include "stock/forms/djcx.h"
#include "stock/forms/kccx.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock/forms/qmvtj_tb.h"
#include "stock/forms/reminders_form.h"
#include "stock/forms/scrk.h"
#include "stock/scrk_doc.h"
#include "widgets/form_registry.h"

namespace kav {

void registerStockForms()
{
    registerForm<TF_Kccx>(QStringLiteral("TF_Kccx"));
    // TF_Kcbj and TF_Sjtx are one reminders window: both derive from RemindersForm and differ in
    // passing atLogin as false or true.
    registerForm<TF_Kcbj>(QStringLiteral("TF_Kcbj"));
    registerForm<TF_Sjtx>(QStringLiteral("TF_Sjtx"));
    registerForm<TF_Djcx>(QStringLiteral("TF_Djcx"));
    // Opened by the purchase-sales-stock detail window, which re-reads its
    // list after the dialog closes.
    registerForm<TF_Qmvtj_Tb>(QStringLiteral("TF_Qmvtj_Tb"));
    registerForm<TF_Kcdb>(QStringLiteral("TF_Kcdb"));
    registerForm<TF_Kcdb_Cx>(QStringLiteral("TF_Kcdb_Cx"));
    registerForm<TF_Bsby>(QStringLiteral("TF_Bsby"));
    registerForm<TF_Bsby_Cx>(QStringLiteral("TF_Bsby_Cx"));
    registerForm<TF_Kcpd>(QStringLiteral("TF_Kcpd"));
    registerForm<TF_Bmly>(QStringLiteral("TF_Bmly"));
    registerForm(QStringLiteral("TF_Bmly_Import"), DocLinesImportForm::factory(bmly::requisitionLineImport));
    registerForm<TF_Bmth>(QStringLiteral("TF_Bmth"));
    registerForm<TF_Scrk>(QStringLiteral("TF_Scrk"));
    // The production receipt's captions name this same string as their importForm, so a rename has
    // to be made in both places.
    registerForm(QStringLiteral("TF_Scrk_Import"), DocLinesImportForm::factory(scrk::receiptLineImport));
    registerForm<TF_Sctk>(QStringLiteral("TF_Sctk"));
}

} // namespace kav
