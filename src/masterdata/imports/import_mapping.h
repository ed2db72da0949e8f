#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kav {

class Session;

// One importable field of a target table (the field catalogue qmv_import).
struct ImportField {
    QString id; // column of the target table
    QString caption; // caption a workbook column must carry to map to it
};

// One column of the opened sheet and the field it feeds.
struct MappingRow {
    QString excelField; // the column's caption
    QString fieldId; // empty when the column feeds nothing
    bool ticked = false;
};

// The mapping step of the mapped-column imports (goods, customers,
// suppliers): each sheet column is mapped by its caption to a catalogued
// field of the target table, and the operator may change the mapping. The
// rows live with the import window, so each operator maps only their own.
class ImportMapping {
public:
    ImportMapping(Session& session, QString table);

    const QString& table() const { return table_; }
    // The catalogue of the target table in its order.
    const std::vector<ImportField>& catalogue() const;
    QString captionOf(const QString& fieldId) const;

    // One row per sheet column, in column order: the field whose caption
    // equals the column's, ticked when one was found. Replaces earlier rows.
    void load(const QStringList& header);
    void clear() { rows_.clear(); }

    const std::vector<MappingRow>& rows() const { return rows_; }
    // Whether a row's tick holds its field (goods, suppliers): unticking
    // clears the field and only a ticked row takes one. Otherwise
    // (customers) tick and field are independent. On unless set.
    void setTickHoldsField(bool on) { tickHoldsField_ = on; }
    bool tickHoldsField() const { return tickHoldsField_; }
    // Ticking only marks the row; unticking also clears its field while the
    // tick holds it.
    void setTicked(int row, bool on);
    // The field of a row ("" clears it); false for an unticked row while the
    // tick holds the field.
    bool setField(int row, const QString& fieldId);

    // The sheet column that feeds `fieldId` (the last one when several do),
    // -1 when none.
    int column(const QString& fieldId) const;
    bool isMapped(const QString& fieldId) const { return column(fieldId) >= 0; }

private:
    Session& session_;
    QString table_;
    mutable std::vector<ImportField> catalogue_;
    mutable bool catalogueRead_ = false;
    std::vector<MappingRow> rows_;
    bool tickHoldsField_ = true;
};

} // namespace kav
