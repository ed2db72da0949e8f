#pragma once

#include "core/db/shown_row.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// Supplier types classify suppliers for the list and its search; a supplier
// holds its type by name.

// Adds a type (id 0) or changes the type with this id. `isDefault` marks it
// as the one default type. False when refused.
// A change writes only what the operator changed over the type as the list
// read it (a null `type` adds); refused with the reason, writing nothing,
// when another PC deleted it or changed what is changed here meanwhile.
bool saveSupplierType(Session& session, Prompt& prompt, const ShownRow& type, const QString& name, bool isDefault);
bool saveSupplierType(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault);
// Deletes a type no supplier uses, after the question; the use is looked at
// again after it, on the type the list read. True when deleted.
bool deleteSupplierType(Session& session, Prompt& prompt, const ShownRow& type);
bool deleteSupplierType(Session& session, Prompt& prompt, qint64 id);
// The type as a window reads it (by id: name and default flag).
ShownRow shownSupplierType(Session& session, qint64 id);

} // namespace kav
