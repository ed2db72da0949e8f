#pragma once

#include "docui/trade_query_form.h"

namespace kav {

// "进退货查询": approved purchase receipts and returns. The purchase return
// window opens it for its whole-receipt return ("整单退货" leaves the receipt
// in zdthRequested and closes).
class TF_Jthcx : public TradeQueryForm {
    Q_OBJECT
public:
    TF_Jthcx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

protected:
    std::vector<GridColumn> lineColumns() const override;
    std::vector<GridColumn> goodsColumns() const override;
    std::vector<GridColumn> detailColumns() const override;

private:
    // Code, name and unit of the goods, leading the ledger rows' lists.
    std::vector<GridColumn> leadColumns() const;
};

} // namespace kav
