#pragma once

#include <QString>

// TEMPORARY: stand-ins for the text routines that are being built on their own
// branch (truth of a flag text, pinyin short code). Remove this pair and include
// the real headers once they are on main.
namespace kav {

bool isTrueValue(const QString& t);
QString getJm(const QString& name);

}  // namespace kav
