#pragma once

#include "core/lookups.h"
#include "reports/qmv_summary.h"

#include <QString>

namespace kav {

class Session;

// The purchase-sales-stock detail: the stock ledger row by row, each line
// labelled with its kind of document, with the stock before it, what came in
// or went out, and the running stock, average cost and value after it.
class QmvDetail {
public:
    explicit QmvDetail(Session& session)
        : s_(session)
    { }

    // The ledger in the period, one select whose CASE columns label each row
    // and put its quantity, price and amount on the incoming or outgoing side
    // (rows of kinds the detail does not list are left out). Fields: id,
    // gl_flag, gl_djh, gl_kdrq, ghs_name, g_sn, g_name, gc_name, dw_name,
    // gg_name, color_name, g_sccs, ck_sn, ck_name, dnote, gl_sqsl, gl_sqje,
    // rksl, rkdj, rkje, cksl, ckdj, ckje, gl_kc, gl_pjjj, gl_kczje, gl_chkrq,
    // a_name, gl_checker, gl_note.
    SqlQuery ledgerView(const QmvFilter& filter) const;
    // The opening-stock entries of any date ("查看期初建账信息"); zero
    // quantities left out when `hideZero`.
    SqlQuery openingView(const QmvFilter& filter, bool hideZero) const;

    // The kind label of a ledger row as the ledger view shows it; empty for
    // kinds it does not list.
    static QString kindLabel(const QString& flag, double quantity);

    // The print of the document a line comes from, by the number's prefix;
    // false for prefixes that have no document template (opening rows, ...).
    bool documentPrint(const QString& number, ReportDocument& out) const;

    // The approved header of `number` that posted the ledger row `rowId`:
    // its id while the row is still there and that approval stands, else 0
    // (taken back meanwhile; a newer document under the number is another
    // header, whose approval wrote other rows).
    qint64 approvedHeaderOfRow(const QString& number, qint64 rowId) const;

private:
    Session& s_;
};

} // namespace kav
