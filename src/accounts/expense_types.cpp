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

ShownRow ExpenseTypes::shownType(qint64 id) const
{
    return readShown(
        session_.db(), QStringLiteral("qmv_fylx"), id, { QStringLiteral("fy_lx"), QStringLiteral("fy_note") });
}

bool ExpenseTypes::save(Direction d, const ShownRow& type, const QString& name, const QString& note)
{
    reread_ = false;
    if (name.trimmed().isEmpty())
        return false;
    // Checked as stored: two names that differ only in characters the
    // cleaning replaces are the same type. Checked as typed, the second would
    // be stored under the first one's name, and the summary, which joins the
    // types by name, would count their entries twice.
    const QString cleaned = toSafeText(name.trimmed());
    const QString cleanedNote = toSafeText(note.trimmed());
    const bool modify = !type.table.isEmpty();
    Db& db = session_.db();
    Transaction tx(db);
    const ColumnValues values { { QStringLiteral("fy_lx"), cleaned }, { QStringLiteral("fy_note"), cleanedNote } };
    // The type the editor read, as read in what this operator changes.
    if (modify && !mayWrite(db, type, values, &prompt_)) {
        reread_ = true;
        return false;
    }
    if (!db.value(QStringLiteral("select 1 from qmv_fylx where fy_lx=? and id<>? limit 1"),
               { cleaned, modify ? type.key : QVariant(0) })
             .isEmpty()) {
        prompt_.info(QStringLiteral("类型已经存在，不能加入！"));
        return false;
    }
    if (modify)
        updateChanged(db, type, values);
    else
        db.exec(QStringLiteral("insert into qmv_fylx (fy_lx,fy_note,fy_fx) values (?,?,?)"),
            { cleaned, cleanedNote, int(d) });
    tx.commit();
    return true;
}

bool ExpenseTypes::used(const QString& name) const
{
    return !session_.db().value(QStringLiteral("select 1 from qmv_yyfy where fy_lx=? limit 1"), { name }).isEmpty();
}

bool ExpenseTypes::remove(const ShownRow& type)
{
    if (type.isNull())
        return false;
    Db& db = session_.db();
    const QString name = type.value(QStringLiteral("fy_lx"));
    if (name == QStringLiteral("费用") || name == QStringLiteral("收入")) {
        prompt_.info(QStringLiteral("系统内置类型，不能删除！"));
        return false;
    }
    const QString usedText = QStringLiteral("该项目类型已发生业务，不能删除！");
    if (used(name)) {
        prompt_.info(usedText);
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除该类型信息吗！")))
        return false;
    Transaction tx(db);
    // While the question was open another PC may have deleted or renamed
    // the type, or recorded an entry under it.
    const ShownRow same = onlyColumns(type, { QStringLiteral("fy_lx") });
    if (!rowStillShown(db, same, &prompt_))
        return false;
    if (used(name)) {
        prompt_.info(usedText);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_fylx where id=?"), { type.key });
    tx.commit();
    return true;
}

} // namespace kav
