#pragma once

#include <QString>

namespace kav {

class Session;
struct DocKind;

// What the pieces of the document service share beyond its class.
namespace docservice {

// The goods name a list of lines shows: the goods' name (`goods` alias),
// for kinds that say so followed by the line's (`line` alias) barcode note
// and gift mark.
QString goodsName(const DocKind& k, const char* goods, const char* line);

// A number free in both tables: the later of the two proposals.
QString freshNumber(Session& s, const DocKind& k, const QString& date);

} // namespace docservice
} // namespace kav
