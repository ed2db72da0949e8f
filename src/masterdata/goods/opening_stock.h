#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"
#include "core/grid_query.h"
#include "core/lookups.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kav {

class Prompt;
class Session;
struct LedgerRowKind;

// The date of every opening row: January 1st five years back, so that the row
// comes before every document of the card when the ledger is replayed.
QString openingStockDate();

// Appends the opening row (kind "qc", no document number) of a goods item in a
// warehouse: `qty` at `cost`, the value rounded to the total decimals, and the
// serial numbers as typed. The goods add dialog, the goods import and the
// opening-stock window write the row this way. Nothing else is touched.
// Without `serials` (the goods add dialog and the goods import) the row has
// no serial column written: it stays null.
void insertOpeningRow(Session& session, const QString& goods, const QString& warehouse, double qty, double cost,
    const std::optional<QString>& serials = std::nullopt);

// How the replays treat opening rows ("qc", also written by the year-end
// carry-over and the stock check): they add and re-average, but never take
// their price at zero stock. Registered at start.
LedgerRowKind openingLedgerRow();

// The opening stock of each goods item per warehouse ("库存商品期初建帐"): one
// opening row in the stock ledger, the stock row rebuilt from it, the goods'
// totals and prices, and its serial numbers. Every change is one transaction;
// no ledger replay follows it.
class OpeningStock {
public:
    OpeningStock(Session& session, Prompt& prompt);

    // ---- the lists of the window

    // Every warehouse by id.
    ComboList warehouses() const;
    // The category tree without its root.
    Rows classes() const;
    // The enabled goods (the pseudo goods left out) with `gsn` set when the
    // goods already has a stock row in the warehouse; with a class code only
    // the goods of that class (not of its sub-classes).
    SqlQuery goodsQuery(const QString& warehouse, const std::optional<QString>& classCode = std::nullopt) const;
    // The enabled goods that have a stock row in the warehouse, with its class
    // name, kc_sl and kc_cbj, and `ggsn` set when the goods has had business
    // there.
    SqlQuery stockQuery(const QString& warehouse) const;
    // The searches of both lists: name, short code, code, barcode or
    // size and model text contains the key (trimmed, upper case).
    static FilterGroup search(const QString& key);

    // ---- the tests

    bool hasStockRow(const QString& goods, const QString& warehouse) const;
    // A ledger row of the goods in the warehouse carries a document number.
    bool hasBusiness(const QString& goods, const QString& warehouse) const;
    // The document that keeps an entry from being deleted: a purchase receipt
    // or sales bill of the warehouse in any state, or a ledger row other than
    // an opening one. Nothing when there is none.
    std::optional<QString> blockingDocument(const QString& goods, const QString& warehouse) const;

    // ---- the actions

    // Before the set-up dialog opens: refused when the goods has a stock row
    // in the warehouse.
    bool checkSetUp(const QString& goods, const QString& warehouse);
    // Before the change dialog opens: refused when the goods has had business.
    bool checkModify(const QString& goods, const QString& warehouse);

    // What the change dialog starts from: the stock row's quantity and cost
    // and the serial numbers in stock, one a line.
    struct Current {
        double qty = 0;
        double cost = 0;
        QString serials;
        ShownRow row; // the stock row as read (by id: quantity and cost)
    };
    Current current(const QString& goods, const QString& warehouse) const;

    enum class Mode { SetUp, Modify };
    // "确定(F5)" of the set-up dialog: refusals first (too many serial lines),
    // then one transaction in which the two tests above are made again and,
    // for a change, the stock row is still the one `shown` (as current()
    // read it); a set-up needs the goods still there. False when refused.
    bool save(Mode mode, const QString& goods, const QString& warehouse, double qty, double cost,
        const QString& serialMemo, const ShownRow& shown = {});

    // The lines of the serial memo as the refusal counts them: every line,
    // empty ones too, but not the end after a final line break.
    static QStringList memoLines(const QString& memo);

    // "批量建账": sets up every goods item (disabled ones too) without a stock
    // row in the warehouse, of the class `classCode` or of the whole catalogue
    // (nothing), each with `qty` at its preset purchase price. Returns the
    // number set up.
    int setUpBatch(const QString& warehouse, const std::optional<QString>& classCode, double qty);
    // The class code and class name of a goods item.
    QString classCodeOf(const QString& goods) const;
    QString classNameOf(const QString& goods) const;

    // "确认删除": after the question, removes the entries of the goods in turn;
    // one with a blocking document is kept and told in `refusals`. Nothing
    // when the question is answered No.
    struct RemoveResult {
        int removed = 0;
        QStringList refusals;
        QStringList kept; // the codes of the goods refused
    };
    std::optional<RemoveResult> remove(const QString& warehouse, const QStringList& goods);

private:
    // g_kc moves by `deltaQty`; the preset and last purchase prices take
    // `cost`, and so does the average cost, whatever other warehouses hold.
    void updateGoods(const QString& goods, double deltaQty, double cost);
    void writeSerials(const QString& goods, const QString& warehouse, const QStringList& lines, double qty);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
