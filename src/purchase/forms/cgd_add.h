#pragma once

#include "docui/docframe_picker.h"

namespace kav {

// "增加商品(采购订单)": the goods picker of purchase orders, the shared picker
// on the order kind (no serial numbers on its lines). Opened by TF_Cgd, which
// sets its target; one created through the form registry under a TF_Cgd
// takes that window's target and line editor.
class TF_Cgd_Add : public DocPickerDialog {
    Q_OBJECT
public:
    TF_Cgd_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
