#include "masterdata/partners/supplier_types.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

bool saveSupplierType(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        prompt.info(QStringLiteral("供货商类型名称必须填写！"));
        return false;
    }
    const QString cleaned = toSafeName(trimmed);
    Db& db = session.db();
    Transaction tx(db);
    if (isDefault)
        db.exec(QStringLiteral("update qmv_ghstype set gt_default=0"));
    if (id > 0) {
        const QString oldName = db.value(QStringLiteral("select gt_name from qmv_ghstype where id=?"), { id });
        db.exec(QStringLiteral("update qmv_ghstype set gt_name=?,gt_default=? where id=?"),
            { cleaned, isDefault ? 1 : 0, id });
        // Suppliers hold their type by name: they follow the rename, so they
        // keep showing their type and the type stays protected from deletion.
        if (oldName != cleaned)
            db.exec(QStringLiteral("update qmv_ghsxx set gt_name=? where gt_name=?"), { cleaned, oldName });
    } else {
        db.exec(QStringLiteral("insert into qmv_ghstype (gt_sn,gt_name,gt_default) values (?,?,?)"),
            { getNewSn(session, QStringLiteral("qmv_ghstype"), QStringLiteral("gt_sn")), cleaned, isDefault ? 1 : 0 });
    }
    tx.commit();
    return true;
}

bool deleteSupplierType(Session& session, Prompt& prompt, qint64 id)
{
    Db& db = session.db();
    const QString name = db.value(QStringLiteral("select gt_name from qmv_ghstype where id=?"), { id });
    if (!db.value(QStringLiteral("select 1 from qmv_ghsxx where gt_name=? limit 1"), { name }).isEmpty()) {
        prompt.info(QStringLiteral("该类型供货商在使用，不能删除！"));
        return false;
    }
    if (!prompt.askInMessageBox(QStringLiteral("您确定要删除当前类型吗！")))
        return false;
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_ghstype where id=?"), { id });
    tx.commit();
    return true;
}

} // namespace kav
