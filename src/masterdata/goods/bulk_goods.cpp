#include "masterdata/goods/bulk_goods.h"

#include "core/figure_rights.h"

#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "masterdata/goods/goods_usage.h"

#include <algorithm>

namespace kav {

namespace {

const QStringList kCostColumns { QStringLiteral("g_jj"), QStringLiteral("g_scjj"), QStringLiteral("g_pjjj") };

bool offers(const ComboList& list, const QString& code)
{
    for (const ComboItem& i : list)
        if (i.code == code)
            return true;
    return false;
}

ComboList levels()
{
    return { { QStringLiteral("一级批发价"), QStringLiteral("g_sj1") },
        { QStringLiteral("二级批发价"), QStringLiteral("g_sj2") },
        { QStringLiteral("三级批发价"), QStringLiteral("g_sj3") },
        { QStringLiteral("四级批发价"), QStringLiteral("g_sj4") },
        { QStringLiteral("五级批发价"), QStringLiteral("g_sj5") } };
}

} // namespace

BulkGoods::BulkGoods(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

BulkGoods::Category BulkGoods::categoryOf(qint64 goodsId)
{
    const Rows r
        = session_.db().rows(QStringLiteral("select a.gc_sn,b.gc_name from qmv_goods a left join qmv_goodsclass b "
                                            "on a.gc_sn=b.gc_sn where a.id=? limit 1"),
            { goodsId });
    if (r.empty())
        return {};
    return { r.text(0, 0), r.text(0, 1),
        readShownWhere(session_.db(), QStringLiteral("qmv_goodsclass"), QStringLiteral("gc_sn"), r.text(0, 0),
            { QStringLiteral("gc_sn") }) };
}

QString BulkGoods::shortCode(const QString& typed)
{
    return toSafeName(typed.trimmed().toUpper()).left(kShortCodeLength);
}

ShownRow BulkGoods::shownGoods(qint64 id)
{
    return readShown(
        session_.db(), QStringLiteral("qmv_goods"), id, { QStringLiteral("g_name"), QStringLiteral("g_jm") });
}

bool BulkGoods::setShortCode(const ShownRow& goods, const QString& typed)
{
    Db& db = session_.db();
    Transaction tx(db);
    const ColumnValues values { { QStringLiteral("g_jm"), shortCode(typed) } };
    if (!mayWrite(db, goods, values, &prompt_))
        return false;
    updateChanged(db, goods, values);
    tx.commit();
    return true;
}

bool BulkGoods::setMinStock(const QList<qint64>& ids, double value)
{
    if (!prompt_.ask(QStringLiteral("您确定要修改选中商品的最低库存吗！")))
        return false;
    Db& db = session_.db();
    // The minimum stock column holds whole numbers: the box's value is
    // stored as the nearest one, as the goods dialogs store it.
    const int minStock = qRound(value);
    // One transaction for the whole selection: row by row, a failure part way
    // would leave the selection half changed with no word of where it stopped.
    Transaction tx(db);
    // The count told is of goods that are there: one another PC deleted (or
    // replaced under its code) since the list read it stops the change.
    reread_ = false;
    for (qint64 id : ids)
        if (!rowStillShown(db, ShownRow { QStringLiteral("qmv_goods"), QStringLiteral("id"), id, {}, {} }, &prompt_)) {
            reread_ = true;
            return false;
        }
    for (qint64 id : ids)
        db.exec(QStringLiteral("update qmv_goods set g_zdkc=? where id=?"), { minStock, id });
    tx.commit();
    prompt_.info(QStringLiteral("成功修改：%1  个商品信息。").arg(ids.size()));
    return true;
}

ComboList BulkGoods::levelTargets()
{
    ComboList out = levels();
    out.push_back({ QStringLiteral("零售价"), QStringLiteral("g_lsj") });
    out.push_back({ QStringLiteral("预设售价"), QStringLiteral("g_sj") });
    return out;
}

ComboList BulkGoods::levelBases()
{
    ComboList out { { QStringLiteral("预设售价"), QStringLiteral("g_sj") } };
    for (const ComboItem& i : levels())
        out.push_back(i);
    out.push_back({ QStringLiteral("零售价"), QStringLiteral("g_lsj") });
    out.push_back({ QStringLiteral("预设进价"), QStringLiteral("g_jj") });
    out.push_back({ QStringLiteral("上次进价"), QStringLiteral("g_scjj") });
    out.push_back({ QStringLiteral("成本均价"), QStringLiteral("g_pjjj") });
    // A base the operator may not see is not offered: copied into a price he
    // sees, a cost would show as the price (offered to everyone, the dialog
    // let an operator without the cost right read what goods cost).
    const FigureRights rights = figureRights(session_);
    out.erase(std::remove_if(out.begin(), out.end(), [&](const ComboItem& i) { return !rights.maySee(i.code); }),
        out.end());
    return out;
}

bool BulkGoods::setPriceLevels(
    const QString& target, const QString& base, double ratio, bool allGoods, const Category& category)
{
    // Both columns are composed into the statement: only those on offer.
    if (!offers(levelTargets(), target) || !offers(levelBases(), base))
        return false;
    // Stored to the 8 decimals a price column holds: the ratio applies unrounded.
    QString sql = QStringLiteral("update qmv_goods set %1=roundto(%2*?,8)").arg(target, base);
    Params params { ratio };
    if (!allGoods) {
        sql += QStringLiteral(" where gc_sn=?");
        params.push_back(category.sn);
    }
    Transaction tx(session_.db());
    // The category the dialog shows, deleted (or deleted and made anew) on
    // another PC since it opened: its goods are no longer the ones the
    // operator chose, and a fresh dialog would not show it.
    if (!allGoods && !category.row.isNull() && !rowStillShown(session_.db(), category.row, &prompt_))
        return false;
    session_.db().exec(sql, params);
    tx.commit();
    return true;
}

bool BulkGoods::deleteGoods(const QList<qint64>& ids, DeleteResult& result)
{
    if (!prompt_.ask(QStringLiteral("您确定要删除选中商品信息吗！")))
        return false;
    result = DeleteResult();
    Db& db = session_.db();
    GoodsUsage usage(session_);
    // One transaction: deleted one by one, a failure part way would leave
    // some selected goods deleted and the result list never shown.
    Transaction tx(db);
    for (qint64 id : ids) {
        const Rows g = db.rows(QStringLiteral("select g_sn,g_name from qmv_goods where id=?"), { id });
        if (g.empty())
            continue;
        const QString code = g.text(0, 0);
        const GoodsUse use = usage.find(code);
        if (use.inUse()) {
            result.lines << use.batchLine(code, g.text(0, 1));
            continue;
        }
        usage.deleteGoods(code);
        ++result.deleted;
    }
    tx.commit();
    prompt_.info(QStringLiteral("成功删除：%1  个商品信息。").arg(result.deleted));
    return true;
}

} // namespace kav
