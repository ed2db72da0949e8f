#pragma once

#include "goods_fixture.h"
#include "test_data.h"

namespace kavtest {

// Goods tests that write the workbooks they import.
class ImportTest : public GoodsTest {
protected:
    // Writes a workbook into the program folder and returns its path.
    QString workbook(const QString& name, const QStringList& header, const std::vector<std::vector<QVariant>>& rows)
    {
        return writeSheet(set.path(name), header, rows);
    }
    int count(const QString& sql, const kav::Params& params = {}) { return value(sql, params).toInt(); }
    QString rowsText(const QString& sql, const kav::Params& params = {})
    {
        return kavtest::rowsText(db(), sql, params);
    }
};

} // namespace kavtest
