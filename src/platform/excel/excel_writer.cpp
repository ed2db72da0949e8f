#include "platform/excel/excel_writer.h"

#include "platform/excel/biff8_writer.h"
#include "platform/excel/xlsx_writer.h"

#include <QFileInfo>

namespace kav {

void writeWorkbook(const QString& path, const SheetData& sheet)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        writeXls(path, sheet);
    else
        writeXlsx(path, sheet);
}

} // namespace kav
