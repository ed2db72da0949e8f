#pragma once

#include <QString>

namespace kav {

class Session;
struct PartnerKind;

// What a customer's or supplier's record means to the party ledger: its
// opening amount, whether anything else names it, and its code.

// Books the opening amount of a new party as an approved registration
// (YS "期初应收款" / YF "期初应付款") of `date` and copies it into the party
// ledger as an amount due. Nothing for an amount of 0 unless `evenZero`
// (the import books a zero amount that a workbook states). `note` replaces
// the kind's opening note when given.
void bookOpeningAmount(Session& session, const PartnerKind& kind, const QString& code, double amount,
    const QString& date, const QString& note = {}, bool evenZero = false);

// The opening amount may be changed while the opening row is still the
// party's newest ledger row.
bool isOpeningAmountEditable(Session& session, const PartnerKind& kind, const QString& code);

// Sets the amount of the opening row and of its registration and replays the
// party's balance from that row; the other rows of the account keep their
// amounts. The party's balance column follows the replay.
void changeOpeningAmount(Session& session, const PartnerKind& kind, const QString& code, double amount);

// Does any document, or any ledger row other than the opening one, name the party?
bool partnerHasBusiness(Session& session, const PartnerKind& kind, const QString& code);

// The code of a new party: one above every code in use in the party table,
// in the party ledger, in the invoice register and in the documents of that
// kind, so that the rows a deleted party left behind never pass to a new
// one. "100001" for the first.
QString newPartnerCode(Session& session, const PartnerKind& kind);

// Removes a party with its registrations, its ledger rows and its money
// movements in the cash journal, and replays every cash account those
// movements touched, in one transaction (a savepoint inside the caller's).
// False, with nothing removed, when the party has business by the time the
// transaction looks.
bool removePartner(Session& session, const PartnerKind& kind, const QString& code);

} // namespace kav
