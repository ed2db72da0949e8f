#pragma once

#include <memory>

#include "reports/commission.h"
#include "reports/forms/report_window.h"
#include "reports/salesperson_stats.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace kav {

// "查询": warehouse, document type and customer of the salesperson statistics.
class TF_Ywyxstj_Cx : public ModalDialog {
    Q_OBJECT
public:
    TF_Ywyxstj_Cx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QComboBox* comCk;
    QComboBox* comDj;
    QLineEdit* tKh;
    QPushButton* btnSearch; // beside tKh: shows the customer list
    QWidget* RzPanel_Kh;
    DataGrid* khGrid;
    QPushButton* btnOk;
    QPushButton* btnExit;

    void btnOk2Click();
    void btnOkClick();
    void btnSearchClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOkClick(); }
};

// "业务员销售统计": the sales of the salespeople in three views, and on the
// second page their commission.
class TF_Ywyxstj : public ReportWindow {
    Q_OBJECT
public:
    TF_Ywyxstj(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QTabWidget* cxPage;
    QTabWidget* cxPage2;
    QComboBox* comUser;
    QLineEdit* tkey;
    QLabel* labKey;
    QLabel* labDetail;
    QLabel* labGoods;
    DataGrid* cxGrid1View; // documents
    DataGrid* cxGrid11View; // their lines
    DataGrid* cxGrid2View; // goods summary
    DataGrid* cxGrid21View; // a goods item's rows
    DataGrid* cxGrid3View; // detail
    QPushButton* btn_ChaKan;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Search1;

    QDateEdit* tdate3;
    QDateEdit* tdate4;
    QComboBox* comUser1;
    QComboBox* comTcfs;
    QCheckBox* chkZp;
    QRadioButton* rBg;
    QRadioButton* rLr;
    DataGrid* cxGrid4View; // commission summary
    DataGrid* cxGrid41View; // commission detail
    QPushButton* btn_Prin2;
    QPushButton* btn_Export2;

    void runQuery() override { btnSearch1Click(); }
    void btnSearch1Click();
    void btnSearch2Click();
    void btn_Search1Click();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_Prin2Click();
    void btn_Export2Click();
    // "导出为Excel(&E)" of the goods rows' right-click menu.
    void btnRExcelClick();
    void setYwyDetailList();
    void setYwyDetailList2();
    void cxPageChange();
    DataGrid* activeGrid() const;

    // The filters of the dialog, kept while the window lives.
    QString warehouseFilter;
    QString docTypeFilter;

protected:
    void FormActivate() override;

private:
    SalespersonFilter filter() const;
    void applyRights();

    SalespersonStats stats_;
    Commission commission_;
    SqlQuery last_[3];
    SqlQuery lastCommission_;
    // The filter dialog: freed once confirmed, kept as it was left after 退出.
    std::unique_ptr<TF_Ywyxstj_Cx> filterDialog_;
};

} // namespace kav
