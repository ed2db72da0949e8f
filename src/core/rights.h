#pragma once

#include <QString>

namespace kav {

class Session;

// Module columns of qmv_role; each holds one flag character per item of the
// module, the first for position 1; "1" grants the item.
namespace RightModule {
inline const QString cggl = QStringLiteral("cggl"); // stock in
inline const QString xsgl = QStringLiteral("xsgl"); // stock out
inline const QString kcgl = QStringLiteral("kcgl"); // stock
inline const QString wlzk = QStringLiteral("wlzk"); // accounts
inline const QString tjgl = QStringLiteral("tjgl"); // reports
inline const QString qtcz = QStringLiteral("qtcz"); // other operations
inline const QString rcgl = QStringLiteral("rcgl");
inline const QString scjg = QStringLiteral("scjg");
inline const QString scjh = QStringLiteral("scjh");
} // namespace RightModule

// May the logged-in operator do item `position` (from 1) of `module`? Asked of
// the database at every call, so a changed role takes effect at once. With
// operators bound to warehouses, an operator outside the administrator role who
// is listed in no warehouse holds no right at all.
bool hasRight(Session& session, const QString& module, int position);

// The same for the operator with the login name `operatorName` (the approver
// of a document); the warehouse binding is not applied.
bool hasUserRight(Session& session, const QString& module, int position, const QString& operatorName);

// Is the logged-in operator listed in the operator list of some warehouse?
bool isOperatorInAnyWarehouse(Session& session);

} // namespace kav
