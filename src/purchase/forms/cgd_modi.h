#pragma once

#include "docui/order_modi_dialog.h"

namespace kav {

// "修改开单日期" of a pending purchase order.
class TF_Cgd_Modi : public OrderModiDialog {
    Q_OBJECT
public:
    TF_Cgd_Modi(Session& session, const QString& number, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
