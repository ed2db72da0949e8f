/*
 * Gives the imports their list of warehouses and adds dictionary names that are still missing,
 * both through the session's database.
 */
#include "masterdata/imports/import_common.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/session.h"
#include "masterdata/goods/dictionary.h"

namespace kav {

ComboList operatorWarehouses(Session& session)
{
    // Both conditions must hold for the filtered list; an administrator gets every warehouse even
    // with binding on.
    if (session.settings.warehouseBinding() && !session.isAdminRole())
        return setComListWhere(session, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), QStringLiteral("where instr(ck_asn,?)>0"), {}, { session.login.a_sn });
    return setVclComList(
        session, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
}

void addMissingDictionaryName(Session& session, ImportDictionary kind, const QString& name)
{
    if (name.isEmpty())
        return;
    const Dictionary::Kind k = kind == ImportDictionary::Unit ? Dictionary::Kind::Unit
        : kind == ImportDictionary::ModelNo                   ? Dictionary::Kind::ModelNo
                                                              : Dictionary::Kind::Colour;
    const Dictionary::Info& info = Dictionary::info(k);
    // Cut before the lookup, so that the search compares what would be stored. With a limit of 64,
    // a 70-character name would otherwise never be found and be inserted again for each row.
    const QString stored = name.left(info.nameMaxLength);
    Db& db = session.db();
    // Table and column names cannot be bound as parameters, so they come from Dictionary::info();
    // the sheet's text is bound.
    if (db.value(QStringLiteral("select id from %1 where %2=? limit 1").arg(info.table, info.nameColumn), { stored })
            .isEmpty())
        db.exec(QStringLiteral("insert into %1 (%2,%3) values (?,?)").arg(info.table, info.codeColumn, info.nameColumn),
            { getNewSn(session, info.table, info.codeColumn), stored });
}

} // namespace kav
