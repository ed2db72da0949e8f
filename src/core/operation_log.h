#pragma once

#include <QString>

namespace kav {

class Session;

// Appends a row to the operation log: the current date and time, the
// logged-in operator and the first 200 characters of `text`. Errors propagate.
void saveLog(Session& session, const QString& text);

// The longest note a log row keeps.
inline constexpr int kLogNoteLength = 200;

} // namespace kav
