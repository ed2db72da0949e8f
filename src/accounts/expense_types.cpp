#include "accounts/expense_types.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

ExpenseTypes::ExpenseTypes(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

SqlQuery ExpenseTypes::listQuery(Direction d) const
{
    return { QStringLiteral("select * from qmv_fylx where fy_fx=? order by id"), { int(d) } };
}

ComboList ExpenseTypes::names(Direction d) const
{
    return setComListWhere(session_, QStringLiteral("qmv_fylx"), QStringLiteral("fy_lx"), QStringLiteral("fy_lx"),
        QStringLiteral("id"), QStringLiteral("where fy_fx=?"), QString(), { int(d) });
}

ShownRow ExpenseTypes::shown(qint64 id) const
{
    return readShown(session_.db(), QStringLiteral("qmv_fylx"), id,
        { QStringLiteral("fy_lx"), QStringLiteral("fy_note"), QStringLiteral("fy_fx") });
}

bool ExpenseTypes::save(Direction d, const ShownRow& shown, const QString& name, const QString& note)
{
    if (name.trimmed().isEmpty())
        return false;
    // Checked as stored: two names that differ only in characters the
    // cleaning replaces are the same type. Checked as typed, the second would
    // be stored under the first one's name, and the summary, which joins the
    // types by name, would count their entries twice.
    const QString cleaned = toSafeText(name.trimmed());
    const bool adding = shown.table.isEmpty();
    Db& db = session_.db();
    Transaction tx(db);
    // A rename goes on the type the editor read, as read: deleted meanwhile
    // it was reported as saved with nothing changed; renamed meanwhile this
    // one would put a name over the other operator's without a word.
    if (!adding && !rowStillShown(db, shown, &prompt_))
        return false;
    if (!db.value(QStringLiteral("select 1 from qmv_fylx where fy_lx=? and id<>? limit 1"),
               { cleaned, adding ? QVariant(0) : shown.key })
             .isEmpty()) {
        prompt_.info(QStringLiteral("类型已经存在，不能加入！"));
        return false;
    }
    const QString cleanedNote = toSafeText(note.trimmed());
    if (!adding)
        updateChanged(db, shown, { { QStringLiteral("fy_lx"), cleaned }, { QStringLiteral("fy_note"), cleanedNote } });
    else
        db.exec(QStringLiteral("insert into qmv_fylx (fy_lx,fy_note,fy_fx) values (?,?,?)"),
            { cleaned, cleanedNote, int(d) });
    tx.commit();
    return true;
}

bool ExpenseTypes::remove(const ShownRow& listed)
{
    if (listed.isNull())
        return false;
    Db& db = session_.db();
    const QString name = listed.value(QStringLiteral("fy_lx"));
    if (name == QStringLiteral("费用") || name == QStringLiteral("收入")) {
        prompt_.info(QStringLiteral("系统内置类型，不能删除！"));
        return false;
    }
    const auto inUse = [&] {
        if (db.value(QStringLiteral("select 1 from qmv_yyfy where fy_lx=? limit 1"), { name }).isEmpty())
            return false;
        prompt_.info(QStringLiteral("该项目类型已发生业务，不能删除！"));
        return true;
    };
    if (inUse() || !prompt_.ask(QStringLiteral("您确定要删除该类型信息吗！")))
        return false;
    Transaction tx(db);
    // Renamed or deleted by another copy while the question was open, or
    // named by an entry saved meanwhile: told, and nothing is deleted.
    if (!rowStillShown(db, listed, &prompt_) || inUse())
        return false;
    db.exec(QStringLiteral("delete from qmv_fylx where id=?"), { listed.key });
    tx.commit();
    return true;
}

} // namespace kav
