/*
 * Declares the windows for listing, adding, changing and finding warehouses, all derived from
 * PartnerForm. Each has its own Ckgl object, and little passes between them: a warehouse code goes
 * into the edit form and a SqlQuery comes out of the search dialog. The constructors create the
 * widgets, which are public members.
 */
#pragma once

#include "masterdata/goods/ckgl.h"
#include "masterdata/partners/forms/partner_form.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kav {

class CategoryTree;
class DataGrid;

// "仓库管理": the warehouse list.
class TF_Ckgl : public PartnerForm {
    Q_OBJECT
public:
    TF_Ckgl(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    DataGrid* grid = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExit = nullptr;
    QMenu* gridMenu = nullptr;

    void btnQueryClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnAllClick();
    void btnPrintClick();
    // The search dialog's result.
    void showQuery(const SqlQuery& q);

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    Ckgl logic_;
};

// "增加仓库" and "修改仓库": one dialog, with or without a warehouse code.
class CkglEditForm : public PartnerForm {
    Q_OBJECT
public:
    CkglEditForm(Session& session, QWidget* parent, Prompt* prompt, const QString& code);

    QLineEdit* tname = nullptr;
    QLineEdit* tfzr = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* cbDefault = nullptr;
    QCheckBox* cbPos = nullptr;
    CategoryTree* tvAdmin = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    // The save key and the button take the same path, so both apply the same checks.
    void saveKey() override { btnOKClick(); }

private:
    Ckgl logic_;
    // The ck_sn of the warehouse being changed, or empty for a new one; set once by the
    // constructor.
    QString code_;
};

// The empty code passed on is what turns the shared form into the add dialog.
class TF_Ckgl_Add : public CkglEditForm {
public:
    TF_Ckgl_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : CkglEditForm(session, parent, prompt, QString())
    { }
};

// Needs a code that is not empty; with an empty one the shared form would add a warehouse instead.
class TF_Ckgl_Modi : public CkglEditForm {
public:
    TF_Ckgl_Modi(Session& session, QWidget* parent, Prompt* prompt, const QString& code)
        : CkglEditForm(session, parent, prompt, code)
    { }
};

// "仓库查找".
class TF_Ckgl_Search : public PartnerForm {
    Q_OBJECT
public:
    TF_Ckgl_Search(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tname = nullptr;
    QLineEdit* tfzr = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    // Holds the search only after the dialog was accepted; before that it is a default SqlQuery.
    // The reference points into the dialog, so use it while the dialog still exists.
    const SqlQuery& query() const { return query_; }

protected:
    void saveKey() override { btnOKClick(); }

private:
    Ckgl logic_;
    SqlQuery query_;
};

} // namespace kav
