#include "masterdata/goods/spxxgl.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "masterdata/goods/goods_editor.h"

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

const QStringList& Spxxgl::shownColumns()
{
    static const QStringList cols { QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jy") };
    return cols;
}

QList<ShownRow> Spxxgl::shownGoods(const QList<qint64>& ids)
{
    QList<ShownRow> out;
    for (qint64 id : ids)
        out << readShown(session_.db(), QStringLiteral("qmv_goods"), id, shownColumns());
    return out;
}

bool Spxxgl::stillShown(const QList<ShownRow>& goods, const QStringList& cols)
{
    for (const ShownRow& row : goods)
        if (!rowStillShown(session_.db(), onlyColumns(row, cols), &prompt_))
            return false;
    return true;
}

GoodsUse Spxxgl::goodsUse(const QString& code)
{
    return GoodsUsage(session_).find(code);
}

bool Spxxgl::deleteGoods(const QString& code)
{
    const QString id = session_.db().value(QStringLiteral("select id from qmv_goods where g_sn=?"), { code });
    ShownRow goods = readShown(session_.db(), QStringLiteral("qmv_goods"), id.toLongLong(), shownColumns());
    if (goods.isNull()) // not a stored goods item: the checks speak for the code
        goods.values = QStringList { code, QString(), QString() };
    return deleteGoods(goods);
}

bool Spxxgl::deleteGoods(const ShownRow& goods)
{
    const QString code = goods.value(QStringLiteral("g_sn"));
    GoodsUsage usage(session_);
    const GoodsUse use = usage.find(code);
    if (use.inUse()) {
        prompt_.info(use.message());
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除该商品信息吗！")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // While the question was open another PC may have deleted the goods (and
    // put a new one under its code), changed its code, or used it.
    if (!stillShown({ goods }, { QStringLiteral("g_sn") }))
        return false;
    if (const GoodsUse now = usage.find(code); now.inUse()) {
        prompt_.info(now.message());
        return false;
    }
    usage.deleteGoods(code);
    tx.commit();
    return true;
}

bool Spxxgl::setDisabled(const QList<ShownRow>& goods, bool disabled)
{
    Db& db = session_.db();
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    // The menu's mark showed the flag as read: a flag another PC changed
    // meanwhile is not flipped back blindly.
    if (!stillShown(goods, { QStringLiteral("g_jy") }))
        return false;
    for (const ShownRow& g : goods) {
        if (disabled)
            db.exec(QStringLiteral("update qmv_goods set g_jy=1 where id=?"), { g.key });
        else
            db.exec(QStringLiteral("update qmv_goods set g_jy=0 where g_sn<>'00000000' and id=?"), { g.key });
    }
    tx.commit();
    return true;
}

bool Spxxgl::toggleDisabled(const QList<ShownRow>& goods)
{
    if (!prompt_.ask(
            QStringLiteral("您的操作将禁用选中的所有商品，\r\n\r\n已禁用的商品将会解除禁用。\r\n\r\n确认吗？")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    if (!stillShown(goods, { QStringLiteral("g_jy") }))
        return false;
    for (const ShownRow& g : goods) {
        const bool disabled = g.value(QStringLiteral("g_jy")) == QLatin1String("True");
        if (!disabled)
            db.exec(QStringLiteral("update qmv_goods set g_jy=1 where id=?"), { g.key });
        else
            db.exec(QStringLiteral("update qmv_goods set g_jy=0 where g_sn<>'00000000' and id=?"), { g.key });
    }
    tx.commit();
    return true;
}

bool Spxxgl::setFixedCost(const QList<ShownRow>& goods, bool on)
{
    const QString question = on ? QStringLiteral("您的操作将选中的商品预设进价作为销售成本价，确定修改吗？")
                                : QStringLiteral("您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？");
    if (!prompt_.ask(question))
        return false;
    Db& db = session_.db();
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    // The flag is set whatever it was; only a goods item gone meanwhile (or
    // another under its code) stops it, and the count told stays true.
    if (!stillShown(goods, {}))
        return false;
    for (const ShownRow& g : goods)
        db.exec(QStringLiteral("update qmv_goods set g_gdcbj=? where id=?"), { on ? 1 : 0, g.key });
    tx.commit();
    prompt_.info((on ? QStringLiteral("成功设置：") : QStringLiteral("成功取消：")) + QString::number(goods.size())
        + QStringLiteral("  个商品预设进价作为销售成本价。"));
    return true;
}

bool Spxxgl::changeCategory(const QList<ShownRow>& goods, const QString& categoryCode)
{
    Db& db = session_.db();
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    if (!stillShown(goods, {}))
        return false;
    // A category another PC deleted or moved since it was chosen: goods
    // given its code would drop out of the list.
    const Rows cat = db.rows(
        QStringLiteral("select gc_cid from qmv_goodsclass where gc_sn=? order by gc_key limit 1"), { categoryCode });
    if (cat.empty()) {
        prompt_.info(GoodsEditor::kCategoryGone);
        return false;
    }
    const QString cid = cat.text(0, 0);
    for (const ShownRow& g : goods)
        db.exec(QStringLiteral("update qmv_goods set gc_sn=?,gc_cid=? where id=?"),
            { categoryCode, cid.isEmpty() ? QVariant() : QVariant(cid.toInt()), g.key });
    tx.commit();
    return true;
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
