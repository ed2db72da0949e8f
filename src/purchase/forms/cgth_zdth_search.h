#pragma once

#include "widgets/modal_dialog.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class CategoryTree;
class SupplierPanel;

// "高级查询": the conditions of a search of the purchase query window
// (supplier text, date range, warehouse, operator, goods category). It does
// not search: "查询(F5)" sets the slot callerMode to "1" and closes, and the
// opener reads the controls and, for the category, the slot seleSn.
class TF_Cgth_Zdth_Search : public ModalDialog {
    Q_OBJECT
public:
    TF_Cgth_Zdth_Search(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tghs = nullptr;
    QToolButton* btnGhs = nullptr;
    QDateEdit* date1 = nullptr;
    QDateEdit* date2 = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tgc = nullptr; // category name, read-only
    QFrame* panelGc = nullptr;
    CategoryTree* treeGc = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    void btnGhsClick();
    void showCategories();
    void chooseCategory();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The supplier picker of the advanced search: the enabled suppliers with a
// search; "确定(F5)" puts the chosen name into the search dialog's supplier box.
class TF_Cgth_Zdth_Search_GhsSele : public ModalDialog {
    Q_OBJECT
public:
    TF_Cgth_Zdth_Search_GhsSele(Session& session, QLineEdit* target, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    SupplierPanel* panel = nullptr;

protected:
    void FormActivate() override;
    void saveKey() override;
    bool extraKey(QKeyEvent* e) override;

private:
    QLineEdit* target_;
};

} // namespace kav
