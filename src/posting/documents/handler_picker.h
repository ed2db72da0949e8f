#pragma once

#include "core/combo_lists.h"
#include "core/grid_query.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Session;

// The handler picker of the document forms ("选择经办人"): active staff, the
// search over them and what a choice does to the opening form's handler combo.
class HandlerPicker {
public:
    explicit HandlerPicker(Session& session)
        : s_(session)
    { }

    // Active staff by id; under the warehouse scope only staff of all
    // warehouses or of a warehouse the operator is bound to.
    SqlQuery staffQuery() const;
    // Staff settings right: the add and modify buttons.
    bool canEditStaff() const;
    // The search box: the trimmed text in name, short code, duty, phone or address.
    static FilterGroup search(const QString& text);
    // The commission rate column: u_tc holds percent (5 is 5 %), shown with
    // two decimals and the sign after it.
    static QString rateText(const QVariant& rate);

    // What OK does to the opener's handler combo for the person named `name`.
    struct Refill {
        bool applies = false; // false: the opener's combo is left alone
        ComboList items; // the combo's new items
        QString select; // the item text to select; empty: none
    };
    // `callerForm`: the opener's name (dialogCaller), whose kind says
    // what the choice refills; `customer`: the document's customer, whose own
    // salesmen come first.
    Refill choose(const QString& callerForm, const QString& name, const QString& customer = {}) const;

private:
    Session& s_;
};

} // namespace kav
