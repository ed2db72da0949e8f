#pragma once

#include "core/lookups.h"

#include <QDate>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The periods of the date menu of the log window.
enum class LogPeriod { Today, Yesterday, DayBeforeYesterday, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, All };

struct DateRange {
    QDate from;
    QDate to;
};

// "查看日志": the operation log (qmv_log) by date range and keyword, newest
// first, and its clearing.
class LogView {
public:
    LogView(Session& session, Prompt& prompt)
        : s_(session)
        , prompt_(prompt)
    { }

    // The dates a period of the menu sets, counted from `today`.
    static DateRange periodRange(LogPeriod period, const QDate& today);
    // The range the window opens with: the first of this month to today.
    static DateRange openingRange(const QDate& today) { return periodRange(LogPeriod::ThisMonth, today); }

    // Entries from the start of `from` up to 23:59:00 of `to` whose text or
    // operator contains the cleaned keyword (every entry for an empty one).
    static SqlQuery query(const QDate& from, const QDate& to, const QString& keyword);

    // May the operator clear the log (清除日志)?
    bool canClear() const;
    // "清空": deletes every entry, whatever the list shows, after the right
    // check and the question; `shownRows` is what the list shows (nothing
    // happens for an empty list). True when the log was cleared.
    bool clear(int shownRows);

private:
    Session& s_;
    Prompt& prompt_;
};

} // namespace kav
