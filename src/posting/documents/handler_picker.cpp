/*
 * Supplies the staff list, its search and its rate text, and works out how a chosen person changes
 * the opening form's combo. That last step depends on the opener's document kind and, for customer
 * documents, on a setting. Nothing is written to the database; the caller applies the returned
 * Refill.
 */
#include "posting/documents/handler_picker.h"

#include "core/number_format.h"
#include "core/rights.h"
#include "core/session.h"
#include "posting/kinds/dialog_callers.h"

namespace kav {

SqlQuery HandlerPicker::staffQuery() const
{
    // The scope call adds its bound values to q.params while it returns the condition, so that
    // text must go into the statement whenever it is not empty, or values and placeholders no
    // longer match.
    SqlQuery q;
    q.sql = QStringLiteral("select * from qmv_user where u_jy=0");
    const QString scope = warehouseScope(s_, QStringLiteral("ck_sn"), q.params);
    if (!scope.isEmpty())
        q.sql += QStringLiteral(" and ") + scope;
    q.sql += QStringLiteral(" order by id");
    return q;
}

bool HandlerPicker::canEditStaff() const
{
    return hasRight(s_, RightModule::qtcz, 4);
}

FilterGroup HandlerPicker::search(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return FilterGroup::search({ QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                                   QStringLiteral("u_tele"), QStringLiteral("u_address") },
        t);
}

// A null rate shows as blank, not as 0.00%; 5 gives 5.00%.
QString HandlerPicker::rateText(const QVariant& rate)
{
    // The percent sign is a literal of the pattern: the value is not scaled.
    return rate.isNull() ? QString() : formatNumber(rate.toDouble(), QStringLiteral("0.00%;-0.00%"));
}

HandlerPicker::Refill HandlerPicker::choose(
    const QString& callerForm, const QString& name, const QString& customer) const
{
    Refill r;
    const DocKind* k = dialogCaller(callerForm);
    // An unknown opener, or a kind that refills nothing, returns with applies still false.
    if (!k || k->handlerRefill == DocKind::HandlerRefill::None)
        return r;
    r.applies = true;
    const bool flagged = k->handlerRefill == DocKind::HandlerRefill::Flagged;
    if (flagged && k->party == PartyKind::Customer
        && s_.settings.text(QStringLiteral("cs_xsyh")) == QLatin1String("1")) {
        // The customer's own salesmen first; the operator picks among them.
        r.items = setKhYwyList(s_, customer);
        // Returns with select empty, so nobody is preselected, not even the person just chosen.
        return r;
    }
    r.items = setUserList(s_, flagged ? k->handlerFlag : QString());
    // The name is selected only if the new list holds exactly that text; otherwise select stays
    // empty.
    for (const ComboItem& item : r.items) {
        if (item.text == name) {
            r.select = name;
            break;
        }
    }
    return r;
}

} // namespace kav
