/*
 * Shows the staff in a grid and narrows it by a quick search or by separate criteria. The search
 * dialog writes its texts into the list's public strings and calls filterData(), so the list alone
 * builds and applies the filter.
 */
#pragma once

#include "masterdata/forms/record_list_form.h"
#include "masterdata/staff/staff_list.h"

class QAction;
class QLineEdit;
class QMenu;

namespace kav {

// "员工信息": the staff list.
class TF_User : public RecordListForm {
    Q_OBJECT
public:
    TF_User(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tkey = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSearch = nullptr;
    QMenu* gridMenu = nullptr;
    QAction* actForbid = nullptr;

    // The search dialog's fields (strlxr holds the duty); filterData applies them.
    QString strname, strlxr, strtele, straddress;
    // Empty criteria go through btnAllClick(), which also clears tkey. The strings must be set
    // before the call.
    void filterData();

    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_DeleClick() override;
    void btnQueryClick();
    void btnAllClick();
    void btnSearchClick();
    void btnPrintClick();
    void actForbidClick();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    void showMenu(const QPoint& pos);

    StaffList logic_;
};

// "员工查询": fills the list's search fields and filters it.
class TF_User_Search : public ModalDialog {
    Q_OBJECT
public:
    TF_User_Search(Session& session, TF_User* list, Prompt* prompt = nullptr);

    QLineEdit* tname = nullptr;
    QLineEdit* tduty = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    // Also the dialog's parent; not owned, and used by btnOKClick(), so it must outlive the
    // dialog.
    TF_User* list_;
};

} // namespace kav
