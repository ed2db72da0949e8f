#pragma once

#include "widgets/modal_dialog.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace kav {

class DataGrid;

// A list window over rows keyed by `id`: the buttons 增加, 修改, 删除 and 退出
// above a grid; each window says whether a double click on a row is 修改.
// The grid keeps a current row after every reload, so the commands always
// have a row to act on.
class RecordListForm : public ModalDialog {
    Q_OBJECT
public:
    enum class RowDoubleClick { Modifies, DoesNothing };
    RecordListForm(Session& session, QWidget* parent, Prompt* prompt, RowDoubleClick doubleClick);

    DataGrid* grid = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Exit = nullptr;

    virtual void btn_AddClick() = 0;
    virtual void btn_ModiClick() = 0;
    virtual void btn_DeleClick() = 0;

protected:
    bool hasCurrentRow() const;
    qint64 currentId() const;

    // The buttons first, the grid last; a window adds its own rows between.
    QVBoxLayout* body = nullptr;
    // The row of buttons; a window adds its own before the closing stretch.
    QHBoxLayout* tools = nullptr;
};

} // namespace kav
