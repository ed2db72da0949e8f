#pragma once

#include "core/lookups.h"
#include "posting/kinds/doc_kind.h"

namespace kav {

class Session;

// The query tab's views of the stock documents with a department as party
// (requisitions and department returns, production receipts and returns),
// which share their tables two kinds at a time and tell them apart by a
// flag column of the header. Headers are aliased y, lines x, departments c,
// warehouses z, handlers u, goods g.
struct DeptDocTables {
    QString header, lines; // qmv_bmlyd, qmv_bmlysp
    QString p; // column prefix of the header's and lines' own columns: "ly_"
    QString qty, amount; // per line, signed for the views: "x.ly_sl", "x.sc_flag*x.sc_zje"
    QString total; // the header's total shown as zje: "y.ly_zje"
    bool linesHaveUnit = true; // the lines keep their unit (else the goods' base unit is shown)

    QString col(const char* c) const { return p + QString::fromUtf8(c); }
};

namespace deptdoc {

// The save's header checks in their order: handler, warehouse, department;
// the first refusal's text, empty when all pass.
QString headerRefusal(const DocHeaderInput& in, const QString& noDepartment);

// " and ..." : the approved headers of kind `flag` in the period, under the
// warehouse binding, whose department name contains f.party.
QString approvedScope(Session& session, const DeptDocTables& t, const QueryFilter& f, int flag, Params& params);
// " and (...)" over the goods columns of `alias`; empty for an empty key.
QString goodsKey(const QString& alias, const QString& key, Params& params);
// 单据表: the approved headers with department, warehouse and handler names,
// the total as zje and the signed quantity as zsl; f.key in the number.
SqlQuery docView(Session& session, const DeptDocTables& t, const QueryFilter& f, int flag, const QString& extra = {});
// The lines of one document with the goods' names.
SqlQuery docLines(const DeptDocTables& t, const QString& djh, const QString& extra = {});
// 汇总表: signed quantity zsl and amount zje per goods and department.
SqlQuery summary(Session& session, const DeptDocTables& t, const QueryFilter& f, int flag);
// The lines of one goods item behind a summary row, with their header's
// date, note, approver, department, warehouse and handler; `approvedOnly`
// keeps them to what the summary counts.
SqlQuery goodsLines(Session& session, const DeptDocTables& t, const QString& goods, const QueryFilter& f, int flag,
    bool approvedOnly, const QString& extra = {});
// 明细表: the stock-ledger rows of `ledgerFlag` in the period; the department
// name is the ledger row's ghs_name.
SqlQuery detail(Session& session, const QueryFilter& f, const QString& ledgerFlag, const QString& extra = {});

} // namespace deptdoc
} // namespace kav
