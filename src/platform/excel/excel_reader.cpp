/*
 * Picks the parser for a workbook from its leading bytes and passes on only the path, so the
 * parser has to open the file itself.
 */
#include "platform/excel/excel_reader.h"

#include "platform/excel/excel_error.h"
#include "platform/excel/xls_reader.h"
#include "platform/excel/xlsx_reader.h"

#include <QFile>

namespace kav {

SheetTable readWorkbook(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ExcelError(QStringLiteral("cannot open %1").arg(path));
    const QByteArray magic = f.read(8);
    f.close();
    static const QByteArray zip("PK\x03\x04", 4);
    static const QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (magic.startsWith(zip))
        return readXlsx(path);
    // All eight bytes must match, so a file cut shorter ends at the throw.
    if (magic == cfb)
        return readXls(path);
    throw ExcelError(QStringLiteral("not a workbook: %1").arg(path));
}

} // namespace kav
