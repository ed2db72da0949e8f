/*
 * Chooses the tip to show, pages through the tips in a ring by id, and keeps the window's start-up
 * check box. currentId_ ties the steps together: opening sets it, paging moves from it, and each
 * shown tip is then marked in the table with the day's date, which the next opening uses to
 * choose.
 */
#include "masterdata/sets/tip_of_the_day.h"

#include "core/db/db.h"
#include "core/session.h"

namespace kav {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool TipOfTheDay::showAtStart()
{
    return session_.db().value(QStringLiteral("select t_mryt from qmv_txdisp")) == QLatin1String("1");
}

QString TipOfTheDay::open(bool showAtStart, const QDate& today)
{
    Db& db = session_.db();
    currentId_ = QStringLiteral("0");
    QString tip;
    // The tips not shown last come first, by id.
    const Rows r = db.rows(QStringLiteral("select * from qmv_mryt order by mr_state,id limit 2"));
    if (!r.empty()) {
        currentId_ = r.text(0, "id");
        const QString shownOn = r.text(0, "mr_rq");
        // A tip never dated or dated today is taken; one dated on another day gives way to the
        // second row, and a lone tip is shown again.
        if (shownOn.isEmpty() || shownOn == today.toString(QStringLiteral("yyyy-MM-dd"))) {
            tip = r.text(0, "mr_ts");
        } else if (r.size() > 1) {
            tip = r.text(1, "mr_ts");
            currentId_ = r.text(1, "id");
        } else {
            tip = db.value(QStringLiteral("select mr_ts from qmv_mryt order by id limit 1"));
            currentId_ = db.value(QStringLiteral("select id from qmv_mryt order by id limit 1"));
        }
    }
    // With no tips the id stays "0", and the check box is still stored.
    markShown(showAtStart, today);
    return tip;
}

QString TipOfTheDay::page(const QString& sql, const QString& wrapSql, bool showAtStart, const QDate& today)
{
    Db& db = session_.db();
    Rows r = db.rows(sql, { currentId_.toLongLong() });
    // Past the end the search starts over: with ids 1 to 3, next from 3 gives 1 and prev from 1
    // gives 3.
    if (r.empty())
        r = db.rows(wrapSql);
    if (r.empty())
        return {};
    currentId_ = r.text(0, "id");
    markShown(showAtStart, today);
    return r.text(0, "mr_ts");
}

QString TipOfTheDay::next(bool showAtStart, const QDate& today)
{
    return page(QStringLiteral("select * from qmv_mryt where id>? order by id limit 1"),
        QStringLiteral("select * from qmv_mryt order by id limit 1"), showAtStart, today);
}

QString TipOfTheDay::prev(bool showAtStart, const QDate& today)
{
    return page(QStringLiteral("select * from qmv_mryt where id<? order by id desc limit 1"),
        QStringLiteral("select * from qmv_mryt order by id desc limit 1"), showAtStart, today);
}

void TipOfTheDay::markShown(bool showAtStart, const QDate& today)
{
    Db& db = session_.db();
    Transaction tr(db);
    // Clearing all rows first leaves no earlier tip marked '1'; the dates of the others stay,
    // since open compares them.
    db.exec(QStringLiteral("update qmv_mryt set mr_state='0'"));
    db.exec(QStringLiteral("update qmv_mryt set mr_state='1',mr_rq=? where id=?"),
        { today.toString(QStringLiteral("yyyy-MM-dd")), currentId_.toLongLong() });
    db.exec(QStringLiteral("update qmv_txdisp set t_mryt=?"), { flag(showAtStart) });
    tr.commit();
}

void TipOfTheDay::exit(bool showAtStart)
{
    Db& db = session_.db();
    Transaction tr(db);
    db.exec(QStringLiteral("update qmv_txdisp set t_mryt=?"), { flag(showAtStart) });
    tr.commit();
}

} // namespace kav
