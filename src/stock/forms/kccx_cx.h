#pragma once

#include "stock/stock_query.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kav {

class PartyPanel;

// "查找": the supplier and stock-quantity conditions of the next query of the
// current stock window.
class TF_Kccx_Cx : public ModalDialog {
    Q_OBJECT
public:
    TF_Kccx_Cx(Session& session, QWidget* parent, Prompt* prompt);

    QComboBox* comCk = nullptr;
    QLineEdit* tGhs = nullptr;
    QComboBox* comKc = nullptr;
    QSpinBox* tkc = nullptr;
    PartyPanel* ghsList = nullptr;

    StockFind find() const;
    QString warehouse() const; // the chosen code, "-1" for all

protected:
    void FormActivate() override;
    void saveKey() override { accept(); }

private:
    StockQuery logic_;
    QString pickedSupplier_;
};

} // namespace kav
