#include "masterdata/imports/import_partners.h"

#include "core/codes.h"
#include "core/lookups.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "masterdata/imports/import_common.h"
#include "masterdata/partners/customer_types.h"
#include "masterdata/partners/partner_kind.h"
#include "masterdata/partners/partner_ledger.h"

namespace kav {

namespace {

const QString kFailed = QStringLiteral("导入失败,");

// A text of the sheet as stored: trimmed, cut to the column's width; null
// when no column feeds it.
QVariant storedText(const QString& text, bool mapped, int width)
{
    return mapped ? QVariant(text.trimmed().left(width)) : QVariant();
}

} // namespace

PartnerImport::PartnerImport(Session& session, Prompt& prompt, const PartnerKind& kind)
    : MappedImport(session, prompt, kind.table, true)
    , kind_(kind)
    , today_(QDate::currentDate())
{
    // The customer window keeps a mapping row's tick and field apart; the
    // supplier window clears the field of a row it unticks.
    mapping().setTickHoldsField(!kind.isCustomer());
}

QString PartnerImport::partyWord() const
{
    return kind_.isCustomer() ? QStringLiteral("客户") : QStringLiteral("供货商");
}

QString PartnerImport::templateName() const
{
    return partyWord() + QStringLiteral("模板");
}

QString PartnerImport::typeField() const
{
    return kind_.isCustomer() ? QStringLiteral("kt_name") : QStringLiteral("gt_name");
}

// A row is staged when its name cell, read as text, is not empty; a row
// without a staging row counts as failed at the import, and a name of blanks
// only fails there with its status.
bool PartnerImport::takeRow(const SheetTable& t, int row)
{
    return isMapped(kind_.col("name")) && !cell(t, row, kind_.col("name")).isEmpty();
}

void PartnerImport::stageRow(const SheetTable& t, StagedRow& row)
{
    row.values[QStringLiteral("row")] = cell(t, row.sheetRow, kind_.col("name"));
}

void PartnerImport::beforeImport()
{
    for (StagedRow& row : staging().rows())
        row.imported = false;
}

QString PartnerImport::writeRow(const SheetTable& t, StagedRow& row)
{
    Db& db = session_.db();
    const int r = row.sheetRow;
    const QString name = cell(t, r, kind_.col("name")).trimmed().left(128);
    if (name.isEmpty())
        return kFailed + partyWord() + QStringLiteral("名称不能为空!");
    // Compared as it will be stored, cut to 128: the whole cell of a longer
    // name would never match, and a second party of the stored name would
    // go in, the duplicate this check refuses. Also finds a party imported
    // earlier in this run. Only the very name is refused: a party whose name
    // differs in letter case alone ("abc" beside "ABC") is another party.
    if (holdsExactly(db, kind_.table, kind_.col("name"), name))
        return kFailed + partyWord() + QStringLiteral("已经存在!");

    // The opening amount must be a number: it becomes the balance and an
    // approved registration. A text the database cannot read as a number
    // would stop the whole walk with a database error (the rows before it
    // written, no closing message), or be stored as it is in the balance and
    // the party ledger; the row is refused instead and the walk goes on.
    const bool amountMapped = isMapped(kind_.col("lwje"));
    // Read untrimmed: only a cell of exactly "0" (or none) books nothing.
    const QString amountText = amountMapped ? cell(t, r, kind_.col("lwje")) : QString();
    const auto amount = cellNumber(amountText);
    // Named by its cell and why: a text is no number, and one its column
    // cannot hold is no amount either (it was refused as if it were a text).
    if (!amount)
        return kFailed + ExcelStaging::cellPlace(t, r, mapping().column(kind_.col("lwje")))
            + cellNumberFault(amountText) + QLatin1Char('!');

    const bool typeMapped = isMapped(typeField());
    const QString typeText = cell(t, r, typeField()).trimmed().left(16);
    QVariant typeName = storedText(typeText, typeMapped, 16);
    QString typeCode;
    if (kind_.isCustomer()) {
        // A customer's type is a price grade: an unknown name gets the retail
        // type, and no type is ever made.
        if (typeMapped)
            typeCode = db.value(
                QStringLiteral("select kt_sn from qmv_khtype where kt_name=? order by id limit 1"), { typeText });
        if (typeCode.isEmpty()) {
            typeCode = kRetailCustomerType;
            typeName = db.value(QStringLiteral("select kt_name from qmv_khtype where kt_sn=?"), { typeCode });
        }
    }
    const bool zoneMapped = isMapped(QStringLiteral("z_name"));
    const QString zone = cell(t, r, QStringLiteral("z_name")).trimmed().left(16);

    const QString code = newPartnerCode(session_, kind_);
    // The short code is made of the name as stored: made of a cell longer
    // than 128 characters it would not fit its 128-character column (an
    // error stopping the whole walk on an engine that checks widths).
    QStringList cols { kind_.col("sn"), kind_.col("name"), kind_.col("jm"), kind_.col("lxr"), kind_.col("tele"),
        kind_.col("address"), kind_.col("note"), typeField(), QStringLiteral("z_name"), kind_.col("default"),
        kind_.col("forbid"), kind_.col("lwje"), QStringLiteral("ck_sn"), QStringLiteral("ck_name") };
    Params values { code, name, getJm(name), storedText(cell(t, r, kind_.col("lxr")), isMapped(kind_.col("lxr")), 16),
        storedText(cell(t, r, kind_.col("tele")), isMapped(kind_.col("tele")), 32),
        storedText(cell(t, r, kind_.col("address")), isMapped(kind_.col("address")), 128),
        storedText(cell(t, r, kind_.col("note")), isMapped(kind_.col("note")), 200), typeName,
        storedText(zone, zoneMapped, 16), 0, 0, *amount, QStringLiteral("-1"), QStringLiteral("所有仓库") };
    if (kind_.isCustomer()) {
        cols << QStringLiteral("kt_sn");
        values.push_back(typeCode);
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(
        QStringLiteral("insert into %1 (%2) values (%3)").arg(kind_.table, cols.join(','), marks.join(',')), values);

    // A stated amount is booked, also a stated zero; an empty cell books none.
    if (!amountText.isEmpty() && amountText != QLatin1String("0"))
        bookOpeningAmount(session_, kind_, code, *amount, today_.toString(QStringLiteral("yyyy-MM-dd")),
            QStringLiteral("导入时") + (kind_.isCustomer() ? QStringLiteral("应收款") : QStringLiteral("应付款")),
            true);

    // A supplier holds its type by name, and its dialog shows the type whose
    // name is exactly that text. A type found regardless of case ("VIP" for
    // "vip") would make none: the supplier would show no type, and saving it
    // in its dialog would clear the type it was imported with.
    if (!kind_.isCustomer() && !typeText.isEmpty()
        && !holdsExactly(db, QStringLiteral("qmv_ghstype"), QStringLiteral("gt_name"), typeText))
        db.exec(QStringLiteral("insert into qmv_ghstype (gt_sn,gt_name,gt_default) values (?,?,0)"),
            { getNewSn(session_, QStringLiteral("qmv_ghstype"), QStringLiteral("gt_sn")), typeText });
    if (zoneMapped)
        checkAddZone(session_, zone);
    return {};
}

} // namespace kav
