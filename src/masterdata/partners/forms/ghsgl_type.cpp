/*
 * Gives the shared dictionary dialog the query, columns and captions of the supplier types, and
 * hands its saves and deletes to the supplier type functions, whose results go back unchanged.
 */
#include "masterdata/partners/forms/ghsgl_type.h"

#include "masterdata/partners/supplier_types.h"

#include <QLineEdit>

namespace kav {

// A type name is kept in the type table and again with the suppliers, so both columns limit its
// length.
TF_Ghsgl_Type::TF_Ghsgl_Type(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerDictionaryDialog(session, parent, prompt,
        { QStringLiteral("基本资料设置"), QStringLiteral("供货商类型设置"),
            QStringLiteral("select * from qmv_ghstype order by id"),
            { GridColumn(QStringLiteral("gt_sn"), QStringLiteral("编号"), 70),
                GridColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 160),
                GridColumn(QStringLiteral("gt_default"), QStringLiteral("默认选择"), 70) },
            QStringLiteral("供货商类型："), 32, {},
            { QStringLiteral("qmv_ghstype.gt_name"), QStringLiteral("qmv_ghsxx.gt_name") } })
{
    // tname already exists here because the base constructor has run.
    refuseSearchChars(tname);
}

bool TF_Ghsgl_Type::saveEntry(const ShownRow& entry, const QString& name, bool isDefault)
{
    return saveSupplierType(session_, *prompt_, entry, name, isDefault);
}

bool TF_Ghsgl_Type::deleteEntry(const ShownRow& entry)
{
    return deleteSupplierType(session_, *prompt_, entry);
}

} // namespace kav
