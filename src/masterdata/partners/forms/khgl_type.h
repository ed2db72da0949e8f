#pragma once

#include "core/db/shown_row.h"

#include "masterdata/partners/forms/partner_form.h"

class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// The customer types "客户类型": choose one for the calling dialog ("确定" or a
// double click accepts with the current type) or rename it ("修改").
class TF_Khgl_Type : public PartnerForm {
    Q_OBJECT
public:
    TF_Khgl_Type(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    DataGrid* grid;
    QPushButton* btnModi;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnModiClick();
    void btnOKClick();
    // The type chosen by "确定" ("" before).
    QString chosenCode() const { return chosen_; }

protected:
    void FormActivate() override;

private:
    QString chosen_;
};

// The rename of one customer type "客户类型修改".
class TF_Khgl_Type_Sele : public PartnerForm {
    Q_OBJECT
public:
    TF_Khgl_Type_Sele(Session& session, const QString& typeCode, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tname;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnSaveClick();

protected:
    void saveKey() override { btnSaveClick(); }

private:
    ShownRow type_; // the type as the dialog read it
};

} // namespace kav
