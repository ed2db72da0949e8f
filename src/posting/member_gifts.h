#pragma once

#include <QDate>
#include <QString>

namespace kav {

class Db;
class Session;

// Members' share of a POS-flagged sales bill or return is taken back when
// the document is un-approved ("unXS" for a bill, "unXT" for a return).
// Runs inside the un-approval's transaction; errors propagate.
void unCheckHyXf(Session& session, const QString& djh, const QString& hySn, const QString& mode,
                 const QDate& today = QDate::currentDate());

// The member class whose points range holds `points`; "100001" when none.
QString getHyFlByJf(Db& db, qint64 points);

// The spending remainder not yet turned into points, when the points rules
// carry it.
void setHyYe(Session& session, const QString& hySn);

// Books the recharge-gift instalments that have fallen due. Runs after each
// login; all or nothing, and never raises.
void grantHyZs(Session& session, const QDate& today = QDate::currentDate());

}  // namespace kav
