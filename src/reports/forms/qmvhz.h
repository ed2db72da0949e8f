#pragma once

#include "reports/forms/report_window.h"
#include "reports/qmv_summary.h"

class QCheckBox;

namespace kav {

// "进销存汇总": the purchase-sales-stock summary per goods item.
class TF_Qmvhz : public ReportWindow {
    Q_OBJECT
public:
    TF_Qmvhz(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tkey;
    QCheckBox* chkBq;
    QCheckBox* chkCbj;
    QCheckBox* chkJq;
    QPushButton* btnSearch1;
    QPushButton* btn_Jgtb;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    DataGrid* grid;

    void runQuery() override { btnSearch1Click(); }
    void btnSearch1Click();
    void btn_PrinClick();
    void btn_ExportClick();
    void btn_JgtbClick();

    QmvFilter filter() const;

protected:
    void FormActivate() override;

private:
    void setColumns(bool costMode);
    QmvSummary logic_;
    SqlQuery last_;
};

} // namespace kav
