#pragma once

#include <QString>

namespace kav {

// Party types stored in k_type / fp_type: whose account a row of the party
// ledger or the invoice register belongs to.
inline const QString kCustomerAccount = QStringLiteral("kh");
inline const QString kSupplierAccount = QStringLiteral("ghs");

} // namespace kav
