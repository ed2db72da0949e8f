#pragma once

#include <QString>
#include <QTime>

namespace kav {

class Session;

// Cost prices of a goods item in a warehouse, rounded to the amount decimals.
// A goods item with a fixed cost price (g_gdcbj) always costs its purchase
// price g_jj. Missing rows fall through to the next source, finally 0.

// Current cost: the warehouse's moving average, else the goods' average.
double getCbj(Session& session, const QString& goods, const QString& warehouse);

// Cost at a moment: the average after the last movement up to `date` (a date
// without time counts up to `now` of that day), else as getCbj.
double getCbjAt(Session& session, const QString& goods, const QString& warehouse, const QString& date,
    const QTime& now = QTime::currentTime());

// Cost in force just before ledger row `ledgerId` dated `date`.
double getCbjBeforeId(
    Session& session, const QString& goods, const QString& warehouse, const QString& date, qint64 ledgerId);

} // namespace kav
