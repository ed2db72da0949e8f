/*
 * Declares a dialog that fills its customer grid in FormActivate() and sends both the save key and
 * its OK button through btnOKClick(), so they cannot differ.
 */
#pragma once

#include "masterdata/partners/forms/partner_form.h"

class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// "复制客户资料到供货商信息": makes a supplier of the chosen customer.
class TF_Ghsgl_Copy : public PartnerForm {
    Q_OBJECT
public:
    TF_Ghsgl_Copy(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tkey;
    DataGrid* grid;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
};

} // namespace kav
