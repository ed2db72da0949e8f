#pragma once

#include "frontdesk/qt_sheet.h"
#include "widgets/modal_dialog.h"

class QLabel;
class QLineEdit;

namespace kav {

// "配置结算单": the front desk's settlement of a sheet. The settled amount
// starts at the total and the discount at 0; what is left goes on the
// customer's account. 确定F5 confirms, 取消Esc leaves.
class TF_Fukuan : public ModalDialog {
    Q_OBJECT
public:
    TF_Fukuan(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    // Shows the total and resets the amounts; the dialog is reused while
    // submissions are refused.
    void start(double total);
    QtSettlement settlement() const;

    QLabel* yfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QLineEdit* tyhje = nullptr;
    QLineEdit* tjzje = nullptr;

protected:
    void saveKey() override { btnOkClick(); }

private:
    void btnOkClick();
    void recompute();

    double total_ = 0;
};

} // namespace kav
