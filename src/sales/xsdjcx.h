#pragma once

#include "core/lookups.h"
#include "posting/documents/trade_doc_query.h"

#include <QString>

#include <vector>

namespace kav {

class Rows;
class Session;

// The query of approved sales bills (XS; goods exchanges XH share their
// table, qmv_lsxsd) and sales returns (XT, qmv_xsthd) with their
// stock-ledger rows (flags xs, xt); sales bills are the documents returned whole.
const TradeQueryKind& salesQueryKind();

namespace xsdjcx {

// What the daily sales chart shows ("统计内容"): the items of its list in order.
enum class ChartContent { Amount = 0, Quantity = 1, Profit = 2 };
QString chartContentText(ChartContent c); // "销售总金额", "销售总数量", "销售总毛利"

// Sales per day of the period (approved sales bills less approved sales
// returns, by the document date): xssl quantity, xsje amount, xslr margin,
// ls_xsrq the day (yyyy-MM-dd), gsn a goods code of the day. Searched like
// the document list (number, customer code, short code, name, telephone);
// the kind and advanced-search filters do not apply. With `goods`, the sales
// lines of that goods item in every sales bill (pending ones too, returns
// not) per stored sale time, the margin taken against its preset purchase
// price g_jj.
SqlQuery dailySales(Session& session, const TradeQueryFilter& f, const QString& goods = {});

// One bar or point of the chart.
struct DayValue {
    QString day;
    double value = 0;
};
// The chart's values of the rows of dailySales.
std::vector<DayValue> chartValues(const Rows& rows, ChartContent content);

// The goods the chart may be narrowed to (enabled goods with their category
// name), filtered by short code, name or code containing the upper-cased text.
SqlQuery chartGoods(const QString& text);

} // namespace xsdjcx
} // namespace kav
