#pragma once

#include "core/grid_query.h"
#include "core/lookups.h"

namespace kav {

class Prompt;
class Session;
struct DocContext;

// What the kit-materials picker shows: the active goods that have a bill of
// materials, and the materials of one of them with their total stock. The
// picker writes nothing; the document adds the materials as its lines.
namespace kit_materials {

SqlQuery productsQuery();
SqlQuery materialsQuery(const QString& product);
// The product list's search: name, short code, code and model number.
FilterGroup search(const QString& text);

// Before `kits` kits of `product` go out of the document's warehouse (a
// sales bill's or a requisition's kit materials): the first material short
// of stock there, else the first without stock there, is refused when
// negative stock is not allowed and asked about when it is. False: nothing
// is to be added.
bool stockCheck(Session& session, Prompt& prompt, const DocContext& doc, const QString& product, double kits);

} // namespace kit_materials
} // namespace kav
