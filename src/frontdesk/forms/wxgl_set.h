#pragma once

#include "core/db/shown_row.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QDateTimeEdit;

namespace kav {

// "维修状态设置": the repair, pickup and settlement state of one order. From
// 客户取件 a saved "已完成" settles and posts the order.
class TF_Wxgl_Set : public ModalDialog {
    Q_OBJECT
public:
    enum class Mode {
        State, // "wxgl_zt": repair and settlement state of an open order
        Pickup, // "wxgl_qz": the customer's pickup
        Settlement, // "wxgl_zt2": settlement state and date of an archived order
    };
    // `order` as the workbench's list showed it: the save goes on only while
    // the order is still so.
    TF_Wxgl_Set(Session& session, QWidget* parent, Prompt* prompt, const ShownRow& order, Mode mode);

    QLabel* gldjh = nullptr;
    QLabel* wx_spmc = nullptr;
    QComboBox* comZt = nullptr;
    QComboBox* comQz = nullptr;
    QDateTimeEdit* tqjrq = nullptr;
    QComboBox* comJszt = nullptr;
    QLineEdit* tjsrq = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override;

private:
    ShownRow order_;
    QString number_;
    Mode mode_;
};

} // namespace kav
