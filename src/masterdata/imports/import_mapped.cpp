#include "masterdata/imports/import_mapped.h"

#include "core/session.h"

namespace kav {

// The mapping and the staged rows live with the dialog, not in the shared
// tables qmv_importchk and qmv_importdata: those are emptied as a whole when
// one operator opens a mapping panel, stages a sheet or closes the dialog,
// so a second operator importing at the same time would lose his mapping
// and staged rows under his hands, and his import would write nothing or
// rows of the other sheet.
MappedImport::MappedImport(Session& session, Prompt& prompt, const QString& table, bool passedOverFail)
    : session_(session)
    , prompt_(prompt)
    , mapping_(session, table)
    , staging_({ [this](const SheetTable& t, int row) { return takeRow(t, row); },
          [this](const SheetTable& t, StagedRow& row) {
              row.ticked = ticked_;
              row.text.clear(); // no status before the import
              stageRow(t, row);
          },
          [this](const SheetTable& t, StagedRow& row) { return writeRow(t, row); }, QStringLiteral("导入成功"), {},
          passedOverFail, [this](const SheetTable& t, const StagedRow& row) { return passOverRow(t, row); }, {} })
{ }

bool MappedImport::openFile(const QString& path)
{
    mapping_.clear();
    if (!staging_.read(session_.dm(), path, prompt_))
        return false;
    mapping_.load(staging_.sheet().header());
    // The rows are staged once the mapping is settled.
    staging_.rows().clear();
    return true;
}

int MappedImport::stage(bool ticked)
{
    ticked_ = ticked;
    beforeStage();
    SheetTable sheet = staging_.sheet();
    staging_.stage(std::move(sheet));
    return int(staging_.rows().size());
}

std::optional<ExcelStaging::Summary> MappedImport::import(Progress* progress)
{
    beforeImport();
    return staging_.import(session_.db(), prompt_, true, progress);
}

QString MappedImport::cell(const SheetTable& t, int row, const QString& field) const
{
    return t.cell(row, mapping_.column(field));
}

} // namespace kav
