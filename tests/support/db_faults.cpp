/*
 * Makes chosen database statements fail through a trigger, and compares table contents before and
 * after as text. injectFault and removeFault work as a pair and share the name of the table hit,
 * which a server needs to drop the trigger. snapshotOf turns each table into a list of row texts,
 * and snapshotDifference reports where two such lists part.
 */
#include "db_faults.h"

#include <algorithm>

using kav::Db;

namespace kavtest {

namespace {
// The table of the trigger injectFault made on a server account set.
QString faultTable;
} // namespace

void injectFault(Db& db, const QString& event, const QString& condition)
{
    // A temp trigger belongs to this connection alone: statements sent over another connection do
    // not meet the fault.
    if (!db.isServer()) {
        db.exec(QStringLiteral(
            "create temp trigger injected_fault %1 when %2 begin select raise(abort,'injected fault'); end")
                    .arg(event, condition));
        return;
    }
    // The last word of the event is the table: "before update on qmv_goods" gives "qmv_goods". An
    // event must therefore end with the table name.
    faultTable = event.section(QLatin1Char(' '), -1);
    db.exec(QStringLiteral("create or replace function kav_injected_fault() returns trigger language plpgsql as "
                           "$$ begin raise exception 'injected fault'; end $$"));
    // PostgreSQL wants a boolean after "when" and rejects the number 1, so the default condition
    // becomes "true".
    db.exec(
        QStringLiteral("create trigger injected_fault %1 for each row when (%2) execute function kav_injected_fault()")
            .arg(event, condition == QLatin1String("1") ? QStringLiteral("true") : condition));
}

void removeFault(Db& db)
{
    if (!db.isServer()) {
        db.exec(QStringLiteral("drop trigger if exists temp.injected_fault"));
        return;
    }
    // Empty when no fault was made since the last removal; the call then does nothing.
    if (!faultTable.isEmpty())
        db.exec(QStringLiteral("drop trigger if exists injected_fault on %1").arg(faultTable));
    faultTable.clear();
}

Snapshot snapshotOf(Db& db, const QStringList& without)
{
    Snapshot snap;
    for (const QString& table : db.tableNames()) {
        if (!table.startsWith(QLatin1String("qmv")) || table == QLatin1String("qmv_log") || without.contains(table))
            continue;
        // The fixed order lets two snapshots be compared row by row; it needs an id column in each
        // table read here.
        const kav::Rows r = db.rows(QStringLiteral("select * from %1 order by id").arg(table));
        QStringList rows;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c) {
                if (!without.contains(table + '.' + r.columns().at(c)))
                    cells << r.columns().at(c) + '=' + r.text(i, c);
            }
            rows << cells.join('|');
        }
        if (without.contains(table + ".id"))
            rows.sort(); // rows written anew: compared by content, not position
        snap.insert(table, rows);
    }
    return snap;
}

QString snapshotDifference(const Snapshot& before, const Snapshot& after)
{
    QStringList out;
    // A table that `after` lacks counts as one with no rows.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QStringList& a = it.value();
        const QStringList b = after.value(it.key());
        if (a == b)
            continue;
        out << QStringLiteral("%1: %2 rows before, %3 after").arg(it.key()).arg(a.size()).arg(b.size());
        // Rows are paired by position, so one missing row shifts those after it: r1, r2, r3
        // against r2, r3 gives the count line and three pairs, seven lines in all. No further pair
        // is added once the report has 12 lines.
        for (int i = 0; i < std::max(a.size(), b.size()) && out.size() < 12; ++i) {
            const QString x = i < a.size() ? a.at(i) : QStringLiteral("(none)");
            const QString y = i < b.size() ? b.at(i) : QStringLiteral("(none)");
            if (x != y)
                out << QStringLiteral("  before: ") + x << QStringLiteral("  after:  ") + y;
        }
    }
    return out.join('\n');
}

} // namespace kavtest
