#pragma once

#include "posting/documents/order_import.h"

namespace kav {

// "导入采购订单" (TF_Cgjh_ImportDD): a purchase receipt takes over the open
// quantities of approved purchase orders.
class CgjhImportDD : public OrderImport {
public:
    explicit CgjhImportDD(Session& session);
};

} // namespace kav
