#pragma once

#include "docui/docframe_search.h"

namespace kav {

// "高级查询" of the sales documents query: the shared advanced search with a
// customer in place of a supplier.
class TF_Xsth_Search : public DocSearchDialog {
    Q_OBJECT
public:
    TF_Xsth_Search(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

// Its customer picker; "修改(F9)" edits the customer.
class TF_Xsth_Search_KhSele : public DocSearchPartyPicker {
    Q_OBJECT
public:
    TF_Xsth_Search_KhSele(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
};

} // namespace kav
