#pragma once

#include <QString>

namespace kav {

class Session;

// Appends a row to the operation log: the current date and time, the
// logged-in operator and the first 200 characters of `text`. Errors propagate.
void saveLog(Session& session, const QString& text);

// The same row, with the time and operator of now, written once the account
// set is known sound (whenChecked, checked_writes.h): at once, or after the
// whole check of a large set has passed.
void saveLogWhenChecked(Session& session, const QString& text);

// The longest note a log row keeps.
inline constexpr int kLogNoteLength = 200;

} // namespace kav
