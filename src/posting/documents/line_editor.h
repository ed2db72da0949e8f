#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "posting/kinds/doc_kind.h"

#include <QString>

#include <optional>

namespace kav {

class Prompt;
class Session;

// Which line a line editor works on, told by the opener (openMode).
enum class LineEditMode {
    New, // "<kind>_new": a new draft line after a new goods item was added
    Draft, // "<kind>": the focused draft line
    StageAdd, // "<kind>_add": a new staged line of the picker
    StageModi, // "<kind>_modi": the focused staged line
    PendingModi, // "<kind>_modish": the focused line of a pending document
};

struct LineEditorTarget {
    LineEditMode mode = LineEditMode::Draft;
    QString goods;
    qint64 rowId = 0; // draft line, staging row or pending line
    QString djh; // draft number (New) or pending document (PendingModi)
    QString date; // draft date (New, for renumbering)
    QString warehouse; // W: the stock shown
    QString party; // S: the history's supplier or customer
    // PendingModi: the header row (`id`) of the pending document as the list
    // read it; 0: whichever document holds the number.
    qint64 docId = 0;
};

// The headless line editor of every document kind: the goods shown, the live
// arithmetic of unit, price, tax, discount, quantity and total, serial
// numbers, and the write of the line by mode.
class LineEditor {
public:
    LineEditor(Session& session, const DocKind& kind, LineEditorTarget target);

    struct Goods {
        QString code, name, unit, colour, remark, modelNo, maker;
        QString stock; // 当前库存 in W
        QString lastPrice; // 上次进价 as shown: currency symbol + price + "元"
        bool found = false;
    };
    const Goods& goods() const { return goods_; }
    const ComboList& units() const { return units_; }
    // The last ten approved lines of the goods (of the party when the setting asks).
    SqlQuery historyQuery() const;

    // The figures as the boxes show them.
    struct Figures {
        double price = 0, qty = 0, tax = 0, taxPrice = 0, discount = 1, total = 0;
        QString unit, note, serials;
        double baseCost = 0; // 基本单位成本价, when the kind shows it (costShown)
        double salePrice = 0; // the sale price beside the price, when the kind keeps one (saleShown)
        double discounted = 0; // 折后价: discount x price, as last worked out
    };
    const Figures& figures() const { return f_; }
    // Does the editor show the cost box (the kind lets the operator change the cost)?
    bool costShown() const { return costShown_; }
    // The decimals a line's quantity is shown and stored at.
    int qtyDecimals() const;
    // Does the line keep a sale price beside its price (a sale-price box)?
    bool saleKept() const { return !k_.lineSalePrice.isEmpty() && bool(k_.lines.salePrice); }
    // The party's quotes and the goods' purchases, when the kind lists them.
    std::optional<SqlQuery> quotesQuery() const;
    std::optional<SqlQuery> purchasesQuery() const;
    QString djh() const { return target_.djh; }
    const LineEditorTarget& target() const { return target_; }
    const DocKind& kind() const { return k_; }

    // Changes typed by the operator.
    void quantityChanged(double q);
    void discountChanged(double d);
    void taxChanged(double x);
    void priceChanged(double r);
    void taxPriceTyped(double tp);
    // A cost typed into the cost box; the price follows the price with tax again.
    void costTyped(double c);
    // A sale price typed into the sale-price box.
    void salePriceChanged(double p) { f_.salePrice = p; }
    void totalTyped(double t);
    void unitChanged(const QString& unit);
    void serialsChanged(const QString& text);
    void noteChanged(const QString& text) { f_.note = text; }
    // Serial text with its blank lines removed (Enter, Backspace, Space, Delete).
    static QString withoutBlankLines(const QString& text);
    // Serial numbers of a box, one per line.
    static QStringList serialList(const QString& text);

    // "确定": checks, rounds and writes the line by mode. False when refused.
    bool confirm(Prompt& prompt);
    // The last confirm was refused because what the editor read changed
    // meanwhile on another PC: the pending document approved or deleted,
    // the draft saved, or the line deleted or changed. The editor has
    // nothing left to change and closes; the window re-reads.
    bool changedMeanwhile() const { return changedMeanwhile_; }

    static const QString kQtyRefused;
    // The line was changed by another PC since the editor read it.
    static const QString kLineChanged;
    // The line's check, made again as the line is written, would now ask a
    // question the operator was not asked: the stock (or what else the check
    // reads) changed on another PC meanwhile.
    static const QString kStockChanged;

private:
    void load();
    // The price proposed for the goods in `unit` (the party's price when the kind has one).
    double proposed(const QString& unit) const;
    // The line's place for the kind's hooks, at quantity `qty`.
    LinePlace place(double qty) const;
    // Inside the write's transaction: the document and the line are still
    // as the editor read them (Draft, PendingModi); told otherwise.
    bool stillAsRead(Prompt& prompt);
    // The kind's line check made on the stock as it stands now; its
    // questions answered Yes are kept for the repeat inside the write.
    bool checkLine(Prompt& prompt, double& qty, const QStringList& serials, double factor);
    // Inside the write's transaction: the line check made again on the
    // stock read there; told otherwise.
    bool checkStillHolds(Prompt& prompt);
    // The goods' stock in the editor's warehouse read again (when shown).
    void rereadStock();
    void totalRule();
    void taxRule();
    void discountedRule() { f_.discounted = f_.discount * f_.price; }
    // A price change recomputes nothing while the discount is 0 (DocKind::zeroDiscount).
    bool priceWaits() const;
    int priceDecimals() const;

    Session& s_;
    const DocKind& k_;
    LineEditorTarget target_;
    Goods goods_;
    ComboList units_;
    Figures f_;
    bool loading_ = false;
    bool deriving_ = false;
    bool taxPriceTyped_ = false;
    // The price with tax is kept as computed (DocKind::exactTaxPriceAfterUnit).
    bool exactTaxPrice_ = false;
    bool costShown_ = false;
    bool changedMeanwhile_ = false;
    // What the editor read of the line it changes (Draft, PendingModi).
    ShownRow line_;
    // The last line check as it was made (before it adjusted the quantity),
    // and the questions of it the operator answered Yes.
    std::optional<LineCheck> checked_;
    QStringList checkAnswers_;
};

// The mode of an openMode text for a kind context ("cgjh_add" -> StageAdd).
LineEditMode lineEditMode(const QString& context, const QString& openMode);

} // namespace kav
