#pragma once

#include "docui/trade_query_form.h"
#include "sales/xsdjcx.h"


class QChartView;
class QFrame;

namespace kav {

// "销售退货查询": approved sales bills, goods exchanges and sales returns,
// with a fourth view, the daily sales chart ("日销售统计图"). The sales return
// window opens it for its whole-document return ("整单退货" leaves the bill
// in zdthRequested and closes).
class TF_Xsdjcx : public TradeQueryForm {
    Q_OBJECT
public:
    TF_Xsdjcx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Xsdjcx() override;

    // The chart view.
    QRadioButton* rChart = nullptr;
    QComboBox* comContent = nullptr; // "销售总金额", "销售总数量", "销售总毛利"
    QRadioButton *rBar = nullptr, *rLine = nullptr; // "以柱形图显示", "以曲线图显示"
    QLineEdit* tGoods = nullptr; // "统计商品："
    QToolButton* btnGoods = nullptr;
    // The goods list below tGoods and its buttons.
    QFrame* panelGoods = nullptr;
    DataGrid* gridGoodsCx = nullptr;
    QPushButton *btnGoodsOK = nullptr, *btnGoodsExit = nullptr;
    QChartView* chartView = nullptr;

    // Rebuilds the chart from the last chart query (setChartValue).
    void setChartValue();
    // The values the chart shows now, in day order.
    const std::vector<xsdjcx::DayValue>& chartValues() const { return values_; }
    // Narrows the chart to one goods item ("" for all) and redraws it.
    void chooseGoods();
    void showGoodsPanel();

protected:
    void FormActivate() override;
    void escapeKey() override;
    bool extraKey(QKeyEvent* e) override;
    void runChart() override;
    QString refuseInExtraView(const QString& command) const override;
    std::vector<GridColumn> lineColumns() const override;
    std::vector<GridColumn> goodsColumns() const override;
    std::vector<GridColumn> detailColumns() const override;

private:
    void buildChartPanel();
    void filterGoods(const QString& text);
    // "成本价" and "零售价" of ledger rows.
    GridColumn costPrice() const;
    GridColumn retailPrice() const;

    std::unique_ptr<Rows> chartRows_;
    std::vector<xsdjcx::DayValue> values_;
    QString goods_; // the goods item the chart is narrowed to
};

} // namespace kav
