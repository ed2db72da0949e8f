#pragma once

#include "core/db/shown_row.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// Customer types are the price grades of sales; they are never added or
// deleted, only renamed.

// Renames the type `typeCode` to `name` (trimmed, cleaned); the customers of
// that type get the new name in their type-name copy. False when refused.
// The rename writes over the type as the dialog read it (by id: code and
// name); refused with the reason, writing nothing, when another PC renamed
// or removed it meanwhile.
bool renameCustomerType(Session& session, Prompt& prompt, const ShownRow& type, const QString& name);
bool renameCustomerType(Session& session, Prompt& prompt, const QString& typeCode, const QString& name);
// The type with that code as a window reads it.
ShownRow shownCustomerType(Session& session, const QString& typeCode);

// The customer retail type: a type chosen in the type list is not applied to
// a customer stored with it while that customer is being modified.
inline const QString kRetailCustomerType = QStringLiteral("1000");

} // namespace kav
