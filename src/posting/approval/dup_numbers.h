#pragma once

#include <QString>

namespace kav {

class Session;

// Repairs a document number that several operators saved at once, before the
// document of that number is approved, for the kinds that ask for it
// (PostingKind::repairsDupNumbers); any other kind does nothing. When an approved document holds the number, that
// approver's pending duplicates are deleted and every other pending document
// gets a new number of its own date (header and the operator's lines). Else the
// operator whose pending header was saved first keeps the number and every
// other operator's document moves. An operator who moves keeps only his
// earliest pending header of the number. Runs inside the caller's transaction.
void resolveDupDjh(Session& session, const QString& djh, const QString& kind);

} // namespace kav
