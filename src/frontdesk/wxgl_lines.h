#pragma once

#include "core/db/shown_row.h"
#include "core/grid_query.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// One part line as the part-line dialog edits it.
struct RepairPart {
    QString goods;
    double price = 0; // before discount
    double discount = 1;
    double qty = 1;
    QString note;
    // price x discount x quantity as the dialog's 总计 shows it (the
    // program's general number form), which the line stores.
    double amount() const;
};

// What the part-line dialog shows of a goods item.
struct RepairPartInfo {
    QString goods, name, model, unit, maker, colour, note;
    double presetPrice = 0; // g_sj
    double stock = 0; // in the order's warehouse; 0 without a stock row
    bool found = false;
};

// The lines of a repair order: the parts picker with the operator's
// collected lines (qmv_tempspxf), the part-line checks, the service lines.
// Every write keeps the order's fees in step and is refused once the order
// is no longer open.
class RepairLines {
public:
    RepairLines(Session& session, Prompt& prompt);

    // Enabled goods with a stock row in `warehouse` (with stock, unless
    // negative stock is allowed), most sold first; `category` limits them to
    // one goods category ("" for the whole list).
    SqlQuery goodsQuery(const QString& warehouse, const QString& category = {}) const;
    // The picker's search: name, short code, code, barcode, model,
    // colour and OEM number contain the upper-cased text.
    static FilterGroup search(const QString& key);
    // The operator's collected lines, newest first.
    SqlQuery stagingQuery() const;
    int stagedCount() const;
    void clearStaging();
    static QString categoriesSql()
    {
        return QStringLiteral("select * from qmv_goodsclass where gc_pid<>0 order by gc_key");
    }

    // "加入所选商品": may the goods item with this listed stock be added?
    bool mayPick(double listedStock);

    RepairPartInfo partInfo(const QString& goods, const QString& warehouse) const;
    // The customer's usual price of a new line.
    QString customerPrice(const QString& customer, const QString& goods) const;
    // The checks of the part-line dialog, questions included; true to go on.
    bool checkPart(const RepairPart& part, const QString& warehouse, double shownStock);
    // After checkPart: a new collected line, a changed collected line, or a
    // changed line of the order (which keeps the cost it was added with).
    void stage(const RepairPart& part, const QString& warehouse);
    void updateStaged(qint64 id, const RepairPart& part, const QString& warehouse);
    // The line as the workbench showed it (kLineColumns); changed or deleted
    // on another PC meanwhile, it is told and nothing is written.
    bool updateLine(const ShownRow& line, const RepairPart& part);
    bool updateLine(qint64 lineId, const RepairPart& part) { return updateLine(shownLine(lineId), part); }
    bool deleteStaged(qint64 id);

    // "确定" of the picker: the collected lines become lines of the order the
    // workbench showed (RepairOrders::kShownColumns), under the number it has now.
    bool confirm(const ShownRow& order);
    bool confirm(const QString& number);

    // The service dialog: a new service line of the order (`line` empty: no
    // line was read) or a changed one.
    bool saveService(
        const ShownRow& order, const ShownRow& line, const QString& item, double fee, const QString& note);
    bool saveService(const QString& number, qint64 lineId, const QString& item, double fee, const QString& note);

    // The last write was refused because another PC deleted, changed or
    // archived what it was made on (the window then reads it again).
    bool refusedAsStale() const { return stale_; }

    // The columns of a line the workbench lists and a change depends on.
    static const QStringList kLineColumns;
    ShownRow shownLine(qint64 lineId) const;

private:
    bool orderOpen(const QString& number);
    // Inside the caller's transaction: the order shown is still there and
    // open; its number now ("" when refused, with the message).
    QString openNumber(const ShownRow& order);

    // rowStillShown, noting a refusal as stale.
    bool lineStillShown(const ShownRow& line);

    Session& s_;
    Prompt& p_;
    bool stale_ = false;
};

} // namespace kav
