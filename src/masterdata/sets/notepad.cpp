#include "masterdata/sets/notepad.h"

#include "core/db/db.h"
#include "core/session.h"

namespace kav {

QString Notepad::load()
{
    return session_.db().value(QStringLiteral("select bq_txt from qmv_bqjl order by id limit 1"));
}

void Notepad::save(const QString& text)
{
    Db& db = session_.db();
    const QString stored = text.isEmpty() ? kNotepadEmpty : text;
    Transaction tr(db);
    const QString id = db.value(QStringLiteral("select id from qmv_bqjl order by id limit 1"));
    if (id.isEmpty())
        db.exec(QStringLiteral("insert into qmv_bqjl (bq_txt) values (?)"), { stored });
    else
        db.exec(QStringLiteral("update qmv_bqjl set bq_txt=? where id=?"), { stored, id.toLongLong() });
    tr.commit();
}

int Notepad::find(const QString& plain, const QString& word)
{
    const QString w = word.trimmed();
    if (w.isEmpty() || plain.size() < 2)
        return -1;
    // Latin letters match without case, as the memo's own find does when it
    // is given no options.
    return int(plain.indexOf(w, 1, Qt::CaseInsensitive));
}

} // namespace kav
