#pragma once

#include "masterdata/goods/barcode_labels.h"
#include "widgets/modal_dialog.h"

class QFrame;
class QSpinBox;
class QToolButton;

namespace kav {

class DataGrid;

// "条码打印": the label queue, its goods panel, printing and the label layout.
class TF_Tmdy : public ModalDialog {
    Q_OBJECT
public:
    TF_Tmdy(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tgsn = nullptr;
    QToolButton* btnSele = nullptr;
    QLineEdit* tsl = nullptr;
    DataGrid* gridTm = nullptr;
    QFrame* RzPanel_Goods = nullptr;
    DataGrid* gridGoods = nullptr;

    void btnAddClick(); // "增加(F4)"
    void btnSeleClick();
    void btnGoodsOKClick(); // "确定(F5)" of the goods panel
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnDesignClick(); // "条码设置"
    void tgsnKeyUp(); // the goods panel follows the typed text

protected:
    void FormActivate() override;
    void saveKey() override;
    void escapeKey() override;
    bool extraKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void afterAdd();

    BarcodeLabels logic_;
};

// "条码数量": the number of labels of the current queue row.
class TF_Tmdy_Modi : public ModalDialog {
    Q_OBJECT
public:
    TF_Tmdy_Modi(Session& session, QWidget* parent, Prompt* prompt, const ShownRow& row);

    QSpinBox* tsl = nullptr;

    void btnSaveClick();

protected:
    void saveKey() override { btnSaveClick(); }

private:
    BarcodeLabels logic_;
    ShownRow row_;
};

} // namespace kav
