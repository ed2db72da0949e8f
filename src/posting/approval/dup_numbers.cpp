/*
 * Settles which document keeps a number that several headers share. An approved header wins over
 * pending ones, and without one the pending group with the lowest id wins. The remaining groups,
 * one per operator, are renumbered in turn, header and lines together. An unknown kind, or one
 * without this repair, returns before a transaction is opened.
 */
#include "posting/approval/dup_numbers.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/session.h"
#include "posting/kinds/posting_kind.h"

namespace kav {

void resolveDupDjh(Session& session, const QString& djh, const QString& kind)
{
    const PostingKind* k = findPostingKind(kind);
    if (!k || !k->repairsDupNumbers)
        return;
    const struct {
        QString header, status, date, lines;
    } t { k->headerTable, k->statusCol, k->dateCol, k->lineTable };
    Db& db = session.db();
    // One transaction: renumbered statement by statement, a failure part way
    // would leave a header under its new number and its lines under the old.
    Transaction tx(db);
    // The count covers approved and pending headers alike, so a single header means there is
    // nothing to settle.
    if (db.value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(t.header), { djh })
        == QLatin1String("1")) {
        tx.commit();
        return;
    }

    bool taken = false;
    const QString approver
        = db.value(QStringLiteral("select a_name from %1 where %2=1 and gl_djh=? order by id desc limit 1")
                       .arg(t.header, t.status),
            { djh });
    if (!approver.isEmpty()) {
        db.exec(QStringLiteral("delete from %1 where %2=0 and a_name=? and gl_djh=?").arg(t.header, t.status),
            { approver, djh });
        if (db.value(QStringLiteral("select count(*) from %1 where %2=0 and gl_djh=?").arg(t.header, t.status), { djh })
            == QLatin1String("0")) {
            tx.commit();
            return;
        }
        // The approved header holds the number, so the loop below must skip nobody and moves each
        // remaining group.
        taken = true;
    }

    // The earliest saved pending header keeps the number when nobody approved it.
    const Rows pending = db.rows(QStringLiteral("select a_name,min(id) as rid from %1 where %2=0 and gl_djh=? "
                                                "group by a_name order by rid")
                                     .arg(t.header, t.status),
        { djh });
    // With nobody approved and pending ids 5 (A), 7 and 9 (B), A keeps the number, 7 gets a fresh
    // one and 9 is deleted.
    for (int i = 0; i < pending.size(); ++i) {
        if (!taken) {
            taken = true;
            continue;
        }
        const QVariant op = pending.raw(i, QStringLiteral("a_name"));
        const QVariant rid = pending.raw(i, QStringLiteral("rid"));
        const QString date = db.value(QStringLiteral("select %1 from %2 where id=?").arg(t.date, t.header), { rid });
        const QString fresh = getNewDjhByDate(session, t.lines, QStringLiteral("gl_djh"), kind, date);
        db.exec(QStringLiteral("update %1 set gl_djh=? where id=?").arg(t.header), { fresh, rid });
        // Lines are found by old number and operator, so the lines of all this operator's
        // duplicates follow the one header that stays.
        db.exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=? and a_name=?").arg(t.lines), { fresh, djh, op });
        db.exec(QStringLiteral("delete from %1 where %2=0 and gl_djh=? and a_name=? and id<>?").arg(t.header, t.status),
            { djh, op, rid });
    }
    tx.commit();
}

} // namespace kav
