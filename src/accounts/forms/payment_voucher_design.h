#pragma once

#include <QByteArray>

namespace kav {

// The voucher design the payment-out and payment-in editors carry with them:
// a template file report/xjyhd.fr3 replaces it, and without one the editors
// still preview the voucher they show.
QByteArray paymentVoucherDesign();

} // namespace kav
