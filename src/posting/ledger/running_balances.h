#pragma once

#include "posting/kinds/party_accounts.h"

#include <QString>

namespace kav {

class Session;

// Running balances of the party ledger (qmv_ysyfk), the invoice register
// (qmv_fpdjb) and the cash journal (qmv_xjyh). A posting inserts its row with a
// provisional balance (from the "...At" lookups, or 0 for cash rows) and then
// replays the ledger from the row's date; an un-posting deletes its rows and
// replays from the document's date. Rows are ordered by the date text, then id.
// Balances are not rounded. The replays run inside the caller's transaction
// (their own when there is none).

// Balance of the party after its last row dated up to `date` (inclusive), among
// rows with id below `idLimit` when that is above 0; 0 when there is none.
double getYsyfkLjjeAt(Session& session, const QString& party, const QString& type, qint64 idLimit, const QString& date);

// The party's current balance rounded to the total decimals, as text ("0" when
// the account has no row). Shown on printed documents.
QString getYsyfkLjje(Session& session, const QString& party, const QString& type);

// Replays the party account from `date` and copies the final balance to the
// party's master row (kh_lwje or ghs_lwje).
void recalcYsyfkLjje(Session& session, const QString& party, const QString& type, const QString& date);

// Balance of the party's invoice register over approved rows up to `date`.
double getFpdjbLjjeAt(Session& session, const QString& party, const QString& type, qint64 idLimit, const QString& date);

// Replays the party's invoice register (approved rows only) from `date`.
void recalcFpdjbLjje(Session& session, const QString& party, const QString& type, const QString& date);

// Current balance of a cash or bank account (rows that count, xj_chk='1').
double getXjyhLjje(Session& session, const QString& account);

// Replays the cash account from `date`.
void recalcXjyhLjje(Session& session, const QString& account, const QString& date);

} // namespace kav
