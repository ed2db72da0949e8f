#pragma once

#include "core/lookups.h"
#include "reports/report_scope.h"

#include <QString>

namespace kav {

class Session;

// Commission kinds of "统计类别" (index of the kind box; 0 = all kinds).
enum class CommissionKind { All = 0, SalesAmount, Profit, GoodsPieces, GoodsAmount, GoodsProfit };

struct CommissionFilter {
    ReportPeriod period;
    QString salesperson = QStringLiteral("-1"); // u_sn; "-1" = every salesperson, "" = no one
    CommissionKind kind = CommissionKind::All;
    bool giftsExcluded = false; // "赠品不参与提成"
};

// The commission earned by each salesperson in a period, from two
// independent sources: the salesperson's own method (a rate on what was paid
// on bills, returns and receipts, or on the gross profit above a minimum per
// unit) and the goods item's own method (per piece, or a rate on its sales
// amount or gross profit).
//
// The summary and the detail are built on different bases, as the program
// has always shown them: the summary's "欠款" row ('1002') is the rate on
// what was billed but not paid on the bills, returns and receipts of the
// period, after the goods with their own method are taken out of it; the
// detail's '1002' line is the rate on the difference of due and paid over
// every customer-account row of the period, goods commission not deducted.
class Commission {
public:
    explicit Commission(Session& session)
        : s_(session)
    { }

    // Writes the operator's summary rows into qmv_qmvhz (one transaction) and
    // returns their read: one row per salesperson (g_sn) and kind (hz_flag).
    SqlQuery summary(const CommissionFilter& f);
    // The rows behind the commission, one union ordered by salesperson, kind
    // and date (latest first).
    SqlQuery detail(const CommissionFilter& f) const;

private:
    bool wants(const CommissionFilter& f, CommissionKind k) const
    {
        return f.kind == CommissionKind::All || f.kind == k;
    }
    void exec(const SqlQuery& q);
    Session& s_;
};

} // namespace kav
