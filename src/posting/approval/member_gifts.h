#pragma once

#include <QDate>
#include <QString>

namespace kav {

class Db;
class Session;
struct LedgerRowKind;

// What is un-approved: a sales bill or a sales return.
enum class MemberShareBack { Sale, Return };

// Members' share of a POS-flagged sales bill or return is taken back when
// the document is un-approved. Runs inside the un-approval's transaction;
// errors propagate.
void unCheckHyXf(Session& session, const QString& djh, const QString& hySn, MemberShareBack mode,
    const QDate& today = QDate::currentDate());

// Gifts taken for member points (ledger rows "dh") leave stock by their
// amount and keep the average; the revaluing replay counts their quantity
// against stock. Registered at start.
LedgerRowKind pointsGiftLedgerRow();

// The member class whose points range holds `points`; "100001" when none.
QString getHyFlByJf(Db& db, qint64 points);

// The spending remainder not yet turned into points, when the points rules
// carry it.
void setHyYe(Session& session, const QString& hySn);

// Books the recharge-gift instalments that have fallen due. Runs after each
// login; all or nothing, and never raises.
void grantHyZs(Session& session, const QDate& today = QDate::currentDate());

} // namespace kav
