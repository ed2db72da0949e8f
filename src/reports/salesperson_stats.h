#pragma once

#include "core/lookups.h"
#include "reports/report_scope.h"

#include <QString>

#include <optional>

namespace kav {

class Session;

// The sales of the salespeople in a period: approved bills and returns by
// their salesperson, and the sales rows of the stock ledger by the
// salesperson name stamped on each row.
struct SalespersonFilter {
    ReportPeriod period;
    // Name; none = every salesperson ("所有员工"). An empty name counts no one:
    // the list of an operator bound to warehouses without sales staff offers
    // no one, and he sees no one's sales.
    std::optional<QString> salesperson;
    QString customer; // kh_sn; "" = all (bills and returns, detail rows)
    QString warehouseName; // "" = all
    QString docType; // "" all, "销售单" bills, "退货单" returns
    QString key; // goods key of the detail view
};

class SalespersonStats {
public:
    explicit SalespersonStats(Session& session)
        : s_(session)
    { }

    // "销售单据表": bills and returns, latest first.
    SqlQuery documents(const SalespersonFilter& f) const;
    // The ledger lines of one document.
    SqlQuery documentLines(const QString& number) const;
    // "销售商品汇总": net sales per goods item and salesperson.
    SqlQuery goodsSummary(const SalespersonFilter& f) const;
    // The sales rows of one goods item (salesperson of the filter).
    SqlQuery goodsRows(const SalespersonFilter& f, const QString& goods) const;
    // "销售商品明细": the sales and return rows with their margin rate.
    SqlQuery detail(const SalespersonFilter& f) const;

    // XS, XT and XH documents are previewed; false for other numbers.
    bool documentFor(const QString& number, ReportDocument& out) const;

private:
    void bind(SqlQuery& q, const QString& warehouseAlias) const;
    Session& s_;
};

} // namespace kav
