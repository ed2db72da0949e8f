#pragma once

#include "masterdata/imports/import_mapped.h"

#include <QDate>
#include <QString>

#include <optional>

namespace kav {

class Progress;
class Prompt;
class Session;
struct PartnerKind;

// The customer import "导入客户数据" and the supplier import "导入供货商信息":
// parties created in bulk from a workbook whose columns are mapped by caption,
// each with its opening receivable or payable, new areas and (suppliers) new
// types.
class PartnerImport : public MappedImport {
public:
    PartnerImport(Session& session, Prompt& prompt, const PartnerKind& kind);

    const PartnerKind& kind() const { return kind_; }
    // "客户" / "供货商", as the window's texts name the parties.
    QString partyWord() const;
    // "客户模板" / "供货商模板".
    QString templateName() const;

    // The date opening amounts are booked on (today unless set).
    void setToday(const QDate& d) { today_ = d; }

protected:
    // Every sheet row whose name cell is not empty, once a column feeds the
    // name.
    bool takeRow(const SheetTable& t, int row) override;
    void stageRow(const SheetTable& t, StagedRow& row) override;
    QString writeRow(const SheetTable& t, StagedRow& row) override;
    // Another "导入" on the same list walks every staged row again: the rows
    // an earlier run imported now fail as existing.
    void beforeImport() override;

private:
    QString typeField() const;

    const PartnerKind& kind_;
    QDate today_;
};

} // namespace kav
