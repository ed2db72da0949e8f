#pragma once

#include <QByteArray>

namespace kav {

// The list designs the cash and bank journal carries with it: the pending
// entries (data set xjyhdsh), the approved rows (xjyhmxb) and the sums per
// account (xjyhhzb). The template files report/xjyhdsh.fr3, xjyhmxb.fr3 and
// xjyhhzb.fr3 replace them; without a file the journal still prints its list.
QByteArray pendingCashListDesign();
QByteArray cashDetailListDesign();
QByteArray cashSummaryListDesign();

} // namespace kav
