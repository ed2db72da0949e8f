#pragma once

#include "core/lookups.h"

namespace kav {

class Prompt;
class Session;

// The customers offered for copying into the suppliers: the enabled ones, or,
// under the warehouse binding of partners for an operator outside the
// administrator role, those of all warehouses and of the operator's
// warehouses (disabled ones included).
SqlQuery copyableCustomersQuery(Session& session);

// Makes a new supplier of the customer with this id; refused when a supplier
// of that name exists. Its code, or "" when refused.
QString copyCustomerToSupplier(Session& session, Prompt& prompt, qint64 customerId);

} // namespace kav
