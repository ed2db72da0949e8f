#include "test_data.h"

#include "platform/excel/excel_writer.h"

namespace kavtest {

QString rowsText(kav::Db& db, const QString& sql, const kav::Params& params)
{
    const kav::Rows r = db.rows(sql, params);
    QStringList rows;
    for (int i = 0; i < r.size(); ++i) {
        QStringList cols;
        for (int c = 0; c < r.columnCount(); ++c)
            cols << r.text(i, c);
        rows << cols.join(QLatin1Char('/'));
    }
    return rows.join(QLatin1Char(','));
}

QString writeSheet(const QString& path, const QStringList& header, const std::vector<std::vector<QVariant>>& rows)
{
    kav::SheetData sheet;
    sheet.header = header;
    sheet.rows = rows;
    kav::writeWorkbook(path, sheet);
    return path;
}

} // namespace kavtest
