#pragma once

#include "core/grid_query.h"
#include "core/lookups.h"

namespace kav {

// What the kit-materials picker shows: the active goods that have a bill of
// materials, and the materials of one of them with their total stock. The
// picker writes nothing; the document adds the materials as its lines.
namespace kit_materials {

SqlQuery productsQuery();
SqlQuery materialsQuery(const QString& product);
// The product list's search: name, short code, code and model number.
FilterGroup search(const QString& text);

} // namespace kit_materials
} // namespace kav
