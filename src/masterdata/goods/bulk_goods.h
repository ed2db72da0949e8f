#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// The bulk tools of the goods list that change many goods at once: the short
// code of one goods item, the minimum stock of the selected goods, wholesale
// price levels as a ratio of another price, and the deletion of the selected
// goods. Each runs in one transaction.
class BulkGoods {
public:
    BulkGoods(Session& session, Prompt& prompt);

    // Code and name of the category of a goods item, and its row as read
    // (null when the code names no category).
    struct Category {
        QString sn;
        QString name;
        ShownRow row;
    };
    Category categoryOf(qint64 goodsId);

    // --- "简码修改" ---
    // The short code as stored: trimmed, upper case, cleaned.
    static QString shortCode(const QString& typed);
    static constexpr int kShortCodeLength = 20;
    // What the dialog shows of the goods: its name and short code.
    ShownRow shownGoods(qint64 id);
    // Refused (told, nothing written) when the goods is gone or another PC
    // changed its short code meanwhile; an unchanged code writes nothing.
    bool setShortCode(const ShownRow& goods, const QString& typed);
    bool setShortCode(qint64 id, const QString& typed) { return setShortCode(shownGoods(id), typed); }

    // --- "批量设置库存下限" ---
    // Asks, sets, reports the count. False when the operator said no, or
    // (told) when a goods item of the selection is gone meanwhile.
    bool setMinStock(const QList<qint64>& ids, double value);

    // --- "批量定义批发价" ---
    // The prices that can be set ("批发价级别：") and those they can be set from
    // ("批发价="); code = goods column, the cost prices among the bases for an
    // operator who may see them.
    static ComboList levelTargets();
    ComboList levelBases();
    // target = base * ratio, not rounded, for the goods of exactly the
    // category shown, or for all goods when `allGoods`. False when a column
    // is not on offer, or (told, nothing written) when the category shown
    // was deleted meanwhile.
    bool setPriceLevels(
        const QString& target, const QString& base, double ratio, bool allGoods, const Category& category);

    // --- "批量删除商品" ---
    struct DeleteResult {
        int deleted = 0;
        QStringList lines; // one line per goods item that stays
    };
    // Asks; each goods item still in use stays with a line saying why, the
    // others are deleted with their opening rows, stock rows and photos.
    // Reports the count. False when the operator said no.
    bool deleteGoods(const QList<qint64>& ids, DeleteResult& result);

    // The last change was refused because of another PC's change: the
    // window closes and the list reads the goods again.
    bool reread() const { return reread_; }

private:
    Session& session_;
    Prompt& prompt_;
    bool reread_ = false;
};

} // namespace kav
