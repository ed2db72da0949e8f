#pragma once

#include "masterdata/roles.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kav {

class CategoryTree;
class DataGrid;

// "角色管理": the roles with add, modify and delete.
class TF_Role : public ModalDialog {
    Q_OBJECT
public:
    TF_Role(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    DataGrid* grid = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Exit = nullptr;

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();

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
