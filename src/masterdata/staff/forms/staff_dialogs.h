#pragma once

#include "masterdata/staff/staff_editor.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace kav {

// The fields both staff dialogs show: name, duty, commission, contact,
// business rights, disabled flag and warehouse scope.
class StaffDialog : public ModalDialog {
    Q_OBJECT
public:
    StaffDialog(Session& session, QWidget* parent, Prompt* prompt);

    virtual void btnOKClick() = 0;

    QLineEdit* tname;
    QLineEdit* tduty;
    QComboBox* comTcfs;
    QDoubleSpinBox* ttc;
    QSpinBox* tzdlr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QLineEdit* tnote;
    QCheckBox* cbCg;
    QCheckBox* cbXs;
    QCheckBox* cbKc;
    QCheckBox* cbJy;
    QLabel* lCk;
    QComboBox* comCk;

protected:
    void saveKey() override { btnOKClick(); }
    // Fills the warehouse scopes and shows them when the setting asks for it.
    void prepare();
    void writeFields(const StaffFields& f);
    // The fields as typed; the scope of `stored` when no entry is chosen.
    StaffFields readFields(const StaffFields& stored = StaffFields()) const;

    StaffEditor editor_;
};

// "增加员工".
class TF_User_Add : public StaffDialog {
    Q_OBJECT
public:
    TF_User_Add(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    void btnOKClick() override;
    // The code of the member added by OK.
    const QString& addedCode() const { return added_; }

protected:
    void FormActivate() override;

private:
    QString added_;
};

// "修改员工": the member with row id `id`.
class TF_User_Modi : public StaffDialog {
    Q_OBJECT
public:
    TF_User_Modi(Session& session, QWidget* parent, Prompt* prompt, qint64 id);
    void btnOKClick() override;

protected:
    void FormActivate() override;

private:
    qint64 id_;
    StaffFields loaded_;
};

// Registers TF_User_Add and TF_User_Modi by name. Opened by name, the modify
// dialog edits the member whose code is in seleSn.
void registerStaffForms();

} // namespace kav
