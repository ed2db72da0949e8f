#pragma once

#include "docui/order_import_dialog.h"

namespace kav {

// "导入采购订单": the purchase receipt window (its parent) takes over approved purchase orders.
class TF_Cgjh_ImportDD : public OrderImportDialog {
    Q_OBJECT
public:
    TF_Cgjh_ImportDD(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
