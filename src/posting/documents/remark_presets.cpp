/*
 * Builds the two queries behind a remark dialog and adds, changes or deletes the presets stored in
 * qmv_djbz. The queries are returned as text with their parameters and are not run here. save and
 * remove settle what concerns the operator first (an empty text, a duplicate, the confirmation)
 * and open their transaction only afterwards, so a refusal writes nothing.
 */
#include "posting/documents/remark_presets.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/kinds/dialog_callers.h"

namespace kav {

SqlQuery RemarkPresets::presetsQuery()
{
    return { QStringLiteral("select * from qmv_djbz order by id"), {} };
}

SqlQuery RemarkPresets::historyQuery()
{
    return { QStringLiteral("select j_note from qmv_jhd where j_note<>'' order by id limit 10"), {} };
}

bool RemarkPresets::writesNote(const QString& callerForm)
{
    // A form that dialogCaller has no kind for gives null and counts as one whose note is left
    // alone.
    const DocKind* k = dialogCaller(callerForm);
    return k && k->remarkToNote;
}

bool RemarkPresets::save(const QString& text, qint64 currentId)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        prompt_.info(QStringLiteral("备注信息必须填写！"));
        return false;
    }
    // The text as typed is compared with the presets; it is stored cleaned.
    const QString stored = toSafeText(t).left(kMaxLength);
    Db& db = s_.db();
    const bool modify = currentId > 0;
    // When changing, the row's own id is left out of the test; otherwise saving a preset with its
    // text unchanged would be refused as a duplicate of itself.
    const QString dup = modify
        ? db.value(QStringLiteral("select dj_name from qmv_djbz where dj_name=? and id<>?"), { t, currentId })
        : db.value(QStringLiteral("select dj_name from qmv_djbz where dj_name=?"), { t });
    if (!dup.isEmpty()) {
        prompt_.info(QStringLiteral("备注信息不能重复！"));
        return false;
    }
    Transaction tx(db);
    if (modify) {
        db.exec(QStringLiteral("update qmv_djbz set dj_name=? where id=?"), { stored, currentId });
    } else {
        db.exec(QStringLiteral("insert into qmv_djbz (dj_sn,dj_name) values (?,?)"),
            { getNewSn(s_, QStringLiteral("qmv_djbz"), QStringLiteral("dj_sn")), stored });
    }
    tx.commit();
    return true;
}

bool RemarkPresets::remove(qint64 id)
{
    if (!prompt_.ask(QStringLiteral("您确定要删除当前备注信息吗！")))
        return false;
    Transaction tx(s_.db());
    s_.db().exec(QStringLiteral("delete from qmv_djbz where id=?"), { id });
    tx.commit();
    return true;
}

} // namespace kav
