#include "platform/excel/excel_writer.h"

#include "platform/excel/biff8_writer.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/xlsx_writer.h"

#include <QDir>
#include <QFileInfo>

namespace kav {

void writeWorkbook(const QString& path, const SheetData& sheet)
{
    // The writers' own texts ("cannot write workbook: Error creating output
    // xlsx file…") name no folder and are not the operator's language: the
    // operator is told which file, the writer's words at most after it.
    try {
        if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
            writeXls(path, sheet);
        else
            writeXlsx(path, sheet);
    } catch (const ExcelError& e) {
        throw ExcelError(QStringLiteral("无法写入文件：\r\n\r\n%1\r\n\r\n%2")
                             .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                                 e.detail().section(QLatin1Char('\n'), 0, 0).trimmed()));
    }
}

} // namespace kav
