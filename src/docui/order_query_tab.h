#pragma once

#include "widgets/grid_column.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QMenu;

namespace kav {

class DocFrameForm;
class Prompt;
struct OrderTables;
struct QueryFilter;

// The query tab of an order window (purchase order, sales order): a
// warehouse combo and "显示作废单据" in place of the party box, no summary
// view, no list print, no continuous print and no bulk un-approval, and the
// void item of the document list's menu.
class OrderQueryTab {
public:
    // Built on the form's query tab after buildFrame().
    OrderQueryTab(DocFrameForm& form, const OrderTables& tables);

    QComboBox* comCk3 = nullptr;
    QCheckBox* chkZf = nullptr; // "显示作废单据"

    // Activation: the warehouses offered, void orders hidden.
    void reset();
    // The query filter of the tab.
    void adjust(QueryFilter& f) const;
    // The menu item "单据作废(&Z)" / "取消作废(&Z)" of the focused approved order.
    void addVoidItem(QMenu& menu, Prompt& prompt);
    // Voids or un-voids the focused approved order (asked first), then searches again.
    void toggleVoid(Prompt& prompt);
    // The void flag as a tick.
    static CellFormat voidFormat();

private:
    DocFrameForm& form_;
    const OrderTables& tables_;
};

} // namespace kav
