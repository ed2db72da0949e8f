#pragma once

#include "masterdata/imports/import_mapping.h"
#include "platform/excel/excel_staging.h"

#include <QString>

#include <optional>

namespace kav {

class Progress;
class Prompt;
class Session;

// What the mapped-column imports (goods, customers, suppliers) share: the
// workbook is read and its columns mapped by caption, the sheet's rows are
// staged with a tick each, and "导入" checks and writes the ticked rows in
// one transaction, each ending "导入成功" or with a reason. An import only
// says which rows it takes, how a staged row shows and how a row is written.
class MappedImport {
public:
    // With `passedOverFail`, sheet rows that takeRow passes over count as
    // failed rows of the import.
    MappedImport(Session& session, Prompt& prompt, const QString& table, bool passedOverFail = false);
    virtual ~MappedImport() = default;
    MappedImport(const MappedImport&) = delete;
    MappedImport& operator=(const MappedImport&) = delete;

    // "打开文件": reads the workbook and maps its columns by caption. False
    // (with the message) when it cannot be read; the mapping is then empty.
    bool openFile(const QString& path);
    ImportMapping& mapping() { return mapping_; }
    int columnCount() const { return staging_.sheet().columnCount(); }

    // "下一步": stages the sheet's rows, all ticked or not by "全选"; returns
    // how many.
    int stage(bool ticked = true);
    ExcelStaging& staging() { return staging_; }

    // "导入": shows and returns the summary (with the cancelled rows).
    std::optional<ExcelStaging::Summary> import(Progress* progress = nullptr);

protected:
    // Whether a sheet row is staged at all.
    virtual bool takeRow(const SheetTable& t, int row) = 0;
    // How a staged row shows before the import (its tick is set already).
    virtual void stageRow(const SheetTable& t, StagedRow& row) = 0;
    // Checks and writes one row; "" when written, else the reason.
    virtual QString writeRow(const SheetTable& t, StagedRow& row) = 0;
    // Whether the import passes a staged row over without counting it.
    virtual bool passOverRow(const SheetTable&, const StagedRow&) { return false; }
    virtual void beforeStage() { }
    virtual void beforeImport() { }

    // The cell of the column mapped to `field` ("" when none is).
    QString cell(const SheetTable& t, int row, const QString& field) const;
    bool isMapped(const QString& field) const { return mapping_.isMapped(field); }

    Session& session_;
    Prompt& prompt_;

private:
    ImportMapping mapping_;
    ExcelStaging staging_;
    bool ticked_ = true;
};

} // namespace kav
