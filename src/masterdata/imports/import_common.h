#pragma once

#include "core/combo_lists.h"
#include "platform/excel/excel_staging.h"

#include <QString>

#include <optional>

namespace kav {

class Prompt;
class Session;

// What the Excel imports of the goods catalogue share.

// The warehouses an import or a bill of materials may name: with operators
// bound to warehouses ("1") and outside the administrator role, those whose
// operator list holds the operator; else all. By id.
ComboList operatorWarehouses(Session& session);

// The goods dictionaries an import adds a missing name to.
enum class ImportDictionary { Unit, ModelNo, Colour };
// Adds `name` (cut to 64 characters) to the dictionary as the sheet gives it,
// when no entry has it: the goods and their units name it so. Nothing for an
// empty name.
void addMissingDictionaryName(Session& session, ImportDictionary kind, const QString& name);

} // namespace kav
