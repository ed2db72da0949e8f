#pragma once

#include "core/lookups.h"

#include <QString>

namespace kav {

// The customer's last ten quotes of a goods item, newest first: kb_bjrq,
// kb_bj, kb_note, the quoting staff member u_name and the goods' preset
// purchase and sale prices g_jj, g_sj (the line editors' "报价记录").
SqlQuery goodsQuotes(const QString& goods, const QString& customer);

// The customer's first ten quotes of a goods item, oldest first, with the
// columns of goodsQuotes (the loss and overflow line editor's "报价记录").
SqlQuery goodsFirstQuotes(const QString& goods, const QString& customer);

// A supplier's first ten quotes of a goods item, oldest first, under the
// customer quotes' column names (gb_bjrq, gb_bj and gb_note as kb_bjrq, kb_bj,
// kb_note) with u_name, g_jj and g_sj (the purchase return's "报价记录").
SqlQuery supplierQuotes(const QString& goods, const QString& supplier);

// The goods' last ten sales lines, whatever the customer and the status,
// newest first: ls_xsrq, gl_djh, ls_dj, ls_sl, ls_zje (the history page of
// the line editors of documents without a customer of their own).
SqlQuery goodsSalesLines(const QString& goods);

} // namespace kav
