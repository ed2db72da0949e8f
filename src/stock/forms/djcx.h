#pragma once

#include "stock/serial_tools.h"
#include "widgets/modal_dialog.h"

class QLineEdit;

namespace kav {

class DataGrid;

// "单据查询": purchase and sales documents found by serial number, goods or party.
class TF_Djcx : public ModalDialog {
    Q_OBJECT
public:
    TF_Djcx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* txlh = nullptr;
    QLineEdit* tkey2 = nullptr;
    DataGrid* grid = nullptr;

    void btnSearchClick();
    void btnExportClick();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    SerialTools logic_;
};

} // namespace kav
