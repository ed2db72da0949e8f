#include "posting/documents/line_editor.h"

#include "core/figure_rights.h"

#include "core/db/db.h"
#include "core/db/stored_number.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "posting/ledger/cost_price.h"

#include <QRegularExpression>

#include <algorithm>

namespace kav {

const QString LineEditor::kQtyRefused = QStringLiteral("数量不能为0或负数，重新输入！");
const QString LineEditor::kLineChanged = QStringLiteral("该商品已被其他操作员修改，本次操作没有保存！");
const QString LineEditor::kStockChanged
    = QStringLiteral("该商品的库存已被其他操作员改变，本次操作没有保存，请核对后重新确定！");

namespace {

// A setting that only "0" and "False" switch off: an empty text counts as on.
bool notOffSetting(const Session& s, const QString& column)
{
    const QString t = s.settings.text(column);
    return t != QLatin1String("0") && t != QLatin1String("False");
}

QString cleaned(const QString& text, TextCleaning how)
{
    switch (how) {
    case TextCleaning::Full:
        return toSafeText(text);
    case TextCleaning::Name:
        return toSafeName(text);
    case TextCleaning::None:
        break;
    }
    return text;
}

// Passes everything on and keeps the questions answered Yes.
class AnswerKeepingPrompt : public Prompt {
public:
    AnswerKeepingPrompt(Prompt& to, QStringList& yes)
        : to_(to)
        , yes_(yes)
    { }
    void info(const QString& text) override { to_.info(text); }
    void warn(const QString& text) override { to_.warn(text); }
    bool ask(const QString& text) override { return kept(text, to_.ask(text)); }
    Answer askYesNoCancel(const QString& text) override
    {
        const Answer a = to_.askYesNoCancel(text);
        kept(text, a == Answer::Yes);
        return a;
    }
    bool askInMessageBox(const QString& text) override { return kept(text, to_.askInMessageBox(text)); }

private:
    bool kept(const QString& text, bool yes)
    {
        if (yes)
            yes_ << text;
        return yes;
    }
    Prompt& to_;
    QStringList& yes_;
};

// A check made again inside a write's transaction, where nobody can be
// asked: a question the operator already answered Yes, word for word, keeps
// that answer; any other question stops the write, as a refusal does, whose
// text is kept for the operator.
class RepeatPrompt : public Prompt {
public:
    explicit RepeatPrompt(const QStringList& yes)
        : yes_(yes)
    { }
    void info(const QString& text) override { told = { QStringLiteral("info"), text }; }
    void warn(const QString& text) override { told = { QStringLiteral("warn"), text }; }
    bool ask(const QString& text) override { return answered(text); }
    Answer askYesNoCancel(const QString& text) override { return answered(text) ? Answer::Yes : Answer::Cancel; }
    bool askInMessageBox(const QString& text) override { return answered(text); }

    QPair<QString, QString> told; // the kind of message and its text
    bool newQuestion = false;

private:
    bool answered(const QString& text)
    {
        if (yes_.contains(text))
            return true;
        newQuestion = true;
        return false;
    }
    const QStringList& yes_;
};

} // namespace

LineEditMode lineEditMode(const QString& context, const QString& openMode)
{
    if (openMode == context + QStringLiteral("_new"))
        return LineEditMode::New;
    if (openMode == context + QStringLiteral("_add"))
        return LineEditMode::StageAdd;
    if (openMode == context + QStringLiteral("_modi"))
        return LineEditMode::StageModi;
    if (openMode == context + QStringLiteral("_modish"))
        return LineEditMode::PendingModi;
    return LineEditMode::Draft;
}

LineEditor::LineEditor(Session& session, const DocKind& kind, LineEditorTarget target)
    : s_(session)
    , k_(kind)
    , target_(std::move(target))
{
    load();
}

int LineEditor::priceDecimals() const
{
    return s_.settings.amountDecimals;
}

int LineEditor::qtyDecimals() const
{
    return k_.editorBoxes.qtyDecimals >= 0 ? k_.editorBoxes.qtyDecimals : s_.settings.qtyDecimals;
}

void LineEditor::load()
{
    loading_ = true;
    taxPriceTyped_ = false;
    exactTaxPrice_ = false;
    Db& db = s_.db();
    units_ = setSpDwList(s_, target_.goods);
    const Rows g = db.rows(QStringLiteral("select * from qmv_goods where g_sn=?"), { target_.goods });
    const bool shown = !k_.lines.goodsShownWithStockRow
        || !db.value(QStringLiteral("select g_sn from qmv_kcsp where g_sn=? and ck_sn=?"),
                  { target_.goods, target_.warehouse })
                .isEmpty();
    if (!g.empty() && shown) {
        goods_.found = true;
        goods_.code = g.text(0, "g_sn");
        goods_.name = g.text(0, "g_name");
        goods_.unit = g.text(0, "dw_name");
        goods_.colour = g.text(0, "color_name");
        goods_.remark = g.text(0, "g_bz");
        goods_.modelNo = g.text(0, "gg_name");
        goods_.maker = g.text(0, "g_sccs");
        // The price as a plain number between the symbol and "元".
        goods_.lastPrice = s_.settings.cs_hbfh() + plainNumberText(g.number(0, "g_scjj")) + QStringLiteral("元");
    }
    if (shown)
        goods_.stock = getKcsl(s_, target_.warehouse, target_.goods);
    // Shown where the kind lets its cost be changed, and only to an operator
    // who may see a cost (shown with the right to change it alone, the box
    // told an operator without the cost right what the goods cost).
    costShown_ = !k_.lineBaseCost.isEmpty() && k_.lines.costEditable && k_.lines.costEditable(s_)
        && figureRights(s_).maySee(k_.lineBaseCost);
    if (costShown_)
        f_.baseCost = roundTo(getCbjAt(s_, target_.goods, target_.warehouse, target_.date), priceDecimals());
    f_.price = proposed(QString());
    if (saleKept())
        f_.salePrice = k_.lines.salePrice(s_, target_.goods, QString());
    f_.discount = 1;
    f_.serials.clear();
    f_.unit = g.empty() ? QString() : g.text(0, "dw_name");

    const DocLineColumns c = (target_.mode == LineEditMode::StageModi) ? GoodsPicker::stagingColumns(k_) : k_.line;
    const QString table = (target_.mode == LineEditMode::StageModi) ? k_.stagingTable : k_.lineTable;
    switch (target_.mode) {
    case LineEditMode::Draft:
    case LineEditMode::PendingModi:
    case LineEditMode::StageModi: {
        const Rows r = db.rows(QStringLiteral("select * from %1 where id=?").arg(table), { target_.rowId });
        if (target_.mode != LineEditMode::StageModi) {
            // Every column the boxes show and the write puts back, and the
            // line's number and owner: a change of any of them on another
            // PC would be undone by this write.
            QStringList cols { QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("a_name"),
                QStringLiteral("g_xlh") };
            for (const QString& col : { c.price, c.taxPrice, c.tax, c.discount, c.qty, c.baseQty, c.total, c.note,
                     c.unit, k_.lineBaseCost, k_.lineSalePrice })
                if (!col.isEmpty() && !cols.contains(col))
                    cols << col;
            line_ = shownOf(r, 0, table, cols);
        }
        if (!r.empty()) {
            f_.price = r.number(0, c.price);
            // A line without a discount column is worth its price times its
            // quantity, whatever its staged row holds in the discount's
            // place: a requisition stages 0 there, and read as a discount it
            // valued the changed row, and the line copied from it, at 0.
            f_.discount = c.discount.isEmpty() || k_.line.discount.isEmpty() ? 1.0 : r.number(0, c.discount);
            f_.qty = r.number(0, c.qty);
            f_.tax = c.tax.isEmpty() ? 0.0 : r.number(0, c.tax);
            f_.taxPrice = c.taxPrice.isEmpty() ? f_.price : r.number(0, c.taxPrice);
            f_.note = c.note.isEmpty() ? QString() : r.text(0, c.note);
            if (!c.unit.isEmpty())
                f_.unit = r.text(0, c.unit);
            f_.serials = r.text(0, "g_xlh");
            if (costShown_)
                f_.baseCost = r.number(
                    0, target_.mode == LineEditMode::StageModi ? QStringLiteral("ts_cbj2") : k_.lineBaseCost);
            if (saleKept())
                f_.salePrice
                    = r.number(0, target_.mode == LineEditMode::StageModi ? k_.stagedSalePrice : k_.lineSalePrice);
        }
        break;
    }
    case LineEditMode::New:
    case LineEditMode::StageAdd:
        // Kinds without a tax column keep their amounts free of tax.
        f_.tax = k_.priced && !k_.line.tax.isEmpty() ? s_.settings.cs_tax() : 0.0;
        f_.note.clear();
        f_.qty = 1;
        if (k_.lines.proposal)
            k_.lines.proposal(s_, place(1), f_.qty, f_.serials);
        break;
    }
    // A stored or proposed quantity too is the one the box shows.
    f_.qty = roundTo(f_.qty, qtyDecimals());
    taxRule();
    discountedRule();
    loading_ = false;
}

SqlQuery LineEditor::historyQuery() const
{
    if (k_.lines.history)
        return k_.lines.history(s_, target_.goods, target_.party);
    const DocKind& h = k_.history();
    const DocLineColumns& c = h.line;
    const QString partyCol = partyTable(h.party).code;
    QString sql = QStringLiteral("select a.gl_djh,b.%1,a.%2,a.%3,a.%4 from %5 a join %6 b on a.gl_djh=b.gl_djh "
                                 "where b.%7=1 and a.g_sn=?")
                      .arg(h.dateCol, c.price, c.qty, c.total, h.lineTable, h.headerTable, h.statusCol);
    Params p { target_.goods };
    // Only "0" and "False" list every party's lines: an empty setting restricts.
    if (!partyCol.isEmpty() && notOffSetting(s_, QStringLiteral("cs_employ"))) {
        sql += QStringLiteral(" and b.%1=?").arg(partyCol);
        p.push_back(target_.party);
    }
    return { sql
            + (k_.lines.historyByLineId ? QStringLiteral(" order by a.id desc limit 10")
                                        : QStringLiteral(" order by a.gl_djh desc,a.id desc limit 10")),
        p };
}

std::optional<SqlQuery> LineEditor::quotesQuery() const
{
    if (!k_.lines.quotes)
        return std::nullopt;
    return k_.lines.quotes(s_, target_.goods, target_.party);
}

std::optional<SqlQuery> LineEditor::purchasesQuery() const
{
    if (!k_.lines.purchases)
        return std::nullopt;
    return k_.lines.purchases(s_, target_.goods);
}

double LineEditor::proposed(const QString& unit) const
{
    if (k_.lines.placedPrice) {
        LinePlace p = place(1);
        p.unit = unit.isEmpty() ? goods_.unit : unit;
        p.factor = s_.settings.cs_fzdw() ? getDwZhxs(s_, target_.goods, p.unit) : 1.0;
        return k_.lines.placedPrice(s_, p);
    }
    return k_.lines.price ? k_.lines.price(s_, target_.party, target_.goods, unit) : 0.0;
}

LinePlace LineEditor::place(double qty) const
{
    LinePlace p;
    p.goods = target_.goods;
    p.unit = f_.unit;
    p.warehouse = target_.warehouse;
    p.party = target_.party;
    p.date = target_.date;
    p.qty = qty;
    p.factor = s_.settings.cs_fzdw() ? getDwZhxs(s_, target_.goods, f_.unit) : 1.0;
    p.staging = target_.mode == LineEditMode::StageAdd || target_.mode == LineEditMode::StageModi;
    p.fresh = target_.mode == LineEditMode::StageAdd || target_.mode == LineEditMode::New;
    p.rowId = p.fresh ? 0 : target_.rowId;
    p.edited = true;
    p.price = roundTo(f_.price, priceDecimals());
    if (costShown_)
        p.baseCost = f_.baseCost;
    if (saleKept())
        p.salePrice = (k_.salePriceAsTyped || (p.staging && k_.lines.stagedSaleUnrounded))
            ? f_.salePrice
            : roundTo(f_.salePrice, priceDecimals());
    return p;
}

void LineEditor::totalRule()
{
    // Kinds that total on the rounded price with tax round it first, except
    // while a typed price with tax is being turned into a price.
    if (!taxPriceTyped_ && !exactTaxPrice_ && k_.totalOnRoundedTaxPrice)
        f_.taxPrice = roundTo(f_.taxPrice, priceDecimals());
    f_.total = f_.discount * f_.taxPrice * f_.qty;
    if (s_.settings.cs_zjews())
        f_.total = roundTo(f_.total, s_.settings.totalDecimals());
}

void LineEditor::taxRule()
{
    f_.taxPrice = f_.price * (1 + f_.tax / 100.0);
    if (k_.totalOnRoundedTaxPrice && !exactTaxPrice_)
        f_.taxPrice = roundTo(f_.taxPrice, priceDecimals());
    totalRule();
}

void LineEditor::quantityChanged(double q)
{
    // The line works with, and stores, the quantity its box shows: at the
    // quantity decimals. Kept with more, a quantity shown rounded was stored,
    // and priced, as a figure the operator never saw.
    f_.qty = roundTo(q, qtyDecimals());
    totalRule();
}

bool LineEditor::priceWaits() const
{
    return k_.zeroDiscount == DocKind::ZeroDiscount::LineWaits && f_.discount == 0;
}

void LineEditor::discountChanged(double d)
{
    // A line without a discount column is worth its price times its quantity.
    f_.discount = k_.line.discount.isEmpty() ? 1.0 : d;
    if (deriving_ || (f_.discount == 0 && k_.zeroDiscount != DocKind::ZeroDiscount::Recomputes))
        return;
    discountedRule();
    totalRule();
}

void LineEditor::taxChanged(double x)
{
    // Kinds without a tax column keep their amounts free of tax.
    f_.tax = k_.line.tax.isEmpty() ? 0.0 : x;
    if (deriving_)
        return;
    if (k_.exactTaxPriceAfterUnit && exactTaxPrice_) {
        // After a typed total or a unit change the price with tax follows
        // the new rate, rounded, and the total the price with tax as it is;
        // the state stays until a price with tax is typed.
        f_.taxPrice = roundTo(f_.price * (1 + f_.tax / 100.0), priceDecimals());
        totalRule();
        return;
    }
    exactTaxPrice_ = false;
    taxRule();
}

void LineEditor::priceChanged(double r)
{
    f_.price = r;
    if (priceWaits())
        return;
    discountedRule();
    // After a typed total or a unit change a receipt's price is taken as
    // typed: the price with tax and the total stay as they are.
    if (k_.exactTaxPriceAfterUnit && exactTaxPrice_)
        return;
    if (!taxPriceTyped_) {
        exactTaxPrice_ = false;
        taxRule();
    }
}

void LineEditor::taxPriceTyped(double tp)
{
    taxPriceTyped_ = true;
    f_.taxPrice = tp;
    f_.price = f_.tax > 0 ? tp / (1 + f_.tax / 100.0) : tp;
    // The price after discount follows the new price here too: left as it
    // was, it would show the discount of the price before the typed one, a
    // figure the line no longer has.
    discountedRule();
    totalRule();
    taxPriceTyped_ = false;
    exactTaxPrice_ = false;
}

void LineEditor::costTyped(double c)
{
    f_.baseCost = c;
    taxPriceTyped(f_.taxPrice);
}

void LineEditor::totalTyped(double t)
{
    if (loading_)
        return;
    f_.total = t;
    const bool discounts = s_.settings.cs_jhzk() && !k_.line.discount.isEmpty();
    if (discounts && (!k_.totalPricesWithoutTaxPrice || (f_.qty != 0 && f_.taxPrice != 0))) {
        // With discounts on, a typed total is a discount on the tax price.
        if (f_.qty != 0 && f_.taxPrice != 0)
            f_.discount = t / (f_.taxPrice * f_.qty);
    } else if (f_.qty != 0) {
        f_.price = t / f_.qty / (1 + f_.tax / 100.0);
        f_.taxPrice = f_.price * (1 + f_.tax / 100.0);
    }
    exactTaxPrice_ = k_.exactTaxPriceAfterUnit;
    discountedRule();
    // The total stays as typed. A receipt then keeps a later typed price
    // apart from the price with tax and the total (exactTaxPrice_); the other
    // kinds recompute the line from its figures at the next change as usual.
}

void LineEditor::unitChanged(const QString& unit)
{
    f_.unit = unit;
    if (k_.lines.unitKeepsPrices)
        return;
    // A sale price kept as typed (a sales return's retail price) stays what
    // it was when another unit is chosen.
    if (saleKept() && !k_.salePriceAsTyped)
        f_.salePrice = k_.lines.salePrice(s_, target_.goods, unit);
    // The unit's price is a new price: the price with tax and the total follow it.
    f_.price = k_.lines.unitPrice ? k_.lines.unitPrice(s_, target_.party, target_.goods, unit) : proposed(unit);
    exactTaxPrice_ = k_.exactTaxPriceAfterUnit;
    if (priceWaits())
        return;
    discountedRule();
    taxRule();
}

QStringList LineEditor::serialList(const QString& text)
{
    QStringList out;
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

QString LineEditor::withoutBlankLines(const QString& text)
{
    QStringList kept;
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!l.trimmed().isEmpty())
            kept << l;
    return kept.join(QLatin1Char('\n'));
}

bool LineEditor::stillAsRead(Prompt& prompt)
{
    DocumentService service(s_, k_);
    switch (target_.mode) {
    case LineEditMode::PendingModi:
        // The line of a document another PC approved meanwhile would disagree
        // with what was posted, and one deleted meanwhile has no line to change.
        if (!service.stillShown(DocRef(target_.djh, target_.docId), DocumentService::Shown::Pending, &prompt))
            return false;
        break;
    case LineEditMode::Draft:
        // Saved on another PC by the same login, the lines are a document's.
        if (service.draftSaved(target_.djh)) {
            prompt.info(DocumentService::kDraftSaved);
            return false;
        }
        break;
    default:
        return true;
    }
    // The editor writes back every box: a line deleted meanwhile has nothing
    // to change, and what another PC changed in it would be undone.
    switch (rowState(s_.db(), line_)) {
    case RowState::AsShown:
        return true;
    case RowState::Gone:
        prompt.info(DocumentService::kLineGone);
        return false;
    case RowState::Changed:
        break;
    }
    prompt.info(kLineChanged);
    return false;
}

void LineEditor::serialsChanged(const QString& text)
{
    f_.serials = text;
    if (loading_)
        return;
    // A line is a serial number only when it holds one: the line left open
    // after the last Enter (or a blank one between serials) is no unit. A
    // blank line counted and stored would be booked as a piece with an
    // empty serial number.
    const int n = int(serialList(text).size());
    quantityChanged(n == 0 ? 1 : n);
}

void LineEditor::rereadStock()
{
    if (!goods_.stock.isEmpty())
        goods_.stock = getKcsl(s_, target_.warehouse, target_.goods);
}

bool LineEditor::checkLine(Prompt& prompt, double& qty, const QStringList& serials, double factor)
{
    // The stock shown when the editor opened may be gone since: another PC
    // may have sold or moved the goods. The check decides on the stock as it
    // stands now (and the editor shows that figure from now on).
    rereadStock();
    LineCheck check { target_.goods, f_.unit, target_.warehouse, target_.date, serials, qty, factor, goods_.stock,
        f_.price, f_.discount, costShown_ ? std::optional<double>(f_.baseCost) : std::nullopt };
    checked_ = check;
    checkAnswers_.clear();
    AnswerKeepingPrompt keeping(prompt, checkAnswers_);
    if (!k_.lines.check(s_, keeping, check)) {
        checked_.reset();
        return false;
    }
    qty = check.qty;
    return true;
}

bool LineEditor::checkStillHolds(Prompt& prompt)
{
    if (!checked_)
        return true;
    // Another PC may have taken the stock while the operator read a
    // question of the check, or between the check and this write: the check
    // is made again on the stock read inside the write's transaction. What it
    // refuses now is refused with its own text; a question it would ask now
    // cannot be asked while the transaction is open, so the write stops and
    // the operator confirms again, when the check asks it on the new stock.
    rereadStock();
    LineCheck check = *checked_;
    check.stock = goods_.stock;
    RepeatPrompt repeat(checkAnswers_);
    if (k_.lines.check(s_, repeat, check))
        return true;
    if (repeat.newQuestion || repeat.told.second.isEmpty())
        prompt.warn(kStockChanged);
    else if (repeat.told.first == QLatin1String("info"))
        prompt.info(repeat.told.second);
    else
        prompt.warn(repeat.told.second);
    return false;
}

bool LineEditor::confirm(Prompt& prompt)
{
    checked_.reset();
    if (!k_.lines.discountRefusedFirst.isEmpty() && f_.discount <= 0) {
        prompt.warn(k_.lines.discountRefusedFirst);
        return false;
    }
    if (k_.uniqueSerials) {
        // Repeated serial numbers leave the box, each keeping its first line;
        // the box changed, so the quantity follows its lines.
        QStringList lines = serialList(toSafeName(f_.serials.trimmed()));
        const qsizetype before = lines.size();
        lines.removeDuplicates();
        if (lines.size() != before)
            serialsChanged(lines.join(QStringLiteral("\r\n")));
    }
    // Blank lines are no serial numbers and are not stored: each would be
    // booked as a piece with an empty serial number.
    QStringList serials = serialList(cleaned(f_.serials.trimmed(), k_.serialCleaning));
    if (k_.uniqueSerials)
        serials.removeDuplicates();
    const double factor = s_.settings.cs_fzdw() ? getDwZhxs(s_, target_.goods, f_.unit) : 1.0;
    auto runCheck = [&](double& qty) { return checkLine(prompt, qty, serials, factor); };
    // A kind whose serial numbers stand for one unit each (a purchase order)
    // names the ones already registered before it refuses the quantity.
    const bool checkFirst = k_.lines.check && k_.uniqueSerials;
    double checkedQty = f_.qty;
    if (k_.serialsRaiseQty && !serials.isEmpty() && checkedQty < serials.size())
        checkedQty = serials.size();
    if (checkFirst && !runCheck(checkedQty))
        return false;
    const bool serialsDecide = k_.serialsBeforeQtyCheck && !serialList(f_.serials.trimmed()).isEmpty();
    if (!serialsDecide && (k_.zeroQtyCounts ? f_.qty < 0 : f_.qty <= 0)) {
        prompt.warn(k_.qtyRefusedText.isEmpty() ? kQtyRefused : k_.qtyRefusedText);
        return false;
    }
    // Typed figures (and their product) a column cannot hold are refused
    // here, with the boxes still open, rather than by the database: a figure
    // beyond the column's precision would overflow it, or be stored altered.
    for (double x : { f_.price, f_.qty, f_.taxPrice, f_.total, f_.price * f_.qty, f_.taxPrice * f_.qty, f_.baseCost,
             f_.salePrice }) {
        if (!fitsColumn(x)) {
            prompt.warn(kNumberOutOfRange);
            return false;
        }
    }
    // Only a total was given: the line is priced from it.
    auto priceFromTotal = [this](double qty) {
        if (!(f_.total > 0 && f_.price == 0))
            return;
        deriving_ = true;
        discountChanged(1);
        taxChanged(0);
        f_.price = f_.total / qty;
        f_.taxPrice = f_.price;
        deriving_ = false;
    };
    if (!k_.lines.totalPricedAfterChecks)
        priceFromTotal(f_.qty);
    DocLineValues v;
    v.goods = target_.goods;
    v.unit = f_.unit;
    v.barcode = getSpTm(s_, target_.goods, f_.unit);
    v.serials = serials.join(QStringLiteral("\r\n"));
    v.serials2 = serials.join(QStringLiteral("  "));
    double q = f_.qty;
    if (k_.serialsRaiseQty && !serials.isEmpty() && q < serials.size())
        q = serials.size();
    if (checkFirst)
        q = checkedQty;
    else if (k_.lines.check && !runCheck(q))
        return false;
    if (k_.lines.totalPricedAfterChecks)
        priceFromTotal(q);
    const int p = priceDecimals();
    const double m = roundTo(f_.price, p);
    const double n = roundTo(f_.taxPrice, p);
    if (q != f_.qty) {
        // The quantity followed the serial numbers: so does the total, which
        // would otherwise stay the total of the typed quantity and not be
        // the price times the quantity stored.
        f_.qty = q;
        totalRule();
    }
    v.price = m;
    v.taxPrice = n;
    v.tax = f_.tax;
    v.discount = f_.discount;
    v.qty = q;
    v.baseQty = q * factor;
    v.amount = m * q * f_.discount;
    v.taxAmount = (n - m) * q * f_.discount;
    if (s_.settings.cs_zjews()) {
        v.amount = roundTo(v.amount, s_.settings.totalDecimals());
        v.taxAmount = roundTo(v.taxAmount, s_.settings.totalDecimals());
    }
    if (k_.totalBox) {
        v.total = f_.total;
    } else {
        // Without a total box the total is what the stored prices make.
        v.total = n * q * f_.discount;
        if (s_.settings.cs_zjews())
            v.total = roundTo(v.total, s_.settings.totalDecimals());
        f_.total = v.total;
    }
    const bool staged = target_.mode == LineEditMode::StageAdd || target_.mode == LineEditMode::StageModi;
    v.note = cleaned(k_.lineNoteTrimmed ? f_.note.trimmed() : f_.note,
        staged ? k_.stagedNoteCleaning : k_.lineNoteCleaning);

    // The kind's own columns (cost, retail price, unit factor...).
    QList<QPair<QString, QVariant>> extras;
    if (k_.lines.ownColumns)
        k_.lines.ownColumns(s_, place(q), extras);

    DocumentService service(s_, k_);
    Db& db = s_.db();
    Transaction tx(db);
    if (!stillAsRead(prompt)) {
        changedMeanwhile_ = true;
        return false;
    }
    if (!checkStillHolds(prompt))
        return false;
    auto update = [&](const QString& table, const DocLineColumns& c, bool stamp) {
        const QList<QPair<QString, QVariant>> cols { { c.price, v.price }, { c.taxPrice, v.taxPrice }, { c.tax, v.tax },
            { c.discount, v.discount }, { c.qty, v.qty }, { c.baseQty, v.baseQty }, { c.amount, v.amount },
            { c.taxAmount, v.taxAmount }, { c.total, v.total }, { c.note, v.note }, { c.unit, v.unit },
            { c.barcode, v.barcode }, { QStringLiteral("g_xlh"), v.serials } };
        QStringList sets;
        Params params;
        for (const auto& col : cols) {
            // Columns the line table lacks are left out; the kind's own replace the shared ones.
            if (col.first.isEmpty()
                || std::any_of(extras.begin(), extras.end(), [&](const auto& x) { return x.first == col.first; }))
                continue;
            sets << col.first + QStringLiteral("=?");
            params.push_back(col.second);
        }
        QString sql = QStringLiteral("update %1 set %2").arg(table, sets.join(','));
        const auto own = [&](const QString& col) {
            return std::any_of(extras.begin(), extras.end(), [&](const auto& x) { return x.first == col; });
        };
        // A column set twice is an error on the server: the kind's own value stands alone.
        const QString serials2 = table == k_.stagingTable ? QStringLiteral("g_xlh2") : k_.serials2Col;
        if (!serials2.isEmpty() && !own(serials2)) {
            sql += QStringLiteral(",%1=?").arg(serials2);
            params.push_back(v.serials2);
        }
        if (!c.moveQty.isEmpty() && !own(c.moveQty)) {
            sql += QStringLiteral(",%1=?").arg(c.moveQty);
            params.push_back(k_.lines.moveQty ? k_.lines.moveQty(s_, v.qty) : v.qty);
        }
        for (const auto& x : extras) {
            sql += QStringLiteral(",%1=?").arg(x.first);
            params.push_back(x.second);
        }
        if (stamp) {
            // Whoever changes a pending line owns it from then on.
            sql += QStringLiteral(",a_name=?");
            params.push_back(s_.login.a_name);
        }
        params.push_back(target_.rowId);
        db.exec(sql + QStringLiteral(" where id=?"), params);
    };
    switch (target_.mode) {
    case LineEditMode::New:
        target_.djh = service.insertLine(target_.djh, target_.date, v, extras, true);
        break;
    case LineEditMode::Draft:
        update(k_.lineTable, k_.line, false);
        break;
    case LineEditMode::PendingModi:
        update(k_.lineTable, k_.line, true);
        service.pendingTotals(target_.djh);
        break;
    case LineEditMode::StageAdd: {
        const DocLineColumns c = GoodsPicker::stagingColumns(k_);
        QList<QPair<QString, QVariant>> cols { { QStringLiteral("g_sn"), v.goods },
            { QStringLiteral("a_name"), s_.login.a_name }, { c.price, v.price }, { c.qty, v.qty }, { c.total, v.total },
            { c.discount, v.discount }, { c.amount, v.amount }, { c.tax, v.tax }, { c.taxPrice, v.taxPrice },
            { c.taxAmount, v.taxAmount }, { c.baseQty, v.baseQty }, { c.unit, v.unit }, { c.barcode, v.barcode },
            { c.note, v.note }, { QStringLiteral("g_xlh"), v.serials }, { QStringLiteral("g_xlh2"), v.serials2 } };
        // The kind's own columns replace the shared ones of the same name;
        // columns the staging table lacks are left out.
        cols.removeIf([&](const auto& col) {
            return col.first.isEmpty()
                || std::any_of(extras.begin(), extras.end(), [&](const auto& x) { return x.first == col.first; });
        });
        cols.append(extras);
        QStringList names, marks;
        Params params;
        for (const auto& col : cols) {
            names << col.first;
            marks << QStringLiteral("?");
            params.push_back(col.second);
        }
        db.exec(
            QStringLiteral("insert into %1 (%2) values (%3)").arg(k_.stagingTable, names.join(','), marks.join(',')),
            params);
        break;
    }
    case LineEditMode::StageModi:
        update(k_.stagingTable, GoodsPicker::stagingColumns(k_), false);
        break;
    }
    tx.commit();
    return true;
}

} // namespace kav
