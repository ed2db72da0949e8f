/*
 * Declares a summary window whose search combines the shared filter with two switches, one for the
 * current period and one for cost mode.
 */
#pragma once

#include "reports/forms/qmv_window.h"
#include "reports/qmv_summary.h"

namespace kav {

// "进销存汇总": the purchase-sales-stock summary per goods item.
class TF_Qmvhz : public QmvWindow {
    Q_OBJECT
public:
    TF_Qmvhz(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QCheckBox* chkBq;
    QCheckBox* chkCbj;

    void btnSearch1Click() override;
    void btn_JgtbClick() override;

protected:
    void resetOptions(bool handedGoods) override;

private:
    void setColumns(bool costMode);
    // Initialised from the base's session_, which is constructed first.
    QmvSummary logic_ { session_ };
};

} // namespace kav
