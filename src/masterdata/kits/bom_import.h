#pragma once

#include "core/db/shown_row.h"
#include "platform/excel/excel_staging.h"

#include <QString>

#include <optional>
#include <unordered_set>

namespace kav {

class Progress;
class Prompt;
class Session;

// "产品配料导入": components of bills of materials from a workbook, by
// position. One product: the components of the product given (0 component
// code, 1 its name, 2 quantity, 3 warehouse name, 4 note). Many products:
// each row names its product (0 product code, 1 its name, 2 component code,
// 3 its name, 4 quantity, 5 warehouse name, 6 note).
class BomImport {
public:
    enum class Mode { OneProduct, ManyProducts };

    BomImport(Session& session, Prompt& prompt, Mode mode, QString product = {});

    Mode mode() const { return mode_; }
    const QString& product() const { return product_; }
    // "配料信息模板" / "产品配料信息模板".
    QString templateName() const;

    // "打开文件(F2)": reads and checks every row. False (with the message)
    // when the workbook cannot be read, and (without) when the operator
    // cancelled through `progress`: nothing read then counts.
    bool read(const QString& path, Progress* progress = nullptr);
    ExcelStaging& staging() { return staging_; }
    // "上一步": the rows read are forgotten.
    void reset() { staging_.clear(); }
    // "导入(F5)": the correct rows in one transaction. (The products of the
    // many-product import were marked as products when the sheet was read.)
    std::optional<ExcelStaging::Summary> import(Progress* progress = nullptr);

private:
    ExcelStaging::Hooks hooks();
    // The operator's check list of the rows read, and the products marked.
    void writeCheckList(Progress* progress);
    void check(const SheetTable& t, StagedRow& row);
    QString write(StagedRow& row);
    int col(int oneProduct, int manyProducts) const { return mode_ == Mode::OneProduct ? oneProduct : manyProducts; }

    Session& session_;
    Prompt& prompt_;
    Mode mode_;
    QString product_;
    ShownRow productShown_; // one product: its goods row as the import read it
    ExcelStaging staging_;
    // Product and component of every row checked so far in this reading.
    std::unordered_set<QString> staged_;
};

} // namespace kav
