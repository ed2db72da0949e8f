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

void RepairPhrases::rename(qint64 id, const QString& name)
{
    Transaction tx(s_.db());
    s_.db().exec(QStringLiteral("update qmv_wxcs set cs_name=? where id=?"), { name.left(200), id });
    tx.commit();
}

bool RepairPhrases::remove(qint64 id)
{
    if (!p_.ask(QStringLiteral("您确定要删除当前选中的参数吗！")))
        return false;
    Transaction tx(s_.db());
    s_.db().exec(QStringLiteral("delete from qmv_wxcs where id=?"), { id });
    tx.commit();
    return true;
}

} // namespace kav
