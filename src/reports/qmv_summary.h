#pragma once

#include "core/lookups.h"
#include "reports/report_scope.h"

#include <QString>

namespace kav {

class Session;

// What the summary and the detail of the stock ledger are asked for.
struct QmvFilter {
    ReportPeriod period;
    QString category; // gc_sn of the chosen category; empty = all
    QString key; // the goods key as typed (code, short code, name or model)
    bool exact = false; // the key must equal one of the fields
    QString warehouse = QStringLiteral("-1"); // "-1" = every warehouse in scope
};

// The purchase-sales-stock summary: per goods item the stock before the
// period, what came in and went out in it, and the stock at its end.
//
// The figures go into scratch rows of the connection's own table in two
// steps, all read from one snapshot of the ledger (ReadTransaction): one pass over the period's ledger rows sums them per goods item,
// warehouse, kind and sign (a hash table, no sort), and one statement over
// these sums fills every incoming and outgoing column at once (a CASE per
// column); then one statement finds, per goods item and warehouse, the
// last ledger row up to the end and the last one before the start through
// the (g_sn, ck_sn, gl_kdrq, id) index, whose running balances are the
// closing and opening figures. On a server the first pass runs in several
// server processes into a table of the connection, and the movements and
// balances of a goods item and warehouse share one scratch row, written by
// one statement. The final read sums the rows per goods item.
class QmvSummary {
public:
    explicit QmvSummary(Session& session)
        : s_(session)
    { }

    // `periodOnly` ("统计本期"): only goods and warehouses with ledger rows in
    // the period, the closing row taken inside it. `costMode` ("按成本价统计"):
    // sales and sales returns at cost, and the difference columns cesl, ceje.
    // Writes the scratch rows (in one read transaction, without the write
    // lock of the account set) and returns the final read:
    // g_sn, g_name, dw_name, gg_name, color_name, gc_name, g_sccs, gl_kc,
    // gl_kczje, rksl, rkzje, cksl, ckzje, glkc, glkczje [, cesl, ceje].
    SqlQuery run(const QmvFilter& filter, bool periodOnly, bool costMode);

    // The difference band and its check are shown only in cost mode with the
    // setting "进销存汇总表显示差额" (cs_cs023).
    static bool showsDifference(const Session& session, bool costMode);

private:
    // On a server the movement sums per goods item and warehouse are
    // returned unwritten (a select of g_sn, ck_sn, rksl, rkzje, cksl, ckzje,
    // glkczje) and written with the balances; here they are written.
    SqlQuery writeMovements(const QmvFilter& filter, bool costMode);
    void writeBalances(const QmvFilter& filter, bool periodOnly, const SqlQuery& moves);
    SqlQuery finalRead(const QmvFilter& filter, bool costMode) const;

    Session& s_;
};

} // namespace kav
