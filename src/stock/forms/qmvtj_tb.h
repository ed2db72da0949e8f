#pragma once

#include "stock/cost_sync.h"
#include "widgets/modal_dialog.h"

#include <QDate>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kav {

// "出库成本价同步": outgoing ledger rows take the cost the ledger held just
// before them. `reload` re-reads the opener's list afterwards.
class TF_Qmvtj_Tb : public ModalDialog {
    Q_OBJECT
public:
    TF_Qmvtj_Tb(Session& session, QWidget* parent, Prompt* prompt, std::function<void()> reload = {});

    QDateEdit* tdate1 = nullptr;
    QComboBox* comCk = nullptr;
    QCheckBox* chkDj = nullptr; // 修改原始单据的价格（销售单修改成本价）

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    CostSync logic_;
    std::function<void()> reload_;
};

// "进销存差额核对": replays at cost the goods of the purchase-sales-stock
// summary whose difference exceeds 1. The summary hands over its rows, its
// current row and its start date; `rerun` re-runs its query afterwards.
class TF_Qmvtj_Cehd : public ModalDialog {
    Q_OBJECT
public:
    TF_Qmvtj_Cehd(Session& session, QWidget* parent, Prompt* prompt, std::vector<DifferenceRow> rows, int current,
        const QDate& startDate, std::function<void()> rerun = {});

    QDateEdit* tdate1 = nullptr;
    QComboBox* comFw = nullptr; // 核对范围：
    QComboBox* comCk = nullptr;
    QCheckBox* chkDj = nullptr; // 修改原始单据的价格
    QCheckBox* chkZero = nullptr; // 差额为0也要核对

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    CostSync logic_;
    std::vector<DifferenceRow> rows_;
    int current_;
    QDate startDate_;
    std::function<void()> rerun_;
    QLineEdit* tCurrent_ = nullptr;
};

} // namespace kav
