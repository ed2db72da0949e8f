#pragma once

#include "widgets/grid_column.h"
#include "widgets/grid_model.h"

namespace kav {

class DataGrid;
class Session;

// Amounts of the front-desk grids: "￥,0.00;-￥,0.00", or with the minus
// after the currency sign ("￥-") as the part picker shows prices.
CellFormat moneyFormat(bool minusAfterSign = false);

// What differs between the lines grids of a configuration: the text before
// the row count in the footer of 配件名称, whether 金额 shows in red, and
// whether a double-click on 规格型号 chooses the part as its ellipsis button
// does (the front desk's sheet) or does nothing (the template editor).
struct ConfigGridLook {
    QString countLabel;
    bool redAmount;
    bool partOnDoubleClick;
    bool moneyAmount; // 金额 shown as money, as 单价 is; else as stored
};

// The lines grid of a configuration (the front desk's sheet and the template
// editor): 配件名称, 规格型号, 单价, 数量, 金额, 保修说明, with the price,
// quantity (1 to 100) and warranty-note drop-down edited in place through
// `edit`, and `choosePart` on a click on the ellipsis button of 规格型号 (and
// on a double-click on that cell when the look says so).
void setupConfigGrid(DataGrid* grid, Session& session, const ConfigGridLook& look, GridModel::EditHook edit,
    std::function<void()> choosePart);

} // namespace kav
