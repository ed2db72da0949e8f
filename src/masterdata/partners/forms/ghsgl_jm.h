#pragma once

#include "masterdata/partners/forms/partner_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

// The short-code dialog "修改简码" of the customer and supplier lists. The
// opener puts the party's name into lName and its short code into tjm;
// "保存(F5)" sets seleSn to "1" and the opener then stores tjm.
class TF_Ghsgl_Jm : public PartnerForm {
    Q_OBJECT
public:
    TF_Ghsgl_Jm(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLabel* lName;
    QLineEdit* tjm;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnSaveClick();

protected:
    void saveKey() override { btnSaveClick(); }
};

} // namespace kav
