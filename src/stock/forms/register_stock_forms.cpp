#include "stock/forms/register_stock_forms.h"

#include "stock/forms/bsby.h"
#include "stock/forms/djcx.h"
#include "stock/forms/kccx.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock/forms/qmvtj_tb.h"
#include "stock/forms/reminders_form.h"
#include "widgets/form_registry.h"

namespace kav {

void registerStockForms()
{
    registerForm<TF_Kccx>(QStringLiteral("TF_Kccx"));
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
}

} // namespace kav
