#pragma once

#include "docui/docframe_line_editor.h"

class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// "商品信息(采购退货)": the line editor of purchase returns. Beside the shared
// editor it lists the serial numbers in stock in the return's warehouse; the
// selected ones are taken into the serial box (the quantity follows them).
class TF_Cgth_Sele : public DocLineEditorDialog {
    Q_OBJECT
public:
    TF_Cgth_Sele(Session& session, const LineEditorTarget& target, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    DataGrid* gridCh = nullptr; // 可选串号
    QLineEdit* tChKey = nullptr; // filter of the list
    QPushButton* btnTakeCh = nullptr;

    // Takes the selected serials of the list (as filtered) into the serial box.
    void takeSerials();
};

} // namespace kav
