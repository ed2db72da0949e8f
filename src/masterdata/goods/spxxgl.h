#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "masterdata/goods/goods_usage.h"

#include <QList>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The goods list "商品信息管理": its listings, footer total and the goods
// commands that change rows. Category commands are GoodsClassTree.
class Spxxgl {
public:
    Spxxgl(Session& session, Prompt& prompt);

    // The listing of the goods list: goods joined with their category (goods
    // of no category are never listed), the stock in the second unit as fzkc,
    // disabled goods and the pseudo goods only with `showDisabled`, the
    // search key over code, name, short code, barcode, model number and
    // colour, and, when `categoryCode` is given, that category and those
    // below it by code. Ordered by code unless `orderBy` names a column.
    SqlQuery selectGoods(
        const QString& key, bool showDisabled, const QString& categoryCode = {}, const QString& orderBy = {}) const;
    // The search key as the listing uses it: trimmed, upper case.
    static QString searchKey(const QString& text);

    // The footer's stock total: enabled goods only, narrowed by the
    // remembered filter key and the current category; "0" when none.
    QString stockTotal(const QString& filterKey, const QString& categoryCode) const;

    // "增加": refused without a warehouse.
    bool canAdd();

    // The commands on goods rows act on the rows as the list read them (by
    // id: code, name, disabled flag). Another PC may have deleted a row, put
    // a new goods item under its code or changed it since: inside the
    // command's transaction each row is read again, and the command is
    // refused with the reason, writing nothing, unless every row is still
    // the one shown, as shown in what the command depends on. The overloads
    // by code or id read the rows at the call.
    static const QStringList& shownColumns();
    QList<ShownRow> shownGoods(const QList<qint64>& ids);

    // "删除" of one goods item, with its checks and question; the use of the
    // goods is looked at again after the question.
    bool deleteGoods(const ShownRow& goods);
    bool deleteGoods(const QString& code);
    GoodsUse goodsUse(const QString& code);

    // "禁用(&S)" / "批量禁用(&T)": flips each goods; the pseudo goods is never
    // enabled. One transaction.
    bool setDisabled(const QList<ShownRow>& goods, bool disabled);
    bool setDisabled(const QList<qint64>& ids, bool disabled) { return setDisabled(shownGoods(ids), disabled); }
    // Asks first; each goods item flips from the state shown.
    bool toggleDisabled(const QList<ShownRow>& goods);
    bool toggleDisabled(const QList<qint64>& ids) { return toggleDisabled(shownGoods(ids)); }
    // "预设进价作为销售成本价" on (true) or off; asks, then reports the count.
    bool setFixedCost(const QList<ShownRow>& goods, bool on);
    bool setFixedCost(const QList<qint64>& ids, bool on) { return setFixedCost(shownGoods(ids), on); }
    // "修改类别": gives the goods the category with that code.
    bool changeCategory(const QList<ShownRow>& goods, const QString& categoryCode);
    bool changeCategory(const QList<qint64>& ids, const QString& categoryCode)
    {
        return changeCategory(shownGoods(ids), categoryCode);
    }

    // Price labels: the selected goods, or all goods narrowed by the search
    // text or else exactly the current category.
    SqlQuery selectedLabels(const QList<qint64>& ids) const;
    SqlQuery allLabels(const QString& searchText, const QString& categoryCode, bool showDisabled) const;

private:
    // Inside the transaction: every row still the one shown, as shown in
    // `cols` (none: only that it is there); tells why not.
    bool stillShown(const QList<ShownRow>& goods, const QStringList& cols);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
