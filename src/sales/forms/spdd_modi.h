#pragma once

#include "docui/order_modi_dialog.h"

namespace kav {

// "修改开单日期" of a pending sales order.
class TF_Spdd_Modi : public OrderModiDialog {
    Q_OBJECT
public:
    TF_Spdd_Modi(Session& session, const QString& number, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
