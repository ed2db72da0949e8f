#pragma once

#include <QString>

namespace kav {

class Session;

// What a discount balancing left behind, so that the form can tell the
// operator when the document does not settle at the amount typed.
struct DiscountBalanceResult {
    bool changed = false; // lines or header were written
    // False only when the spreading stops with a difference that no line can
    // absorb: the save refuses then. Otherwise the document settles as the
    // balancing leaves it: at the lines' new total, which a last pass that
    // overshoots leaves a little below the amount paid; at the due for a paid
    // amount at or above it; as saved without lines to spread over.
    bool settledAsTyped = true;
    double settledAmount = 0; // the header's due and paid afterwards
};

// A purchase receipt settled for `paid` instead of its amount due `due`: the
// difference goes onto a line of the pseudo goods "00000000" (setting cs_xsjgts
// "1"), or is spread over the lines with a quantity ("0"), after which the
// header's due and paid amounts both become the new line total. The spreading
// always ends; a remainder that equal shares cannot place goes onto the largest
// line that can take it. Runs inside the caller's transaction.
DiscountBalanceResult balanceCgjhCe(Session& session, const QString& djh, double paid, double due);

// The same for a sales bill; gift lines (t_zp not empty) keep their amounts.
DiscountBalanceResult balanceSpxsCe(Session& session, const QString& djh, double received, double due);

// Adds to a sales bill the line of the pseudo goods "00000000" that carries
// `amount` (negative for a discount), whatever the balancing setting: the
// front desk books the difference of its settlement this way, with the
// columns of its own line (empty serial numbers, ids "0"). Runs inside the
// caller's transaction.
void addSpxsBalanceLine(Session& session, const QString& djh, double amount);

// The refusal when balancing cannot bring the lines to the amount paid.
QString unbalancedText(double paid, double settled);

} // namespace kav
