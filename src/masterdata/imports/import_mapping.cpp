/*
 * Maps the columns of an opened sheet to fields of one target table. Loading makes one row per
 * header caption, so a row's index is its sheet column; later edits change rows in place, and the
 * lookup by field returns that index. The field catalogue is queried on first use and then kept.
 */
#include "masterdata/imports/import_mapping.h"

#include "core/lookups.h"
#include "core/session.h"

namespace kav {

ImportMapping::ImportMapping(Session& session, QString table)
    : session_(session)
    , table_(std::move(table))
{ }

const std::vector<ImportField>& ImportMapping::catalogue() const
{
    if (!catalogueRead_) {
        const Rows r = session_.db().rows(
            QStringLiteral("select i_fieldid,i_fieldname from qmv_import where i_tablename=? order by id"), { table_ });
        for (int i = 0; i < r.size(); ++i)
            catalogue_.push_back({ r.text(i, 0), r.text(i, 1) });
        // Set even when nothing was found, so an empty catalogue is not queried again.
        catalogueRead_ = true;
    }
    return catalogue_;
}

QString ImportMapping::captionOf(const QString& fieldId) const
{
    for (const ImportField& f : catalogue())
        if (f.id == fieldId)
            return f.caption;
    return {};
}

void ImportMapping::load(const QStringList& header)
{
    rows_.clear();
    for (const QString& caption : header) {
        MappingRow row;
        row.excelField = caption;
        row.fieldId = getImportFieldId(session_, caption, table_);
        row.ticked = !row.fieldId.isEmpty();
        rows_.push_back(row);
    }
}

void ImportMapping::setTicked(int row, bool on)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    rows_[size_t(row)].ticked = on;
    // Ticking again does not restore the field.
    if (!on && tickHoldsField_)
        rows_[size_t(row)].fieldId.clear();
}

bool ImportMapping::setField(int row, const QString& fieldId)
{
    if (row < 0 || row >= int(rows_.size()) || (tickHoldsField_ && !rows_[size_t(row)].ticked))
        return false;
    rows_[size_t(row)].fieldId = fieldId;
    return true;
}

int ImportMapping::column(const QString& fieldId) const
{
    int found = -1;
    // No early exit: if columns 1 and 4 feed one field, 4 is returned. Ticks are not consulted.
    // Unmapped rows hold an empty id, so an empty `fieldId` must not match.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!fieldId.isEmpty() && rows_[i].fieldId == fieldId)
            found = int(i);
    return found;
}

} // namespace kav
