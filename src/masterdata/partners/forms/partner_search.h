#pragma once

#include "masterdata/partners/forms/partner_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kav {

class PartnerListForm;
struct PartnerKind;

// The search dialog of a partner list ("客户查找", "供货商查找"): "确定(F5)"
// hands the six trimmed texts to the list, which filters by them.
class PartnerSearchDialog : public PartnerForm {
    Q_OBJECT
public:
    PartnerSearchDialog(
        Session& session, PartnerListForm& list, const PartnerKind& kind, QWidget* parent, Prompt* prompt);

    QLineEdit* tname;
    QLineEdit* tlxr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QComboBox* comType;
    QComboBox* comZone;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    PartnerListForm& list_;
    const PartnerKind& kind_;
};

class TF_Khgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    TF_Khgl_Search(Session& session, PartnerListForm& list, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

class TF_Ghsgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Search(Session& session, PartnerListForm& list, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
