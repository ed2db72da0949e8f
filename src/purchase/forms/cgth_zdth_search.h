#pragma once

#include "docui/docframe_search.h"

namespace kav {

// "高级查询" of the purchase query window: the shared advanced search with a
// supplier (its activation clears callerMode; the chosen category goes to
// seleSn). The controls keep their purchase names.
class TF_Cgth_Zdth_Search : public DocSearchDialog {
    Q_OBJECT
public:
    TF_Cgth_Zdth_Search(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tghs = nullptr;
    QToolButton* btnGhs = nullptr;
    QDateEdit* date1 = nullptr;
    QDateEdit* date2 = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tgc = nullptr; // the category name, read-only
    QFrame* panelGc = nullptr;
    CategoryTree* treeGc = nullptr;

    void btnGhsClick() { btnPartyClick(); }
    void showCategories() { showClasses(); }
    void chooseCategory() { chooseClass(); }
};

// Its supplier picker; "确定(F5)" hands the name to the search dialog,
// "修改(F9)" changes the supplier.
class TF_Cgth_Zdth_Search_GhsSele : public DocSearchPartyPicker {
    Q_OBJECT
public:
    TF_Cgth_Zdth_Search_GhsSele(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
