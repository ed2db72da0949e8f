/*
 * Lists, adds and deletes the entries of four name tables with one set of statements, into which
 * the Info of the object's kind puts the table, the columns and the order. Names and codes are
 * bound as parameters. A deletion by code first reads the row and then goes the same way as a
 * deletion from the list, so both pass the same question and checks. Adding and deleting commit as
 * their last database step, and a refusal returns before that.
 */
#include "masterdata/goods/dictionary.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

// Each Info is built once, on first use, and lives until the program ends, so the reference can be
// kept. The values are given by position: a field inserted in the middle of Info shifts what
// follows it in all four blocks.
const Dictionary::Info& Dictionary::info(Kind kind)
{
    // The only kind with a first combo entry of its own and with a third caller; its names are cut
    // at 32 characters, those of the other kinds at 64.
    static const Info units { QStringLiteral("qmv_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"),
        QStringLiteral("TF_Dwgl"), QStringLiteral("单位管理"), QStringLiteral("TF_Dwgl_Add"),
        QStringLiteral("增加单位"), QStringLiteral("单位名称："), 32, QStringLiteral("单位名称必须填写！"),
        QStringLiteral("您确定要删除该单位信息吗！"), QStringLiteral("编号"), QStringLiteral("单位名称"), true,
        QStringLiteral("增加新单位..."),
        { QStringLiteral("spxxgl_add"), QStringLiteral("spxxgl_modi"), QStringLiteral("spxxgl_dw") } };
    static const Info colours { QStringLiteral("qmv_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"),
        QStringLiteral("TF_Color"), QStringLiteral("颜色管理"), QStringLiteral("TF_Color_Add"), QStringLiteral("颜色"),
        QStringLiteral("颜色名称："), 64, QStringLiteral("颜色名称必须填写！"),
        QStringLiteral("您确定要删除该颜色信息吗！"), QStringLiteral("编号"), QStringLiteral("颜色名称"), true,
        QString(), { QStringLiteral("spxxgl_add"), QStringLiteral("spxxgl_modi") } };
    static const Info modelNos { QStringLiteral("qmv_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"),
        QStringLiteral("TF_Ggxh"), QStringLiteral("规格型号"), QStringLiteral("TF_Ggxh_Add"),
        QStringLiteral("增加规格型号"), QStringLiteral("规格型号名称："), 64, QStringLiteral("规格型号名称必须填写！"),
        QStringLiteral("您确定要删除该规格型号吗！"), QStringLiteral("编号"), QStringLiteral("规格型号"), true,
        QString(), { QStringLiteral("spxxgl_add"), QStringLiteral("spxxgl_modi") } };
    // The false turns the order round: list and combo of the shelves run by ascending id, those of
    // the other kinds by descending id.
    static const Info shelves { QStringLiteral("qmv_hjxx"), QStringLiteral("hj_sn"), QStringLiteral("hj_name"),
        QStringLiteral("TF_HJxx"), QStringLiteral("库位信息"), QStringLiteral("TF_Hjxx_Add"),
        QStringLiteral("增加货架信息"), QStringLiteral("货架名称："), 64, QStringLiteral("库位名称必须填写！"),
        QStringLiteral("您确定要删除该库位信息吗！"), QStringLiteral("库位编号"), QStringLiteral("库位名称"), false,
        QString(), { QStringLiteral("spxxgl_add"), QStringLiteral("spxxgl_modi") } };
    switch (kind) {
    case Kind::Unit:
        return units;
    case Kind::Colour:
        return colours;
    case Kind::ModelNo:
        return modelNos;
    case Kind::Shelf:
        break;
    }
    return shelves;
}

Dictionary::Dictionary(Session& session, Prompt& prompt, Kind kind)
    : session_(session)
    , prompt_(prompt)
    , kind_(kind)
{ }

Rows Dictionary::list()
{
    const Info& i = info();
    return session_.db().rows(QStringLiteral("select * from %1 order by id%2")
                                  .arg(i.table, i.newestFirst ? QStringLiteral(" desc") : QString()));
}

ComboList Dictionary::comboItems()
{
    const Info& i = info();
    return setVclComItems(session_, i.table, i.nameColumn,
        i.newestFirst ? QStringLiteral("id desc") : QStringLiteral("id"), QString(), i.extraItem);
}

std::optional<QString> Dictionary::add(const QString& typedName)
{
    const Info& i = info();
    // The name typed is tested, the cleaned one stored.
    if (typedName.trimmed().isEmpty()) {
        prompt_.info(i.emptyNameMessage);
        return std::nullopt;
    }
    const QString name = toSafeText(typedName.trimmed());
    Db& db = session_.db();
    // The new code is drawn inside the transaction that inserts it, so number and row belong to
    // one unit of work.
    Transaction tx(db);
    const QString code = getNewSn(session_, i.table, i.codeColumn);
    // A unit name of 40 characters is stored as its first 32. The return value repeats the same
    // cut, so that the caller gets the text handed to the table.
    db.exec(QStringLiteral("insert into %1 (%2,%3) values (?,?)").arg(i.table, i.codeColumn, i.nameColumn),
        { code, name.left(i.nameMaxLength) });
    tx.commit();
    addedCode_ = code;
    return name.left(i.nameMaxLength);
}

// For units, spxxgl_dw gets a name picked from the list but not one just added: with afterAdd only
// the add and modify forms count.
bool Dictionary::writesBack(const QString& callerForm, bool afterAdd) const
{
    if (afterAdd)
        return kind_ != Kind::Shelf
            && (callerForm == QLatin1String("spxxgl_add") || callerForm == QLatin1String("spxxgl_modi"));
    return info().callers.contains(callerForm);
}

bool Dictionary::remove(const QString& code)
{
    const Info& i = info();
    const Rows r = session_.db().rows(
        QStringLiteral("select * from %1 where %2=? order by id").arg(i.table, i.codeColumn), { code });
    ShownRow entry = shownOf(r, 0, i.table, listColumns());
    if (entry.isNull()) // no such entry: the checks speak for the code
        entry.values = QStringList { code, QString() };
    return remove(entry);
}

bool Dictionary::remove(const ShownRow& entry)
{
    const Info& i = info();
    const QString code = entry.value(i.codeColumn);
    if (kind_ == Kind::Shelf && code == QString::fromUtf8(kBuiltinShelf)) {
        prompt_.info(QStringLiteral("默认库位不能删除！"));
        return false;
    }
    if (!prompt_.ask(i.deleteQuestion))
        return false;
    Db& db = session_.db();
    // Opened only after the answer, so this transaction is not held while the question is on
    // screen.
    Transaction tx(db);
    // The entry the list showed: codes are given again after the newest
    // entry is deleted, so another PC's new entry may carry this code now.
    if (!rowStillShown(db, entry, &prompt_))
        return false;
    db.exec(QStringLiteral("delete from %1 where id=?").arg(i.table), { entry.key });
    tx.commit();
    return true;
}

} // namespace kav
