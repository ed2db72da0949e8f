/*
 * Supplies the staff list, its search filter and the refill of a calling form's handler box after
 * a pick. The list and the refill are separate queries: the first is narrowed by warehouse scope,
 * the second by the opener's staff flag or the customer. Nothing here touches a widget; the
 * results are returned for the caller to apply.
 */
#include "posting/handler_picker.h"

#include "core/number_format.h"
#include "core/rights.h"
#include "core/session.h"

namespace kav {

SqlQuery HandlerPicker::staffQuery() const
{
    SqlQuery q;
    q.sql = QStringLiteral("select * from qmv_user where u_jy=0");
    const QString scope = warehouseScope(s_, QStringLiteral("ck_sn"), q.params);
    // An empty scope adds no condition, so staff of every warehouse are listed.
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
    // Blank input gives an empty filter group instead of a search for an empty text.
    if (t.isEmpty())
        return {};
    return FilterGroup::search({ QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                                   QStringLiteral("u_tele"), QStringLiteral("u_address") },
        t);
}

QString HandlerPicker::rateText(const QVariant& rate)
{
    // The percent sign is a literal of the pattern: the value is not scaled.
    return rate.isNull() ? QString() : formatNumber(rate.toDouble(), QStringLiteral("0.00%;-0.00%"));
}

HandlerPicker::Refill HandlerPicker::choose(
    const QString& callerForm, const QString& name, const QString& customer) const
{
    // Opener -> staff flag of its handler list ("" all active staff).
    struct Opener {
        const char* form;
        const char* flag;
        bool sales; // salesmen may be bound to the customer
    };
    static const Opener openers[] = {
        { "jh", "u_cg", false },
        { "th", "u_cg", false },
        { "cgd", "u_cg", false },
        { "xs", "u_xs", true },
        { "xsth", "u_xs", true },
        { "kcdb", "u_kc", false },
        { "bsby", "u_kc", false },
        { "scrk", "u_cg", false },
        { "sctk", "u_cg", false },
        { "bmly", "", false },
        { "bmth", "", false },
    };
    Refill r;
    // Names must match exactly, and an unknown opener falls through with applies not set.
    for (const Opener& o : openers) {
        if (callerForm != QString::fromUtf8(o.form))
            continue;
        r.applies = true;
        // With the setting at 1, "xs" and "xsth" get the customer's list and return before any
        // name is selected; otherwise they use "u_xs".
        if (o.sales && s_.settings.text(QStringLiteral("cs_xsyh")) == QLatin1String("1")) {
            // The customer's own salesmen first; the operator picks among them.
            r.items = setKhYwyList(s_, customer);
            return r;
        }
        r.items = setUserList(s_, QString::fromUtf8(o.flag));
        // The picked name is selected only if the refilled list holds it, since the flag may
        // exclude someone the staff list showed.
        for (const ComboItem& item : r.items) {
            if (item.text == name) {
                r.select = name;
                break;
            }
        }
        return r;
    }
    return r;
}

} // namespace kav
