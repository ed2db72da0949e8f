#pragma once

#include "docui/docframe_line_editor.h"

namespace kav {

// "商品信息(采购退货)": the line editor of purchase returns. Beside the shared
// editor it lists the serial numbers in stock in the return's warehouse; the
// ticked ones are moved into the serial box (the quantity follows them).
class TF_Cgth_Sele : public DocLineEditorDialog {
    Q_OBJECT
public:
    TF_Cgth_Sele(Session& session, const LineEditorTarget& target, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
