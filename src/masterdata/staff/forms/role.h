#pragma once

#include "masterdata/forms/record_list_form.h"
#include "masterdata/staff/roles.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kav {

class CategoryTree;

// "角色管理": the roles with add, modify and delete.
class TF_Role : public RecordListForm {
    Q_OBJECT
public:
    TF_Role(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_DeleClick() override;

protected:
    void FormActivate() override;

private:
    Roles roles_;
};

// "增加角色": adds a role (id 0) or edits role `id`, its rights as a check tree
// of the groups and their items.
class TF_Role_Add : public ModalDialog {
    Q_OBJECT
public:
    TF_Role_Add(Session& session, QWidget* parent, Prompt* prompt, qint64 id = 0);

    QLineEdit* tname = nullptr;
    CategoryTree* chkTree = nullptr;
    QCheckBox* chkSele = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void chkSeleClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    void setChkTree();

    Roles roles_;
    qint64 id_;
};

} // namespace kav
