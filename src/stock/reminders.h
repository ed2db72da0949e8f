#pragma once

#include "core/combo_lists.h"
#include "core/lookups.h"

#include <optional>

namespace kav {

class Session;

// Today's reminders: goods below their minimum stock and customers who owe.
// The window opened from the stock panel and the one shown after login share
// this; `atLogin` selects the second's receivable list (with the handler).
class Reminders {
public:
    Reminders(Session& session, bool atLogin);

    // "所有仓库" first unless the operator is bound to warehouses.
    ComboList warehouses() const;
    // The customers of the pick list, within the operator's customer scope.
    SqlQuery customers() const;

    // Goods whose stock (in warehouse `warehouse`, or in total for "-1") is
    // below their minimum stock, lowest stock first.
    SqlQuery stockAlarm(const QString& warehouse, const QString& key) const;
    // The last account row of each customer who owes (balance not 0), or of
    // customer `customer` alone when given (an empty code then lists
    // nothing); limited to the operator's
    // customers when the lists are scoped to warehouses.
    SqlQuery receivables(const std::optional<QString>& customer) const;

    // Foot-line texts.
    static QString stockCountText(int rows);
    static QString receivableCountText(int rows);

private:
    Session& session_;
    bool atLogin_;
};

} // namespace kav
