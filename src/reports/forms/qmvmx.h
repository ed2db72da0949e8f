#pragma once

#include "reports/forms/qmv_window.h"
#include "reports/qmv_detail.h"

namespace kav {

// "进销存明细": the stock ledger row by row, with the preview and the
// cancellation of a line's document.
class TF_Qmvmx : public QmvWindow {
    Q_OBJECT
public:
    TF_Qmvmx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QCheckBox* chkQcjz;
    QCheckBox* chkZero;
    QPushButton* btnChakan2;
    QPushButton* btn_UnChk;

    void btnSearch1Click() override;
    void btn_JgtbClick() override;
    void btnChakan2Click();
    void btn_UnChkClick();

protected:
    void resetOptions(bool handedGoods) override;

private:
    QmvDetail logic_ { session_ };
    // The list holds ledger rows (not the opening stock view).
    bool ledgerShown_ = true;
};

} // namespace kav
