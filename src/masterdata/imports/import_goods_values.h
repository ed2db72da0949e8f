#pragma once

#include "core/combo_lists.h"
#include "platform/excel/excel_staging.h"

#include <QString>

#include <optional>

namespace kav {

class Progress;
class Prompt;
class Session;

// The fixed-column imports that change goods which exist already: a price
// ("商品单价信息导入"), the shelf ("商品库位信息导入") or auxiliary units
// ("商品辅助单位数据导入"). Columns are taken by position; every sheet row
// gets a mark and a message, and only correct rows are written.
class GoodsValueImport {
public:
    enum class Kind {
        Price, // 0 code, 1 name (shown only), 2 price
        Shelf, // 0 code, 2 shelf
        Unit // 0 code, 1 name, 2 unit, 3 factor, 4 barcode
    };

    GoodsValueImport(Session& session, Prompt& prompt, Kind kind);

    Kind kind() const { return kind_; }
    QString templateName() const;
    // The caption of the instructions' note.
    QString existingGoodsNote() const;

    // The price kinds of "选择导入的单价：" (code = the goods column): the preset
    // sale and purchase prices, the wholesale levels while grade prices are
    // on, the retail price while retail prices are on.
    ComboList priceKinds() const;
    // Chooses the price kind by its column; false for a column not on offer.
    bool setPriceColumn(const QString& column);
    const QString& priceColumn() const { return priceColumn_; }

    // Reads the workbook and checks every row into the operator's check list.
    // False (with the message) when it cannot be read. Unit names the sheet
    // uses are added to the unit list as it gives them, whatever the row's
    // mark.
    bool read(const QString& path, Progress* progress = nullptr);
    ExcelStaging& staging() { return staging_; }
    // Writes the correct rows in one transaction and shows the summary.
    std::optional<ExcelStaging::Summary> import(Progress* progress = nullptr);
    // "打开并导入" of the price and shelf imports: read, then import.
    std::optional<ExcelStaging::Summary> readAndImport(const QString& path, Progress* progress = nullptr);

private:
    ExcelStaging::Hooks hooks();
    void check(const SheetTable& t, StagedRow& row);
    void checkUnit(const SheetTable& t, StagedRow& row, bool exists, const QString& goodsName);
    // Whether every unit price of goods `code` times `factor` fits its column.
    bool unitPricesFit(const QString& code, double factor);
    QString write(const SheetTable& t, StagedRow& row);
    // The check-list row of a sheet row: qmv_tempspxf (price, shelf) or
    // qmv_tempspxf2 (auxiliary units) of the operator.
    void writeCheckRow(const StagedRow& row);

    Session& session_;
    Prompt& prompt_;
    Kind kind_;
    ExcelStaging staging_;
    QString priceColumn_;
};

} // namespace kav
