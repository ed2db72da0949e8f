#include "masterdata/partners/area_editor.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

SqlQuery areaQuery(const QString& text)
{
    // Upper case meets the short codes. instr compares the letters with their
    // case on both engines, where like and the text columns ignore it.
    const QString key = toSafeText(text.trimmed()).toUpper();
    if (key.isEmpty())
        return { kZoneListSql, {} };
    return { QStringLiteral("select * from qmv_zone where instr(z_sn,?)>0 or instr(z_name,?)>0 or instr(z_jm,?)>0 "
                            "order by id"),
        { key, key, key } };
}

ShownRow shownArea(Session& session, qint64 id)
{
    return readShown(
        session.db(), QStringLiteral("qmv_zone"), id, { QStringLiteral("z_name"), QStringLiteral("z_default") });
}

bool saveArea(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault)
{
    return saveArea(session, prompt, id > 0 ? shownArea(session, id) : ShownRow(), name, isDefault);
}

bool saveArea(Session& session, Prompt& prompt, const ShownRow& area, const QString& name, bool isDefault)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        prompt.info(QStringLiteral("地区名称必须填写！"));
        return false;
    }
    const QString cleaned = toSafeName(trimmed);
    const QString jm = getJm(cleaned);
    Db& db = session.db();
    Transaction tx(db);
    if (area.table.isEmpty()) {
        if (isDefault)
            db.exec(QStringLiteral("update qmv_zone set z_default=0"));
        db.exec(QStringLiteral("insert into qmv_zone (z_sn,z_jm,z_name,z_default) values (?,?,?,?)"),
            { getNewSn(session, QStringLiteral("qmv_zone"), QStringLiteral("z_sn")), jm, cleaned, isDefault ? 1 : 0 });
        tx.commit();
        return true;
    }
    ColumnValues values { { QStringLiteral("z_name"), cleaned }, { QStringLiteral("z_default"), isDefault ? 1 : 0 } };
    if (!mayWrite(db, area, values, &prompt))
        return false;
    // The flag ticked here takes it from the others; left as shown, it does
    // not take back what another PC gave another area meanwhile.
    if (isDefault && columnsChangedBy(area, values).contains(QStringLiteral("z_default")))
        db.exec(QStringLiteral("update qmv_zone set z_default=0 where id<>?"), { area.key });
    values.push_back({ QStringLiteral("z_jm"), jm });
    updateChanged(db, area, values);
    tx.commit();
    return true;
}

namespace {

bool areaInUse(Db& db, const QString& name)
{
    return !db.value(QStringLiteral("select z_name from (select z_name from qmv_ghsxx where z_name=? "
                                    "union select z_name from qmv_khxx where z_name=?) t limit 1"),
                  { name, name })
                .isEmpty();
}

} // namespace

bool deleteArea(Session& session, Prompt& prompt, qint64 id)
{
    return deleteArea(session, prompt, shownArea(session, id));
}

bool deleteArea(Session& session, Prompt& prompt, const ShownRow& area)
{
    if (area.isNull())
        return false;
    Db& db = session.db();
    const QString name = area.value(QStringLiteral("z_name"));
    const QString used = QStringLiteral("该地区供货商在使用，不能删除！");
    if (areaInUse(db, name)) {
        prompt.info(used);
        return false;
    }
    if (!prompt.askInMessageBox(QStringLiteral("您确定要删除当前地区吗！")))
        return false;
    Transaction tx(db);
    // While the question was open another PC may have deleted or renamed
    // the area, or given it to a party.
    const ShownRow same = onlyColumns(area, { QStringLiteral("z_name") });
    if (!rowStillShown(db, same, &prompt))
        return false;
    if (areaInUse(db, name)) {
        prompt.info(used);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_zone where id=?"), { area.key });
    tx.commit();
    return true;
}

} // namespace kav
