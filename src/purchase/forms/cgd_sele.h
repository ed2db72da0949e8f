#pragma once

#include "docui/docframe_line_editor.h"

namespace kav {

// "商品信息(采购订单)": the line editor of purchase orders, the shared line
// editor on the order kind.
class TF_Cgd_Sele : public DocLineEditorDialog {
    Q_OBJECT
public:
    TF_Cgd_Sele(Session& session, const LineEditorTarget& target, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
