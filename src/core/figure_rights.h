#pragma once

#include "core/db/db.h"

#include <QString>
#include <QStringList>

namespace kav {

class Session;

// The rights over figures, in one table by field. A figure behind a right
// never reaches an operator who lacks the right: not in a grid, a box, a
// dialog, a picker, an import's check list, a print (whatever template names
// the field, the shop's own included), an export or a label. Every place that
// shows figures asks this table, by the field the figure comes from.

// The right a field's figure needs.
enum class FigureRight {
    None, // a figure everyone sees (quantities, rates, balances, codes)
    Cost, // valued at cost or at a purchase price (显示商品成本价)
    Sale, // a sale price or an amount at sale prices (显示商品销售价)
    CostAndSale, // a margin, or a price that is a cost on some rows and a sale price on others: both
    Stock, // the stock of every warehouse: hidden from an operator bound to warehouses
};

// What the prices of a set of rows are, for the fields whose meaning follows
// the rows (a return's price is a purchase price on a purchase return and a
// sale price on a sales return; a ledger row's price on a purchase row and on
// a sale). Rows of unknown or mixed kinds need both rights.
enum class PriceBasis {
    Mixed,
    Cost, // purchase documents, stock documents valued at cost, their staging
    Sale, // sales documents, the front desk, repair orders, their staging
};

// How stock-ledger rows of the kinds `flags` (gl_flag: "xs", "cj", ...) are
// priced: sales and their returns at sale prices, every other kind at cost
// or at a purchase price; kinds of both sorts are Mixed.
PriceBasis ledgerPrices(const QStringList& flags);

// The table: the right the figure of `field` (a column or a fixed alias,
// any case, with or without a table alias "a.") needs among rows priced by
// `basis`. A field the table does not name is FigureRight::None.
FigureRight figureRightOf(const QString& field, PriceBasis basis = PriceBasis::Mixed);

// The right the figure variables of a printed goods document's header need
// (due, paid and discount amounts, freight and packing, invoice amount, the
// party's balances before and after, their capitals), on a document whose
// prices are `basis`: the layouts without prices leave exactly these out.
FigureRight printVariableRightOf(const QString& variable, PriceBasis basis);

// What the operator logged in may see.
struct FigureRights {
    bool cost = true; // qtcz 16 显示商品成本价
    bool sale = true; // qtcz 18 显示商品销售价
    bool allStock = true; // not bound to warehouses (or the administrator role)

    // Nothing behind a right: where no operator is known.
    static FigureRights none() { return { false, false, false }; }

    bool maySee(FigureRight right) const;
    bool maySee(const QString& field, PriceBasis basis = PriceBasis::Mixed) const
    {
        return maySee(figureRightOf(field, basis));
    }
    // The fields among `fields` this operator may not see.
    QStringList hidden(const QStringList& fields, PriceBasis basis = PriceBasis::Mixed) const;
    bool operator==(const FigureRights&) const = default;
};

// The rights of the operator logged into `session`, as the settings loader
// last read them.
FigureRights figureRights(const Session& session);

// What a statement selects for the stock of every warehouse given under
// another name (a picker's 库存数 where no warehouse is chosen): the goods'
// g_kc (after `table`, "a." or empty) for an operator who may see it, else
// NULL, so the list shows no figure there.
QString wholeStock(const FigureRights& rights, const QString& table = {});

// `rows` with every figure the operator may not see emptied.
Rows withoutHiddenFigures(Rows rows, const FigureRights& rights, PriceBasis basis = PriceBasis::Mixed);

} // namespace kav
