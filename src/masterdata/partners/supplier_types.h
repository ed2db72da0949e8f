#pragma once

#include <QString>

namespace kav {

class Prompt;
class Session;

// Supplier types classify suppliers for the list and its search; a supplier
// holds its type by name.

// Adds a type (id 0) or changes the type with this id. `isDefault` marks it
// as the one default type. False when refused.
bool saveSupplierType(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault);
// Deletes a type no supplier uses, after the question. True when deleted.
bool deleteSupplierType(Session& session, Prompt& prompt, qint64 id);

} // namespace kav
