#pragma once

#include "core/db/db.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace kavtest {

// Every table as text rows, for before/after comparisons.
using Snapshot = QMap<QString, QStringList>;

// Makes one statement fail on either engine: `event` names the statement
// ("before update on qmv_goods"), `condition` the rows it fails for (SQL over
// new./old.). One fault at a time; removeFault takes it away again.
void injectFault(kav::Db& db, const QString& event, const QString& condition = QStringLiteral("1"));
void removeFault(kav::Db& db);

// Every qmv table but the operation log; `without` names columns left out
// ("table.column") and whole tables ("table"); without its id a table's rows
// are compared in content order.
Snapshot snapshotOf(kav::Db& db, const QStringList& without = {});
// The first differences of two snapshots, empty when equal.
QString snapshotDifference(const Snapshot& before, const Snapshot& after);

} // namespace kavtest
