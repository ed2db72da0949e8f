/*
 * Renames a customer type and carries the new name into the copies its customers hold. The type is
 * first read as a ShownRow, which serves as the baseline: the write is checked against it, and its
 * code selects the customers to update.
 */
#include "masterdata/partners/customer_types.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

// If several rows share the code, the one with the lowest id is used.
ShownRow shownCustomerType(Session& session, const QString& typeCode)
{
    const Rows r = session.db().rows(
        QStringLiteral("select id,kt_sn,kt_name from qmv_khtype where kt_sn=? order by id"), { typeCode });
    return shownOf(r, 0, QStringLiteral("qmv_khtype"), { QStringLiteral("kt_sn"), QStringLiteral("kt_name") });
}

// The baseline is read at this moment, so changes made before this call are not noticed; pass the
// list's own row to detect them.
bool renameCustomerType(Session& session, Prompt& prompt, const QString& typeCode, const QString& name)
{
    return renameCustomerType(session, prompt, shownCustomerType(session, typeCode), name);
}

bool renameCustomerType(Session& session, Prompt& prompt, const ShownRow& type, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        prompt.info(QStringLiteral("级别名称必须填写！"));
        return false;
    }
    Db& db = session.db();
    const QString typeCode = type.value(QStringLiteral("kt_sn"));
    const QString oldName = type.value(QStringLiteral("kt_name"));
    const QString cleaned = toSafeText(trimmed);
    const ColumnValues values { { QStringLiteral("kt_name"), cleaned } };
    // Opened before the check, so that the check and both updates belong to one transaction.
    Transaction tx(db);
    if (!mayWrite(db, type, values, &prompt, { QStringLiteral("kt_sn") }))
        return false;
    updateChanged(db, type, values);
    // The copy belongs to the customers of this type (two types may share a
    // name, so the old name alone would also rename the other type's copies).
    if (trimmed != oldName)
        db.exec(QStringLiteral("update qmv_khxx set kt_name=? where kt_sn=?"), { cleaned, typeCode });
    // Type and customer copies change together; a refusal above returns before anything is
    // written.
    tx.commit();
    return true;
}

} // namespace kav
