#pragma once

#include "docui/order_import_dialog.h"

namespace kav {

// "导入销售订单": the sales bill window (its parent) takes over approved sales orders.
class TF_Spxs_ImportDD : public OrderImportDialog {
    Q_OBJECT
public:
    TF_Spxs_ImportDD(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
