/*
 * Turns a menu period into dates, builds the log query from dates and keyword, and empties the
 * log. The first two are static and touch no database: the query is only returned, with its values
 * bound apart from the text. Clearing alone uses the session and the prompt.
 */
#include "masterdata/sets/log_view.h"

#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

constexpr int kClearLogRight = 11; // qtcz: 清除日志

} // namespace

// Both ends belong to the range. For 2024-03-15, LastSevenDays gives 03-08 to 03-15, LastMonth
// gives 02-01 to 03-15, and PreviousMonth gives 02-01 to 02-29.
DateRange LogView::periodRange(LogPeriod period, const QDate& today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // Counted from a first of the month, so no day is cut to fit a shorter month; January goes
    // back to December of the year before.
    const QDate lastMonthStart = monthStart.addMonths(-1);
    switch (period) {
    case LogPeriod::Today:
        return { today, today };
    case LogPeriod::Yesterday:
        return { today.addDays(-1), today.addDays(-1) };
    case LogPeriod::DayBeforeYesterday:
        return { today.addDays(-2), today.addDays(-2) };
    case LogPeriod::LastSevenDays:
        return { today.addDays(-7), today };
    case LogPeriod::LastMonth:
        return { lastMonthStart, today };
    case LogPeriod::ThisMonth:
        return { monthStart, today };
    case LogPeriod::PreviousMonth:
        return { lastMonthStart, monthStart.addDays(-1) };
    case LogPeriod::All:
        return { QDate(2000, 1, 1), QDate(9999, 12, 31) };
    }
    return { today, today };
}

SqlQuery LogView::query(const QDate& from, const QDate& to, const QString& keyword)
{
    // The keyword's "_" matches any one character, as a LIKE pattern does.
    const QString key = QLatin1Char('%') + likeWildcards(toSafeText(keyword.trimmed())) + QLatin1Char('%');
    // The bound values follow the order of the question marks; `key` stands twice, once for each
    // LIKE.
    return { QStringLiteral("select * from qmv_log where log_time>=? and log_time<=? "
                            "and (log_note like ? escape '\\' or a_name like ? escape '\\') order by id desc"),
        { from.toString(kDateFormat), to.toString(kDateFormat) + QStringLiteral(" 23:59:00"), key, key } };
}

bool LogView::canClear() const
{
    return hasRight(s_, RightModule::qtcz, kClearLogRight);
}

bool LogView::clear(int shownRows)
{
    if (!canClear()) {
        prompt_.info(QStringLiteral("您没有权限进行") + QStringLiteral("清除日志！"));
        return false;
    }
    // Comes before the question, so an empty list ends quietly without asking.
    if (shownRows <= 0)
        return false;
    if (!prompt_.ask(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？")))
        return false;
    Db& db = s_.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_log"));
    tx.commit();
    return true;
}

} // namespace kav
