#include "stock/forms/register_stock_forms.h"

#include "stock/forms/djcx.h"
#include "stock/forms/kccx.h"
#include "stock/forms/qmvtj_tb.h"
#include "stock/forms/reminders_form.h"
#include "widgets/form_registry.h"

namespace kav {

void registerStockForms()
{
    FormRegistry& r = FormRegistry::instance();
    r.add(QStringLiteral("TF_Kccx"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Kccx(s, parent); });
    r.add(QStringLiteral("TF_Kcbj"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Kcbj(s, parent); });
    r.add(QStringLiteral("TF_Sjtx"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Sjtx(s, parent); });
    r.add(QStringLiteral("TF_Djcx"), [](Session& s, QWidget* parent) -> QDialog* { return new TF_Djcx(s, parent); });
    // Opened by the purchase-sales-stock detail window, which re-reads its
    // list after the dialog closes.
    r.add(QStringLiteral("TF_Qmvtj_Tb"),
        [](Session& s, QWidget* parent) -> QDialog* { return new TF_Qmvtj_Tb(s, parent, nullptr); });
}

} // namespace kav
