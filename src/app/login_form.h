#pragma once

#include "app/login_logic.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class Prompt;
class Session;

// The login window: account set, operator and password. Accepted after a
// successful login; rejected when closed without one (at the first login the
// caller then ends the program).
class TF_Login : public QDialog {
    Q_OBJECT
public:
    TF_Login(Session& session, Prompt& prompt, QWidget* parent = nullptr);

    QComboBox* comZt = nullptr;
    QComboBox* comAdmin = nullptr;
    QLineEdit* tpwd2 = nullptr;
    QLabel* lMsg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void FormActivate();
    void comZtPropertiesChange();
    void comAdminPropertiesChange();
    void setAdminValue();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Session& session_;
    Prompt& prompt_;
    LoginLogic logic_;
    QList<AccountSetItem> sets_;
    bool ztListLoading_ = false;
};

}  // namespace kav
