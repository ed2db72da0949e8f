#pragma once

#include "core/prompt.h"
#include "posting/documents/doc_service.h"

#include <QString>

#include <vector>

namespace kavtest {

// Texts an operator can paste or an import can bring into any text box:
// control characters, invisible and reordering characters, quotes and
// wildcards. Those holding a NUL (code 0) are refused by both engines; the
// others are kept whole.
struct HostileText {
    const char* name;
    QString text;
};
const std::vector<HostileText>& hostileTexts();
bool holdsNul(const QString& text);

// Scans barcodes holding control characters into a new draft of `doc`:
// a text of nothing but control characters and blanks adds nothing and says
// nothing; a code with control characters around it is the code; a code
// with a NUL inside stands for no goods (never for the goods of what stands
// before the NUL, nor for the pseudo goods 00000000, whose barcode is
// empty). `barcode` is the barcode of `goods` in the fixture.
void checkHostileScans(kav::DocumentService& doc, kav::Db& db, const QString& date, const QString& warehouse,
    const QString& party, const QString& barcode, const QString& goods);

} // namespace kavtest
