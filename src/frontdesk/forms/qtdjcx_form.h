#pragma once

#include "frontdesk/qtdjcx.h"
#include "widgets/modal_dialog.h"

class QDateEdit;
class QLabel;
class QMenu;

namespace kav {

class DataGrid;
class TF_QtMainForm;

// "暂存配置单据查询": the sheets the front desk stored; a saved one can be
// recalled into the front desk (取单), deleted or submitted.
class TF_Qtdjcx : public ModalDialog {
    Q_OBJECT
public:
    TF_Qtdjcx(Session& session, TF_QtMainForm* desk, Prompt* prompt = nullptr);

    void btnSearch1Click();
    void btnQudanClick();
    void btn_DeleClick();
    void btn_ZjtjClick();
    void btn_YulanClick();

    QDateEdit* tdate11 = nullptr;
    QDateEdit* tdate12 = nullptr;
    QLineEdit* tMbName1 = nullptr;
    DataGrid* cxGrid11View = nullptr;
    DataGrid* cxGrid12View = nullptr;
    QLabel* khmsg = nullptr;

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    void setPzccnr();
    QString currentNumber() const;

    SavedSheets logic_;
    TF_QtMainForm* desk_;
    QMenu* popup_ = nullptr;
};

} // namespace kav
