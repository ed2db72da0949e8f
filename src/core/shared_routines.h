#pragma once

#include <QString>

namespace kav {

class Session;

// Code of the pseudo goods item that carries discounts and roundings.
inline const QString kYhspSn = QStringLiteral("00000000");

// Removes the goods pickers' scratch rows of the logged-in operator.
void clearTempSpxf(Session& session);
// Removes the operator's front-desk scratch lines of one sheet.
void deletePzzcTmp(Session& session, const QString& number);

// Gives every warehouse without one a zero stock row for the pseudo goods item.
void checkYhspKc(Session& session);

// Records on a goods item its secondary unit: its first auxiliary unit with a
// positive factor, else its base unit with factor 1. Errors are ignored.
void setSpFzdw(Session& session, const QString& goods);

// Adds an area typed for a partner to the area list when it is not there yet
// (next code, short code of the name). Nothing for an empty name.
void checkAddZone(Session& session, const QString& name);

// Attaches a contract to the document being saved.
void setHtDj(Session& session, const QString& contract, const QString& supplier, const QString& number);
// Deletes a contract row and then its local attachment file. The file is
// removed only when it lies directly inside the contract's folder; a contract
// kept on the remote server has no local file. A failed file deletion is not
// reported.
void deleteHt(Session& session, const QString& contract);

// Fixed call points with no behaviour of their own. The two checks answer
// "ok"; callers treat any other answer as a refusal and show it.
QString checkDjRq(Session& session, const QString& number, const QString& date);
QString checkUnShDj(Session& session, const QString& number);
void monthKcHook(Session& session, const QString& warehouse, const QString& month);

} // namespace kav
