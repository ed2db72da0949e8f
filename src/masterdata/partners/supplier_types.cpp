#include "masterdata/partners/supplier_types.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

ShownRow shownSupplierType(Session& session, qint64 id)
{
    return readShown(
        session.db(), QStringLiteral("qmv_ghstype"), id, { QStringLiteral("gt_name"), QStringLiteral("gt_default") });
}

bool saveSupplierType(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault)
{
    return saveSupplierType(session, prompt, id > 0 ? shownSupplierType(session, id) : ShownRow(), name, isDefault);
}

bool saveSupplierType(Session& session, Prompt& prompt, const ShownRow& type, const QString& name, bool isDefault)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        prompt.info(QStringLiteral("供货商类型名称必须填写！"));
        return false;
    }
    const QString cleaned = toSafeName(trimmed);
    Db& db = session.db();
    Transaction tx(db);
    if (type.table.isEmpty()) {
        if (isDefault)
            db.exec(QStringLiteral("update qmv_ghstype set gt_default=0"));
        db.exec(QStringLiteral("insert into qmv_ghstype (gt_sn,gt_name,gt_default) values (?,?,?)"),
            { getNewSn(session, QStringLiteral("qmv_ghstype"), QStringLiteral("gt_sn")), cleaned, isDefault ? 1 : 0 });
        tx.commit();
        return true;
    }
    const ColumnValues values { { QStringLiteral("gt_name"), cleaned },
        { QStringLiteral("gt_default"), isDefault ? 1 : 0 } };
    if (!mayWrite(db, type, values, &prompt))
        return false;
    const QStringList mine = columnsChangedBy(type, values);
    // The flag ticked here takes it from the others; left as shown, it does
    // not take back what another PC gave another type meanwhile.
    if (isDefault && mine.contains(QStringLiteral("gt_default")))
        db.exec(QStringLiteral("update qmv_ghstype set gt_default=0 where id<>?"), { type.key });
    updateChanged(db, type, values);
    // Suppliers hold their type by name: they follow the rename, so they
    // keep showing their type and the type stays protected from deletion.
    const QString oldName = type.value(QStringLiteral("gt_name"));
    if (mine.contains(QStringLiteral("gt_name")) && oldName != cleaned)
        db.exec(QStringLiteral("update qmv_ghsxx set gt_name=? where gt_name=?"), { cleaned, oldName });
    tx.commit();
    return true;
}

namespace {

bool typeInUse(Db& db, const QString& name)
{
    return !db.value(QStringLiteral("select 1 from qmv_ghsxx where gt_name=? limit 1"), { name }).isEmpty();
}

} // namespace

bool deleteSupplierType(Session& session, Prompt& prompt, qint64 id)
{
    return deleteSupplierType(session, prompt, shownSupplierType(session, id));
}

bool deleteSupplierType(Session& session, Prompt& prompt, const ShownRow& type)
{
    if (type.isNull())
        return false;
    Db& db = session.db();
    const QString name = type.value(QStringLiteral("gt_name"));
    const QString used = QStringLiteral("该类型供货商在使用，不能删除！");
    if (typeInUse(db, name)) {
        prompt.info(used);
        return false;
    }
    if (!prompt.askInMessageBox(QStringLiteral("您确定要删除当前类型吗！")))
        return false;
    Transaction tx(db);
    // While the question was open another PC may have deleted or renamed
    // the type, or given it to a supplier.
    const ShownRow same = onlyColumns(type, { QStringLiteral("gt_name") });
    if (!rowStillShown(db, same, &prompt))
        return false;
    if (typeInUse(db, name)) {
        prompt.info(used);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_ghstype where id=?"), { type.key });
    tx.commit();
    return true;
}

} // namespace kav
