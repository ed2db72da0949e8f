/*
 * Binds the shared order import to the purchase order tables.
 */
#include "purchase/cgjh_import_dd.h"

#include "purchase/cgd.h"

namespace kav {

CgjhImportDD::CgjhImportDD(Session& session)
    : OrderImport(session, purchaseOrderTables())
{ }

} // namespace kav
