#pragma once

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
    bool updateLine(qint64 lineId, const RepairPart& part);
    bool deleteStaged(qint64 id);

    // "确定" of the picker: the collected lines become lines of the order.
    bool confirm(const QString& number);

    // The service dialog: a new service line (lineId 0) or a changed one.
    bool saveService(const QString& number, qint64 lineId, const QString& item, double fee, const QString& note);

private:
    bool orderOpen(const QString& number);

    Session& s_;
    Prompt& p_;
};

} // namespace kav
