#pragma once

#include "goods_fixture.h"
#include "platform/excel/excel_writer.h"

#include <QDir>

namespace kavtest {

// Goods tests that write the workbooks they import.
class ImportTest : public GoodsTest {
protected:
    // Writes a workbook into the program folder and returns its path.
    QString workbook(const QString& name, const QStringList& header, const std::vector<std::vector<QVariant>>& rows)
    {
        kav::SheetData sheet;
        sheet.header = header;
        sheet.rows = rows;
        const QString path = set.path(name);
        kav::writeWorkbook(path, sheet);
        return path;
    }
    int count(const QString& sql, const kav::Params& params = {}) { return value(sql, params).toInt(); }
    // The rows of a query: columns joined by "/", rows by ",".
    QString rowsText(const QString& sql, const kav::Params& params = {})
    {
        const kav::Rows r = db().rows(sql, params);
        QStringList rows;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cols;
            for (int c = 0; c < r.columnCount(); ++c)
                cols << r.text(i, c);
            rows << cols.join(QLatin1Char('/'));
        }
        return rows.join(QLatin1Char(','));
    }
};

} // namespace kavtest
