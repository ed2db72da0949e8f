#pragma once

#include "core/grid_query.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// Areas classify customers and suppliers by region; a partner holds its area
// by name. The list of areas is "select * from qmv_zone order by id".
inline const QString kZoneListSql = QStringLiteral("select * from qmv_zone order by id");

// The filter of the area picker and of the area list: code, name or short
// code contains the text (trimmed, cleaned, upper case); all rows when empty.
FilterGroup areaFilter(const QString& text);

// Adds an area (id 0) or changes the area with this id. `isDefault` marks it
// as the one default area. False when refused.
bool saveArea(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault);
// Deletes an area no customer or supplier carries, after the question.
bool deleteArea(Session& session, Prompt& prompt, qint64 id);

} // namespace kav
