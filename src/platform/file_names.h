#pragma once

#include <QString>

namespace kav {

// A name that can only mean a file directly inside a folder: not empty, not
// "." or "..", without folder separators or a drive colon. Names from a table
// or an operator go through this before they are joined to a folder.
bool isPlainFileName(const QString& name);

} // namespace kav
