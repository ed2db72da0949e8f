#include "frontdesk/bxsm.h"

#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "frontdesk/pz_buffer.h"

namespace kav {

WarrantyNotes::WarrantyNotes(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
{ }

SqlQuery WarrantyNotes::listQuery()
{
    return { QStringLiteral("select * from qmv_bxsm where bx_mc<>? order by id"), { ConfigBuffer::kAddNoteItem } };
}

SqlQuery WarrantyNotes::dropDownQuery()
{
    return { QStringLiteral("select * from qmv_bxsm order by id"), {} };
}

bool WarrantyNotes::save(qint64 id, const QString& text, bool isDefault)
{
    if (text.trimmed().isEmpty()) {
        p_.info(QStringLiteral("内容必须填写！"));
        return false;
    }
    Db& db = s_.db();
    // One transaction: a failure after the flags were cleared would leave no
    // note marked as the default one.
    Transaction tx(db);
    if (isDefault)
        db.exec(QStringLiteral("update qmv_bxsm set bx_mr=0"));
    const QString note = toSafeName(text.trimmed());
    if (id == 0)
        db.exec(QStringLiteral("insert into qmv_bxsm (bx_mc,bx_mr) values (?,?)"), { note, isDefault ? 1 : 0 });
    else
        db.exec(QStringLiteral("update qmv_bxsm set bx_mc=?,bx_mr=? where id=?"), { note, isDefault ? 1 : 0, id });
    tx.commit();
    return true;
}

bool WarrantyNotes::add(const QString& text, bool isDefault)
{
    return save(0, text, isDefault);
}

bool WarrantyNotes::modify(qint64 id, const QString& text, bool isDefault)
{
    return save(id, text, isDefault);
}

bool WarrantyNotes::remove(qint64 id)
{
    if (!p_.ask(QStringLiteral("您确定要删除该信息吗！")))
        return false;
    s_.db().exec(QStringLiteral("delete from qmv_bxsm where id=?"), { id });
    return true;
}

void WarrantyNotes::choose(qint64 line, qint64 note)
{
    const QString text = s_.db().value(QStringLiteral("select bx_mc from qmv_bxsm where id=?"), { note });
    ConfigBuffer(s_).setNote(line, text);
}

} // namespace kav
