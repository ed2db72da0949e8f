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

bool saveArea(Session& session, Prompt& prompt, qint64 id, const QString& name, bool isDefault)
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
    if (isDefault)
        db.exec(QStringLiteral("update qmv_zone set z_default=0"));
    if (id > 0)
        db.exec(QStringLiteral("update qmv_zone set z_jm=?,z_name=?,z_default=? where id=?"),
            { jm, cleaned, isDefault ? 1 : 0, id });
    else
        db.exec(QStringLiteral("insert into qmv_zone (z_sn,z_jm,z_name,z_default) values (?,?,?,?)"),
            { getNewSn(session, QStringLiteral("qmv_zone"), QStringLiteral("z_sn")), jm, cleaned, isDefault ? 1 : 0 });
    tx.commit();
    return true;
}

bool deleteArea(Session& session, Prompt& prompt, qint64 id)
{
    Db& db = session.db();
    const QString name = db.value(QStringLiteral("select z_name from qmv_zone where id=?"), { id });
    const QString used = db.value(QStringLiteral("select z_name from (select z_name from qmv_ghsxx where z_name=? "
                                                 "union select z_name from qmv_khxx where z_name=?) limit 1"),
        { name, name });
    if (!used.isEmpty()) {
        prompt.info(QStringLiteral("该地区供货商在使用，不能删除！"));
        return false;
    }
    if (!prompt.askInMessageBox(QStringLiteral("您确定要删除当前地区吗！")))
        return false;
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_zone where id=?"), { id });
    tx.commit();
    return true;
}

} // namespace kav
