#pragma once

#include "core/combo_lists.h"
#include "core/like_pattern.h"

#include <functional>

namespace kav {

class Progress;
class Session;

inline const QString kAllWarehouses = QStringLiteral("所有仓库");

// Whether the stock windows show only the operator's own warehouses: operators
// bound to warehouses, outside the administrator role.
bool stockWarehousesBound(Session& session);

// The warehouse boxes of the stock windows. "所有仓库" (code "-1") leads the
// list when `allItem` says so: always, only while the operator is not bound
// to warehouses, or never.
enum class AllWarehousesItem { Always, UnlessBound, Never };
ComboList stockWarehouseList(Session& session, AllWarehousesItem allItem);

// " and <column> in (the operator's warehouses) " while bound, else empty;
// its parameter is appended to `params`.
QString boundWarehouseCondition(Session& session, const QString& column, Params& params);

// A warehouse code that stands for every warehouse ("-1" or empty).
bool isAllWarehouses(const QString& warehouse);

// Runs the long work of a stock tool in one transaction: committed when it
// ends, rolled back when it fails (the error goes on) or when the operator
// cancels through `progress` (then false). The progress window is closed
// either way.
bool runInOneTransaction(Session& session, Progress* progress, const std::function<void()>& work);

} // namespace kav
