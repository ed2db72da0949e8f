#pragma once

#include "stock/stock_check.h"
#include "widgets/modal_dialog.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// "库存核对": the stock rows whose stored quantity differs from the running
// balance of the stock ledger, with the recomputation and the synchronisation.
class TF_kccx_Hd : public ModalDialog {
    Q_OBJECT
public:
    TF_kccx_Hd(Session& session, QWidget* parent, Prompt* prompt);

    QLineEdit* tKey = nullptr;
    QComboBox* comCk = nullptr;
    QPushButton* btnJs = nullptr; // 重新计算
    QPushButton* btnTb = nullptr; // 库存同步
    DataGrid* grid = nullptr;

    void btnSearchClick(); // 查询(F2)
    void btnJsClick();
    void btnTbClick();
    void btnExportClick();
    // The rows listed now, as the synchronisation takes them.
    std::vector<StockCheckRow> listedRows() const;

protected:
    void FormActivate() override;

private:
    StockCheck logic_;
};

// "重新计算结存数据": replays the stock ledger from a day.
class TF_Kccx_Js : public ModalDialog {
    Q_OBJECT
public:
    // `reload` lists the check again once the recomputation is done.
    TF_Kccx_Js(Session& session, QWidget* parent, Prompt* prompt, std::function<void()> reload = {});

    QDateEdit* tdate1 = nullptr;
    QComboBox* comCk = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    StockCheck logic_;
    std::function<void()> reload_;
};

// "库存同步": brings stored stock and ledger into agreement for the rows listed.
class TF_Kccx_Tb : public ModalDialog {
    Q_OBJECT
public:
    TF_Kccx_Tb(Session& session, QWidget* parent, Prompt* prompt, std::vector<StockCheckRow> rows,
        std::function<void()> reload = {});

    QComboBox* comKctb = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;

private:
    StockCheck logic_;
    std::vector<StockCheckRow> rows_;
    std::function<void()> reload_;
};

} // namespace kav
