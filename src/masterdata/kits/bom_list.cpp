#include "masterdata/kits/bom_list.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"

namespace kav {

namespace {

const QString kAskDeleteComponent = QStringLiteral("您确定要删除当前选中的配料吗！");

} // namespace

BomList::BomList(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

const QStringList BomList::kProductColumns = { QStringLiteral("g_sn"), QStringLiteral("g_tssp") };
const QStringList BomList::kComponentColumns = { QStringLiteral("g_sn"), QStringLiteral("pl_gsn"),
    QStringLiteral("pl_sl"), QStringLiteral("ck_sn"), QStringLiteral("pl_note") };

ShownRow BomList::productRow(Session& session, const QString& code)
{
    return readShownWhere(session.db(), QStringLiteral("qmv_goods"), QStringLiteral("g_sn"), code, kProductColumns);
}

ShownRow BomList::componentRow(Session& session, qint64 id)
{
    return readShown(session.db(), QStringLiteral("qmv_plxx"), id, kComponentColumns);
}

bool BomList::productStillShown(Session& session, const ShownRow& product, Prompt* prompt)
{
    // Deleted, or deleted and made anew under its code, or no longer a
    // product (its bill deleted) on another PC: a component written now
    // would belong to no product the lists show.
    const ShownRow now = readShown(session.db(), product.table, product.key, product.cols, product.keyCol);
    if (now.isNull() || now.value(QStringLiteral("g_sn")) != product.value(QStringLiteral("g_sn"))
        || !isTrueValue(now.value(QStringLiteral("g_tssp")))) {
        if (prompt)
            prompt->info(bom_texts::productGone);
        return false;
    }
    return true;
}

QString BomList::searchKey(const QString& text)
{
    return toSafeText(text.trimmed());
}

SqlQuery BomList::products(const QString& key) const
{
    const QString like = QStringLiteral("%") + codes_detail::likePrefix(searchKey(key));
    return { QStringLiteral(
                 "select * from qmv_goods where g_tssp<>0 and g_sn<>'00000000' and g_jy=0 and "
                 "(g_sn like ? escape '\\' or g_jm like ? escape '\\' or g_name like ? escape '\\') order by g_sn"),
        { like, like, like } };
}

SqlQuery BomList::components(const QString& product)
{
    return { QStringLiteral(
                 "select m.*,n.kc_sl from (select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name,"
                 "b.hj_name,b.g_sccs from qmv_plxx a,qmv_goods b,qmv_ckxx c where a.pl_gsn=b.g_sn and "
                 "a.ck_sn=c.ck_sn and a.g_sn=? and a.g_sn<>'') m left outer join qmv_kcsp n on m.ck_sn=n.ck_sn and "
                 "m.pl_gsn=n.g_sn order by m.id"),
        { product } };
}

SqlQuery BomList::allComponents()
{
    return { QStringLiteral(
                 "select m.*,n.kc_sl from (select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name,"
                 "d.g_name as gname,b.hj_name,b.g_sccs,b.g_bz from qmv_plxx a,qmv_goods b,qmv_ckxx c,qmv_goods d "
                 "where a.pl_gsn=b.g_sn and a.ck_sn=c.ck_sn and a.g_sn=d.g_sn) m left outer join qmv_kcsp n "
                 "on m.ck_sn=n.ck_sn and m.pl_gsn=n.g_sn order by m.id"),
        {} };
}

QString BomList::componentsCaption(const QString& productName)
{
    return productName + QStringLiteral(" 的配料信息");
}

bool BomList::deleteComponent(const ShownRow& component)
{
    if (!prompt_.ask(kAskDeleteComponent))
        return false;
    Transaction tx(session_.db());
    // The row as the list showed it: one changed on another PC meanwhile is
    // not deleted unseen; one deleted there is told.
    if (!rowStillShown(session_.db(), component, &prompt_))
        return false;
    session_.db().exec(QStringLiteral("delete from qmv_plxx where id=?"), { component.key });
    tx.commit();
    return true;
}

bool BomList::clearComponents(const ShownRow& product)
{
    if (!prompt_.ask(QStringLiteral("您的操作将删除当前产品的全部配料，确认吗？")))
        return false;
    Transaction tx(session_.db());
    if (!productStillShown(session_, product, &prompt_))
        return false;
    session_.db().exec(
        QStringLiteral("delete from qmv_plxx where g_sn=?"), { product.value(QStringLiteral("g_sn")) });
    tx.commit();
    return true;
}

bool BomList::deleteProduct(const ShownRow& product)
{
    if (!prompt_.ask(QStringLiteral("您确定要删除当前产品及配料吗？")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    if (!productStillShown(session_, product, &prompt_))
        return false;
    db.exec(QStringLiteral("update qmv_goods set g_tssp=0 where id=?"), { product.key });
    db.exec(QStringLiteral("delete from qmv_plxx where g_sn=?"), { product.value(QStringLiteral("g_sn")) });
    tx.commit();
    return true;
}

void BomList::copy(const ShownRow& product)
{
    copied_ = product;
    prompt_.info(QStringLiteral("复制成功，请选择其他成品或半成品，\r\n\r\n并在下面的配料列表右键--粘贴！"));
}

bool BomList::paste(const ShownRow& targetRow)
{
    if (copied_.isNull())
        return false;
    const ShownRow sourceRow = copied_;
    copied_ = {};
    const QString source = sourceRow.value(QStringLiteral("g_sn"));
    const QString target = targetRow.value(QStringLiteral("g_sn"));
    if (source == target) {
        prompt_.info(QStringLiteral("同一个成品或半成品不能粘贴"));
        return false;
    }
    Db& db = session_.db();
    Transaction tx(db);
    // Both products as the list showed them: the copied one deleted (or made
    // anew under its code) meanwhile is told rather than another's bill
    // pasted; a target deleted meanwhile gets no rows.
    if (readShown(db, sourceRow.table, sourceRow.key, sourceRow.cols).value(QStringLiteral("g_sn")) != source) {
        prompt_.info(bom_texts::copiedGone);
        return false;
    }
    if (!productStillShown(session_, targetRow, &prompt_))
        return false;
    // A row of the target without a component code (such rows wait for the
    // list window to close) is left out of the comparison: "not in" over a
    // null would match nothing, and the paste would add nothing at all.
    db.exec(QStringLiteral("insert into qmv_plxx (g_sn,pl_gsn,ck_sn,pl_sl,pl_note,pl_flag) select ?,pl_gsn,ck_sn,pl_sl,"
                           "pl_note,pl_flag from qmv_plxx where g_sn=? and pl_gsn not in (select pl_gsn from qmv_plxx "
                           "where g_sn=? and pl_gsn is not null) order by pl_gsn"),
        { target, source, target });
    tx.commit();
    return true;
}

void BomList::cleanUp()
{
    Transaction tx(session_.db());
    session_.db().exec(QStringLiteral("delete from qmv_plxx where pl_gsn='' or pl_gsn is null"));
    tx.commit();
}

} // namespace kav
