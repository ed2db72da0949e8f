#pragma once

#include "core/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace kavtest {

// The rows of a query as the program shows them: columns joined by "/", rows
// by ",".
QString rowsText(kav::Db& db, const QString& sql, const kav::Params& params = {});

// Writes a workbook of one sheet (its header row, then the rows) at `path`,
// as .xls or .xlsx by the extension; returns the path.
QString writeSheet(const QString& path, const QStringList& header, const std::vector<std::vector<QVariant>>& rows);

} // namespace kavtest
