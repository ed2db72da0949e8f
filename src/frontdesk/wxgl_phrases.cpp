#include "frontdesk/wxgl_phrases.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"

namespace kav {

RepairPhrases::RepairPhrases(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
{ }

QStringList RepairPhrases::listNames()
{
    return { QStringLiteral("维修产品 "), QStringLiteral("随机附件"), QStringLiteral("故障描述"),
        QStringLiteral("维修情况"), QStringLiteral("维修人员") };
}

SqlQuery RepairPhrases::listQuery(int list)
{
    return { QStringLiteral("select * from qmv_wxcs where cs_flag=? order by id"), { QString::number(list) } };
}

qint64 RepairPhrases::add(int list)
{
    Db& db = s_.db();
    Transaction tx(db);
    // The phrase itself is typed into the grid afterwards; until then the
    // row has none.
    db.exec(QStringLiteral("insert into qmv_wxcs (cs_sn,cs_flag) values (?,?)"),
        { getNewSn(s_, QStringLiteral("qmv_wxcs"), QStringLiteral("cs_sn")), QString::number(list) });
    const qint64 id = db.insertId();
    tx.commit();
    return id;
}

const QStringList RepairPhrases::kColumns = { QStringLiteral("cs_sn"), QStringLiteral("cs_name"),
    QStringLiteral("cs_flag") };

ShownRow RepairPhrases::shown(qint64 id) const
{
    return readShown(s_.db(), QStringLiteral("qmv_wxcs"), id, kColumns);
}

bool RepairPhrases::rename(const ShownRow& entry, const QString& name)
{
    Transaction tx(s_.db());
    // The entry the grid showed, as it showed it: a phrase another PC
    // renamed meanwhile is not typed over unseen, one it deleted not
    // written again.
    if (!rowStillShown(s_.db(), entry, &p_))
        return false;
    updateChanged(s_.db(), entry, { { QStringLiteral("cs_name"), name.left(200) } });
    tx.commit();
    return true;
}

bool RepairPhrases::remove(const ShownRow& entry)
{
    if (!p_.ask(QStringLiteral("您确定要删除当前选中的参数吗！")))
        return false;
    Transaction tx(s_.db());
    if (!rowStillShown(s_.db(), entry, &p_))
        return false;
    s_.db().exec(QStringLiteral("delete from qmv_wxcs where id=?"), { entry.key });
    tx.commit();
    return true;
}

} // namespace kav
