#pragma once

#include <QString>

namespace kav {

// The short code (简码) of a name: each Chinese character from U+4E00 to
// U+9FA5 becomes the initial of its usual pinyin reading, every other
// character stays as it is, then Latin a-z become upper case.
// "内存128g" gives "NC128G". A character of that range without a known
// Mandarin reading stays as it is.
QString getJm(const QString& name);

// The initials of all readings of `c`, usual reading first, at most three
// lower-case letters; empty outside U+4E00..U+9FA5 or without a reading.
QString pinyinInitials(QChar c);

} // namespace kav
