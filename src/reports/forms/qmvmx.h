#pragma once

#include "reports/forms/report_window.h"
#include "reports/qmv_detail.h"

class QCheckBox;

namespace kav {

// "进销存明细": the stock ledger row by row, with the preview and the
// cancellation of a line's document.
class TF_Qmvmx : public ReportWindow {
    Q_OBJECT
public:
    TF_Qmvmx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tkey;
    QCheckBox* chkJq;
    QCheckBox* chkQcjz;
    QCheckBox* chkZero;
    QPushButton* btnSearch1;
    QPushButton* btnChakan2;
    QPushButton* btn_UnChk;
    QPushButton* btn_Jgtb;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    DataGrid* grid;

    void runQuery() override { btnSearch1Click(); }
    void btnSearch1Click();
    void btnChakan2Click();
    void btn_UnChkClick();
    void btn_PrinClick();
    void btn_ExportClick();

protected:
    void FormActivate() override;

private:
    QmvDetail logic_;
    SqlQuery last_;
};

} // namespace kav
