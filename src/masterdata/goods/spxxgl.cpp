#include "masterdata/goods/spxxgl.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"

namespace kav {

namespace {

QString contains(const QString& key)
{
    return QStringLiteral("%") + codes_detail::likePrefix(key);
}

// "(a.g_sn like ? or ...)" over the searched columns, one parameter each.
QString keyCondition(const QString& alias, const QStringList& columns, const QString& key, Params& params)
{
    QStringList parts;
    for (const QString& c : columns) {
        parts << alias + c + QStringLiteral(" like ? escape '\\'");
        params.push_back(contains(key));
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

const QStringList kSearchColumns { QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"),
    QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name") };

QString idList(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char(','));
}

} // namespace

Spxxgl::Spxxgl(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

QString Spxxgl::searchKey(const QString& text)
{
    return text.trimmed().toUpper();
}

SqlQuery Spxxgl::selectGoods(
    const QString& key, bool showDisabled, const QString& categoryCode, const QString& orderBy) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select a.*,b.gc_name,roundto(g_kc/g_zhxs,%1) as fzkc "
                           "from qmv_goods a,qmv_goodsclass b where a.gc_sn=b.gc_sn ")
                .arg(session_.settings.qtyDecimals);
    if (!showDisabled)
        q.sql += QStringLiteral(" and a.g_jy=0 and a.g_sn<>'00000000' ");
    if (!key.isEmpty())
        q.sql += keyCondition(QStringLiteral("a."), kSearchColumns, key, q.params);
    if (!categoryCode.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn like ? escape '\\' ");
        q.params.push_back(codes_detail::likePrefix(categoryCode));
    }
    q.sql += QStringLiteral(" order by ") + (orderBy.isEmpty() ? QStringLiteral("a.g_sn") : orderBy);
    return q;
}

QString Spxxgl::stockTotal(const QString& filterKey, const QString& categoryCode) const
{
    Params params;
    QString sql = QStringLiteral("select sum(g_kc) as gkc from qmv_goods where g_jy=0 ");
    if (!filterKey.isEmpty())
        sql += keyCondition(QString(), kSearchColumns, filterKey, params);
    if (!categoryCode.isEmpty()) {
        sql += QStringLiteral(" and gc_sn like ? escape '\\' ");
        params.push_back(codes_detail::likePrefix(categoryCode));
    }
    const QString v = session_.db().value(sql, params);
    return v.isEmpty() ? QStringLiteral("0") : v;
}

bool Spxxgl::canAdd()
{
    if (session_.db().value(QStringLiteral("select ck_sn from qmv_ckxx limit 1")).isEmpty()) {
        prompt_.info(QStringLiteral("请先添加仓库信息！"));
        return false;
    }
    return true;
}

GoodsUse Spxxgl::goodsUse(const QString& code)
{
    return GoodsUsage(session_).find(code);
}

bool Spxxgl::deleteGoods(const QString& code)
{
    GoodsUsage usage(session_);
    const GoodsUse use = usage.find(code);
    if (use.inUse()) {
        prompt_.info(use.message());
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除该商品信息吗！")))
        return false;
    usage.deleteGoods(code);
    return true;
}

void Spxxgl::setDisabled(const QList<qint64>& ids, bool disabled)
{
    Db& db = session_.db();
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    for (qint64 id : ids) {
        if (disabled)
            db.exec(QStringLiteral("update qmv_goods set g_jy=1 where id=?"), { id });
        else
            db.exec(QStringLiteral("update qmv_goods set g_jy=0 where g_sn<>'00000000' and id=?"), { id });
    }
    tx.commit();
}

bool Spxxgl::toggleDisabled(const QList<qint64>& ids)
{
    if (!prompt_.ask(
            QStringLiteral("您的操作将禁用选中的所有商品，\r\n\r\n已禁用的商品将会解除禁用。\r\n\r\n确认吗？")))
        return false;
    Db& db = session_.db();
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    for (qint64 id : ids) {
        const bool disabled
            = db.value(QStringLiteral("select g_jy from qmv_goods where id=?"), { id }) == QLatin1String("True");
        setDisabled({ id }, !disabled);
    }
    tx.commit();
    return true;
}

bool Spxxgl::setFixedCost(const QList<qint64>& ids, bool on)
{
    const QString question = on ? QStringLiteral("您的操作将选中的商品预设进价作为销售成本价，确定修改吗？")
                                : QStringLiteral("您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？");
    if (!prompt_.ask(question))
        return false;
    Db& db = session_.db();
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    for (qint64 id : ids)
        db.exec(QStringLiteral("update qmv_goods set g_gdcbj=? where id=?"), { on ? 1 : 0, id });
    tx.commit();
    prompt_.info((on ? QStringLiteral("成功设置：") : QStringLiteral("成功取消：")) + QString::number(ids.size())
        + QStringLiteral("  个商品预设进价作为销售成本价。"));
    return true;
}

void Spxxgl::changeCategory(const QList<qint64>& ids, const QString& categoryCode)
{
    Db& db = session_.db();
    const QString cid = db.value(QStringLiteral("select gc_cid from qmv_goodsclass where gc_sn=?"), { categoryCode });
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    for (qint64 id : ids)
        db.exec(QStringLiteral("update qmv_goods set gc_sn=?,gc_cid=? where id=?"),
            { categoryCode, cid.isEmpty() ? QVariant() : QVariant(cid.toInt()), id });
    tx.commit();
}

SqlQuery Spxxgl::selectedLabels(const QList<qint64>& ids) const
{
    return { QStringLiteral("select a.*,b.gc_name,? as company from qmv_goods a,qmv_goodsclass b "
                            "where a.gc_sn=b.gc_sn and a.id in (%1)")
                 .arg(idList(ids)),
        { session_.settings.company.c_jc } };
}

SqlQuery Spxxgl::allLabels(const QString& searchText, const QString& categoryCode, bool showDisabled) const
{
    SqlQuery q { QStringLiteral("select a.*,b.gc_name,? as company from qmv_goods a,qmv_goodsclass b "
                                "where a.gc_sn=b.gc_sn and g_sn<>'00000000' "),
        { session_.settings.company.c_jc } };
    const QString t = searchText.trimmed();
    if (!t.isEmpty()) {
        q.sql += keyCondition(QString(),
            { QStringLiteral("g_name"), QStringLiteral("g_sn"), QStringLiteral("g_jm"), QStringLiteral("gg_name") }, t,
            q.params);
    } else if (!categoryCode.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn=? ");
        q.params.push_back(categoryCode);
    }
    if (!showDisabled)
        q.sql += QStringLiteral(" and g_jy=0 ");
    q.sql += QStringLiteral(" order by a.g_sn");
    return q;
}

} // namespace kav
