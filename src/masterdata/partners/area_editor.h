#pragma once

#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// Areas classify customers and suppliers by region; a partner holds its area
// by name. The list of areas is "select * from qmv_zone order by id".
inline const QString kZoneListSql = QStringLiteral("select * from qmv_zone order by id");

// The areas of the picker and of the area list: those whose code, name or
// short code contains the text (trimmed, cleaned, upper case), letters
// compared with their case; every area when the text is empty.
SqlQuery areaQuery(const QString& text);

// Adds an area (id 0) or changes the area with this id. `isDefault` marks it
// as the one default area. False when refused.
// A change writes only what the operator changed over the area as the list
// read it (a null `area` adds); refused with the reason, writing nothing,
// when another PC deleted it or changed what is changed here meanwhile.
bool saveArea(Session& session, Prompt& prompt, const ShownRow& area, const QString& name, bool isDefault);
bool saveArea(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault);
// Deletes an area no customer or supplier carries, after the question; the
// use is looked at again after it, on the area the list read.
bool deleteArea(Session& session, Prompt& prompt, const ShownRow& area);
bool deleteArea(Session& session, Prompt& prompt, qint64 id);
// The area as a window reads it (by id: name and default flag).
ShownRow shownArea(Session& session, qint64 id);

} // namespace kav
