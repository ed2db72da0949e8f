#include "masterdata/partners/customer_types.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

bool renameCustomerType(Session& session, Prompt& prompt, const QString& typeCode, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        prompt.info(QStringLiteral("级别名称必须填写！"));
        return false;
    }
    Db& db = session.db();
    const QString oldName = db.value(QStringLiteral("select kt_name from qmv_khtype where kt_sn=?"), { typeCode });
    const QString cleaned = toSafeText(trimmed);
    Transaction tx(db);
    db.exec(QStringLiteral("update qmv_khtype set kt_name=? where kt_sn=?"), { cleaned, typeCode });
    // The copy belongs to the customers of this type (two types may share a
    // name, so the old name alone would also rename the other type's copies).
    if (trimmed != oldName)
        db.exec(QStringLiteral("update qmv_khxx set kt_name=? where kt_sn=?"), { cleaned, typeCode });
    tx.commit();
    return true;
}

} // namespace kav
