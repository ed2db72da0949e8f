/*
 * Declares the settlement window, which takes a date and a backup choice, lists settlements in a
 * grid and leaves settling and deleting to its YearEndSettlement.
 */
#pragma once

#include "masterdata/sets/year_end.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace kav {

class DataGrid;

// "数据结算": the settlement of the logged-in account set at a date.
class TF_Nzjs : public ModalDialog {
    Q_OBJECT
public:
    TF_Nzjs(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QDateEdit* dateCg = nullptr;
    QLabel* ldate = nullptr;
    QCheckBox* chkBackup = nullptr;
    DataGrid* grid = nullptr;
    QPushButton* btn_OK = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnExit = nullptr;

    void btn_OKClick();
    void btnExportClick();
    void btnDeleClick();

protected:
    void FormActivate() override;

private:
    // Built from the base class's prompt_, which is ready because bases are constructed before
    // members.
    YearEndSettlement logic_;
};

} // namespace kav
