#pragma once

#include "core/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace kavtest {

// The rows of a query as the program shows them: columns joined by "/", rows
// by ",".
QString rowsText(kav::Db& db, const QString& sql, const kav::Params& params = {});

// An exact amount of whole units of 1e-8 as plain decimal text: 87000000 is
// "0.87", -123900000 is "-1.239", 0 is "0".
QString unitsText(long long units);

// How often a generated test met each outcome, "outcome: count" joined by
// "; ", printed so a run shows what it reached.
QString outcomesText(const std::map<QString, int>& outcomes);

// Writes a workbook of one sheet (its header row, then the rows) at `path`,
// as .xls or .xlsx by the extension; returns the path.
QString writeSheet(const QString& path, const QStringList& header, const std::vector<std::vector<QVariant>>& rows);

// Writes a minimal .xlsx whose first sheet holds `sheetData` as the content
// of its <sheetData> element, written as another program would (error values,
// inline strings, far-apart references). `filler` blanks are streamed into the
// sheet before it: a part that inflates far beyond its packed size. Returns
// the path.
QString writeRawXlsx(const QString& path, const QByteArray& sheetData, qint64 filler = 0);

} // namespace kavtest
