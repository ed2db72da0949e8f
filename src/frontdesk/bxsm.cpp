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

const QStringList WarrantyNotes::kColumns = { QStringLiteral("bx_mc"), QStringLiteral("bx_mr") };

ShownRow WarrantyNotes::shown(qint64 id) const
{
    return readShown(s_.db(), QStringLiteral("qmv_bxsm"), id, kColumns);
}

SqlQuery WarrantyNotes::listQuery()
{
    return { QStringLiteral("select * from qmv_bxsm where bx_mc<>? order by id"), { ConfigBuffer::kAddNoteItem } };
}

SqlQuery WarrantyNotes::dropDownQuery()
{
    return { QStringLiteral("select * from qmv_bxsm order by id"), {} };
}

bool WarrantyNotes::save(const ShownRow* shownNote, const QString& text, bool isDefault)
{
    if (text.trimmed().isEmpty()) {
        p_.info(QStringLiteral("内容必须填写！"));
        return false;
    }
    Db& db = s_.db();
    // One transaction: a failure after the flags were cleared would leave no
    // note marked as the default one.
    Transaction tx(db);
    // The note as the list showed it: changed or deleted on another PC
    // meanwhile, it is told and nothing written.
    if (shownNote && !rowStillShown(db, *shownNote, &p_))
        return false;
    if (isDefault)
        db.exec(QStringLiteral("update qmv_bxsm set bx_mr=0"));
    const QString note = toSafeName(text.trimmed());
    if (!shownNote)
        db.exec(QStringLiteral("insert into qmv_bxsm (bx_mc,bx_mr) values (?,?)"), { note, isDefault ? 1 : 0 });
    else
        db.exec(QStringLiteral("update qmv_bxsm set bx_mc=?,bx_mr=? where id=?"),
            { note, isDefault ? 1 : 0, shownNote->key });
    tx.commit();
    return true;
}

bool WarrantyNotes::add(const QString& text, bool isDefault)
{
    return save(nullptr, text, isDefault);
}

bool WarrantyNotes::modify(const ShownRow& note, const QString& text, bool isDefault)
{
    return save(&note, text, isDefault);
}

bool WarrantyNotes::remove(const ShownRow& note)
{
    if (!p_.ask(QStringLiteral("您确定要删除该信息吗！")))
        return false;
    Transaction tx(s_.db());
    if (!rowStillShown(s_.db(), note, &p_))
        return false;
    s_.db().exec(QStringLiteral("delete from qmv_bxsm where id=?"), { note.key });
    tx.commit();
    return true;
}

bool WarrantyNotes::choose(qint64 line, const ShownRow& note)
{
    Transaction tx(s_.db());
    // The note chosen, as the list showed it: another text written into the
    // line than the one chosen would be a warranty the operator never saw.
    if (!rowStillShown(s_.db(), note, &p_))
        return false;
    if (!ConfigBuffer(s_, &p_).setNote(line, note.value(QStringLiteral("bx_mc"))))
        return false;
    tx.commit();
    return true;
}

} // namespace kav
