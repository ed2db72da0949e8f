#pragma once

#include "purchase/cgjh_import_dd.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace kav {

class DataGrid;
class TF_Cgjh;

// "导入采购订单": opened by the purchase receipt window (its parent), lists
// approved purchase orders with their open quantities and copies a whole
// order (单据表) or chosen order lines (明细表) into the receipt, with the
// order's header data into the receipt's header controls.
class TF_Cgjh_ImportDD : public ModalDialog {
    Q_OBJECT
public:
    TF_Cgjh_ImportDD(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    CgjhImportDD& logic() { return logic_; }

    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QComboBox* comCk = nullptr;
    QLineEdit* tkey = nullptr;
    QCheckBox* chkDone = nullptr; // "显示已完成单据"
    QRadioButton* rDjb = nullptr;
    QRadioButton* rMxb = nullptr;
    QCheckBox* chkOriginal = nullptr; // "导入单据的原始数量"
    QStackedWidget* pages = nullptr;
    DataGrid* gridOrders = nullptr;
    DataGrid* gridOrderLines = nullptr;
    QLabel* lOrder = nullptr;
    DataGrid* gridLines = nullptr;

    void btnSearchClick();
    void setOrderLines();
    void btnOKClick();
    void btnExportClick();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    void takeOver(const CgjhImportDD::Result& r, bool whole);

    CgjhImportDD logic_;
    TF_Cgjh* receipt_ = nullptr;
};

} // namespace kav
