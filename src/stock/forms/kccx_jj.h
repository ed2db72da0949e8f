#pragma once

#include "stock/stock_query.h"
#include "widgets/modal_dialog.h"

class QDoubleSpinBox;

namespace kav {

// "修改当前库存均价": the average cost of one goods item in the warehouse of the
// current stock window (or in all of them).
class TF_Kccx_Jj : public ModalDialog {
    Q_OBJECT
public:
    TF_Kccx_Jj(Session& session, QWidget* parent, Prompt* prompt, const QString& goods, const QString& goodsName,
        const QString& warehouse, const QString& warehouseName, double average);

    QDoubleSpinBox* tjj = nullptr; // 新均价

    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }

private:
    StockQuery logic_;
    QString goods_;
    QString warehouse_;
};

} // namespace kav
