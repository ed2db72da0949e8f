/*
 * Lets an operator collect goods in a temporary staging table and then copies them as lines into a
 * document. A DocKind supplies the tables, columns and special rules, so the SQL is put together
 * from it at run time. A selection either goes back to the caller for editing as one item or is
 * staged row by row, with prices, tax and totals worked out on the way. Staged rows belong to the
 * operator whose name is in a_name. The last step, confirm, moves them into the document's line
 * table and empties the staging in the same transaction. Answers to questions are remembered
 * within one batch and cleared before the next.
 */
#include "posting/documents/goods_picker.h"

#include "core/db/db.h"
#include "core/figure_rights.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/documents/doc_service.h"
#include "posting/ledger/serial_stock.h"

namespace kav {

DocLineColumns GoodsPicker::stagingColumns(const DocKind& kind)
{
    DocLineColumns c { QStringLiteral("ts_dj"), QStringLiteral("ts_taxdj"), QStringLiteral("ts_tax"),
        QStringLiteral("ts_dzl"), QStringLiteral("ts_sl"), QStringLiteral("ts_zsl"), QStringLiteral("ts_je"),
        QStringLiteral("ts_taxje"), QStringLiteral("ts_zje"), kind.stagedNoteCol, QString() };
    // An emptied column name means the table has no such column: stagingQuery then takes the unit
    // from the goods, stageGoods drops the three columns from its insert, and confirm leaves them
    // out of the copy.
    if (kind.stagingTable != QLatin1String("qmv_tempspxf2")) {
        c.baseQty.clear();
        c.unit.clear();
        c.barcode.clear();
    }
    // A kind that stages its sale price in ts_dzl has no discount there.
    if (kind.stagedSalePrice == c.discount)
        c.discount.clear();
    return c;
}

GoodsPicker::GoodsPicker(Session& session, const DocKind& kind)
    : s_(session)
    , k_(kind)
{ }

// The inner join leaves out goods with no stock row for the warehouse, while a row with zero stock
// stays unless inStockOnly is set. Parameters follow the order of the question marks, with the
// category last. The order argument goes into the SQL text as it is, so it must be a valid column
// list.
SqlQuery stockedGoodsList(const QString& warehouse, const QString& category, bool inStockOnly, const QString& order)
{
    SqlQuery q { QStringLiteral("select a.*,b.kc_sl,b.ck_sn,b.kc_cbj from qmv_goods a join qmv_kcsp b on "
                                "a.g_sn=b.g_sn where a.g_jy=0 and a.g_sn<>? and b.ck_sn=?"),
        { kYhspSn, warehouse } };
    if (inStockOnly)
        q.sql += QStringLiteral(" and b.kc_sl>0");
    if (!category.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn=?");
        q.params.push_back(category);
    }
    q.sql += QStringLiteral(" order by ") + order;
    return q;
}

QString GoodsPicker::op() const
{
    return s_.login.a_name;
}

// Picks one of four queries from the two flags. When the kind's party table has no code column,
// partyOnly has no effect: both flags together act like warehouseOnly, and partyOnly alone lists
// all active goods. The shape records the branch: 2 where kc_sl is the one warehouse's stock, 3
// for the party's goods, 1 for the full list.
GoodsPicker::List GoodsPicker::listQuery(
    bool warehouseOnly, bool partyOnly, const PickerTarget& t, const QString& category) const
{
    // A kind with its own list replaces the whole query, and the shape stays empty.
    if (k_.picker.list)
        return { QString(),
            k_.picker.list(s_, DocContext { t.djh, t.date, t.party, t.warehouse },
                PickerListFilter { category, warehouseOnly, partyOnly }) };
    // This opens the where clause, so it must come right after the joins; conditions added later
    // can all begin with "and".
    const QString active = QStringLiteral(" where a.g_jy=0 and a.g_sn<>'%1'").arg(kYhspSn);
    const QString partyCol = partyTable(k_.party).code;
    // Goods of the party's approved documents of this kind (into W when given).
    auto bought = [&](bool inWarehouse, Params& p) {
        // The subquery's parameters are pushed while its text is built, so it must be called at
        // the point where that text joins the statement, after the parameters of earlier question
        // marks.
        QString sql = QStringLiteral(" and a.g_sn in (select l.g_sn from %1 l join %2 h on l.gl_djh=h.gl_djh "
                                     "where h.%3=1 and h.%4=?")
                          .arg(k_.lineTable, k_.headerTable, k_.statusCol, partyCol);
        p.push_back(t.party);
        if (inWarehouse) {
            sql += QStringLiteral(" and h.%1=?").arg(k_.warehouseCol);
            p.push_back(t.warehouse);
        }
        return sql + QLatin1Char(')');
    };
    List l;
    Params& p = l.query.params;
    QString sql;
    if (warehouseOnly && partyOnly && !partyCol.isEmpty()) {
        l.shape = QStringLiteral("2");
        sql = QStringLiteral("select a.*,b.kc_sl from qmv_goods a join qmv_kcsp b on a.g_sn=b.g_sn and b.ck_sn=?")
            + active;
        // The join's question mark comes first in the text, so the warehouse is bound before the
        // party. With both filters on, the order is warehouse, party, warehouse.
        p.push_back(t.warehouse);
        sql += bought(true, p);
    } else if (partyOnly && !partyCol.isEmpty()) {
        l.shape = QStringLiteral("3");
        // The stock of every warehouse: an operator bound to warehouses sees none of it.
        sql = QStringLiteral("select a.*,%1 as kc_sl from qmv_goods a").arg(wholeStock(figureRights(s_), "a."))
            + active + bought(false, p);
    } else if (warehouseOnly) {
        l.shape = QStringLiteral("2");
        // Operators bound to warehouses see every goods item, stocked here or not.
        const QString join = s_.settings.warehouseBinding() ? QStringLiteral("left join") : QStringLiteral("join");
        sql = QStringLiteral("select a.*,b.kc_sl from qmv_goods a %1 qmv_kcsp b on a.g_sn=b.g_sn and b.ck_sn=?")
                  .arg(join)
            + active;
        p.push_back(t.warehouse);
    } else {
        l.shape = QStringLiteral("1");
        sql = QStringLiteral("select a.*,%1 as kc_sl from qmv_goods a").arg(wholeStock(figureRights(s_), "a."))
            + active;
    }
    if (!category.isEmpty()) {
        sql += QStringLiteral(" and a.gc_sn=?");
        p.push_back(category);
    }
    l.query.sql = sql + QStringLiteral(" order by a.g_cgpl desc,a.g_sn");
    return l;
}

// Spaces around the key are cut either way; only the upper-casing depends on asTyped. For example,
// " ab1 " searches for "AB1", or for "ab1" when asTyped is set.
FilterGroup GoodsPicker::search(const QString& key, bool colour, bool asTyped)
{
    QStringList fields { QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
        QStringLiteral("g_sptm"), QStringLiteral("gg_name") };
    if (colour)
        fields << QStringLiteral("color_name");
    return FilterGroup::search(fields, asTyped ? key.trimmed() : key.trimmed().toUpper());
}

// Shows only the operator's own rows, newest first unless the kind wants the oldest first. g_sj is
// the price times ts_dzl: a price of 10 at a discount of 0.9 shows 9.
SqlQuery GoodsPicker::stagingQuery() const
{
    // A staging table without a unit of its own shows the goods' base unit.
    const QString unit = stagingColumns(k_).unit.isEmpty() ? QStringLiteral(",b.dw_name") : QString();
    return { QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name%2,a.ts_dj*a.ts_dzl as g_sj from %1 a,"
                            "qmv_goods b where a.g_sn=b.g_sn and a.a_name=?%3 order by a.id%4")
                 .arg(k_.stagingTable, unit, stagedOnly(), k_.stagedOldestFirst ? QString() : QStringLiteral(" desc")),
        { op() } };
}

// The condition names the alias a, so a query that uses it must give the staging table that alias.
QString GoodsPicker::stagedOnly() const
{
    // Rows of kinds with discounts count when discounted above 0; other kinds
    // keep their own values in ts_dzl (a stocktake's cost, which may be 0).
    return k_.line.discount.isEmpty() ? QString() : QStringLiteral(" and a.ts_dzl>0");
}

int GoodsPicker::stagedCount() const
{
    return s_.db()
        .value(
            // As listed: rows of goods, not the blank print rows qmv_tempspxf may hold.
            QStringLiteral("select count(*) from %1 a join qmv_goods b on a.g_sn=b.g_sn where a.a_name=?%2")
                .arg(k_.stagingTable, stagedOnly()),
            { op() })
        .toInt();
}

void GoodsPicker::clearStaging()
{
    Transaction tx(s_.db());
    clearTempSpxf(s_);
    tx.commit();
}

// Looks first at the operator's staged rows, then at the lines the document already has. For a
// single pick into a document that is not pending, a kind may narrow the second look to lines
// entered by this operator, so the same goods entered by someone else raise no question.
bool GoodsPicker::isDuplicate(const QString& goods, const PickerTarget& t, bool single) const
{
    Db& db = s_.db();
    if (!db.value(QStringLiteral("select id from %1 where a_name=? and g_sn=? limit 1").arg(k_.stagingTable),
               { op(), goods })
             .isEmpty())
        return true;
    if (single && !t.pending && k_.picker.singleDuplicateOwnLines)
        return !db.value(QStringLiteral("select id from %1 where g_sn=? and gl_djh=? and a_name=? limit 1")
                             .arg(k_.lineTable),
                      { goods, t.djh, op() })
                    .isEmpty();
    return !db.value(QStringLiteral("select id from %1 where g_sn=? and gl_djh=? limit 1").arg(k_.lineTable),
                  { goods, t.djh })
                .isEmpty();
}

// Writes one staging row with its figures worked out here. Goods not found in qmv_goods stage
// nothing. It opens no transaction; the callers hold one around it.
void GoodsPicker::stageGoods(const QString& goods, double qty, const PickerTarget& t, const QString& serials)
{
    Db& db = s_.db();
    const Rows g = db.rows(QStringLiteral("select dw_name,g_sptm from qmv_goods where g_sn=?"), { goods });
    if (g.empty())
        return;
    const int a = s_.settings.amountDecimals;
    double listed = k_.lines.price ? k_.lines.price(s_, t.party, goods, QString()) : 0.0;
    // A price that depends on the line's place overrides the one found by party. A kind with
    // neither rule stages at price 0.
    if (k_.lines.placedPrice) {
        LinePlace at;
        at.goods = goods;
        at.unit = g.text(0, "dw_name");
        at.warehouse = t.warehouse;
        at.date = t.date;
        at.qty = qty;
        at.staging = true;
        at.fresh = true;
        listed = k_.lines.placedPrice(s_, at);
    }
    const double price = roundTo(listed, a);
    // The tax is kept as a percentage and divided by 100 for the sums. For example, quantity 3,
    // price 10, tax 13 and discount 0.9 give an amount of 27, a tax amount of 3.51 and a total of
    // 30.51.
    const double tax = (k_.stageWithTax && !k_.pickedWithoutTax) ? s_.settings.cs_tax() : 0.0;
    const double rate = tax / 100.0;
    // A staged row takes the document's whole discount (1 when it has none);
    // an unpriced row (a gift) is never discounted.
    const double discount = (k_.priced && t.discount > 0) ? t.discount : 1.0;
    double amount = qty * price * discount;
    double total = qty * price * (1 + rate) * discount;
    double taxAmount = qty * price * rate * discount;
    // The three sums are rounded separately, each from its own unrounded product, and only when
    // the setting asks for it.
    if (s_.settings.cs_zjews()) {
        const int d = s_.settings.totalDecimals();
        amount = roundTo(amount, d);
        total = roundTo(total, d);
        taxAmount = roundTo(taxAmount, d);
    }
    // The names and the parameters below run in parallel, so a column added or moved here needs
    // the same change there. The quantity fills both ts_sl and ts_zsl, and the serial list fills
    // both serial columns.
    QStringList names { QStringLiteral("g_sn"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"),
        QStringLiteral("ts_je"), QStringLiteral("ts_zje"), QStringLiteral("ts_dzl"), QStringLiteral("a_name"),
        QStringLiteral("ts_tax"), QStringLiteral("ts_taxdj"), QStringLiteral("ts_taxje"), QStringLiteral("ts_zsl"),
        QStringLiteral("dw_name"), QStringLiteral("g_sptm"), stagingColumns(k_).note, QStringLiteral("g_xlh"),
        QStringLiteral("g_xlh2") };
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    Params params { goods, price, qty, amount, total, discount, op(), tax, roundTo((1 + rate) * price, a), taxAmount,
        qty, g.text(0, "dw_name"), g.text(0, "g_sptm"), QString(), serials, serials };
    if (stagingColumns(k_).unit.isEmpty()) {
        // A staging table without unit, barcode and base quantity.
        for (const char* gone : { "g_sptm", "dw_name", "ts_zsl" }) {
            // Name and value are removed at the same index to keep the two lists aligned. The
            // three columns must stay in the list above, since a missing one would give index -1.
            const qsizetype i = names.indexOf(QString::fromUtf8(gone));
            names.removeAt(i);
            params.erase(params.begin() + i);
        }
    }
    if (k_.lines.ownColumns) {
        LinePlace place;
        place.goods = goods;
        place.unit = g.text(0, "dw_name");
        place.warehouse = t.warehouse;
        place.party = t.party;
        place.date = t.date;
        place.qty = qty;
        place.staging = true;
        place.fresh = true;
        QList<QPair<QString, QVariant>> extras;
        k_.lines.ownColumns(s_, place, extras);
        // Replacing a value does not work out the others again: a kind that supplies its own ts_dj
        // must also supply the amounts if they are to follow it.
        for (const auto& e : extras) {
            // The kind's own value replaces the shared one of the same column.
            if (const qsizetype i = names.indexOf(e.first); i >= 0) {
                params[static_cast<size_t>(i)] = e.second;
                continue;
            }
            names << e.first;
            marks << QStringLiteral("?");
            params.push_back(e.second);
        }
    }
    // Removed columns left their marks behind, so the list is cut to the number of names. For
    // example, 16 marks with 3 columns removed and 2 added make 18 marks for 15 names, and 15 are
    // kept.
    marks = marks.mid(0, names.size());
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(k_.stagingTable, names.join(','), marks.join(',')),
        params);
}

// Stages one item of a batch and tells whether it was accepted. The caller opens the transaction
// and clears both remembered answers first.
bool GoodsPicker::stageOne(Prompt& prompt, const QString& goods, double qty, const PickerTarget& t)
{
    if (k_.picker.stageCheck) {
        // Kinds that check each goods item stage it once, at quantity 1.
        const PickerStage st
            = k_.picker.stageCheck(s_, prompt, DocContext { t.djh, t.date, t.party, t.warehouse }, goods, dupAnswer_);
        if (st.stage)
            stageGoods(goods, 1, t, st.serials);
        return st.stage;
    }
    // An answer of "2" accepts duplicates for the rest of the batch and skips the lookup. After
    // "1" the lookup still runs, because only the duplicates are passed over and new goods must
    // still be staged.
    if (!k_.picker.oneAtATime && !k_.picker.noDuplicateQuestion && dupAnswer_ != QLatin1String("2")
        && isDuplicate(goods, t)) {
        if (dupAnswer_ == QLatin1String("1"))
            return false;
        if (!prompt.ask(picker_texts::askDuplicate)) {
            dupAnswer_ = QStringLiteral("1");
            return false;
        }
        dupAnswer_ = QStringLiteral("2");
    }
    if (!stockLets(prompt, goods, t))
        return false;
    stageGoods(goods, qty, t, k_.picker.firstSerial ? getFirstKcXlh(s_, goods, t.warehouse) : QString());
    return true;
}

bool GoodsPicker::isStagedByOperator(const QString& goods) const
{
    return !s_.db()
                .value(QStringLiteral("select g_sn from %1 where g_sn=? and a_name=?").arg(k_.stagingTable),
                    { goods, op() })
                .isEmpty();
}

// Asks or warns at most once per batch about goods with stock below 1, whatever quantity is
// wanted. An empty refusal text turns the check off. The stock is read before a remembered "1" is
// applied, so with stocks of 0, 3 and 0 a refusal at the first item still lets the second through
// and drops the third silently.
bool GoodsPicker::stockLets(Prompt& prompt, const QString& goods, const PickerTarget& t)
{
    if (k_.picker.shortStockRefusal.isEmpty() || stockAnswer_ == QLatin1String("2"))
        return true;
    if (getKcsl(s_, t.warehouse, goods).toDouble() >= 1)
        return true;
    if (stockAnswer_ == QLatin1String("1"))
        return false;
    // Without this setting the operator has no choice: one warning, and short goods are refused
    // for the rest of the batch.
    if (!s_.settings.cs_kc()) {
        prompt.warn(k_.picker.shortStockRefusal);
        stockAnswer_ = QStringLiteral("1");
        return false;
    }
    stockAnswer_ = prompt.ask(k_.picker.shortStockQuestion) ? QStringLiteral("2") : QStringLiteral("1");
    return stockAnswer_ == QLatin1String("2");
}

// The result says what happens next: editGoods names an item the caller has to put through the
// editor, with nothing written yet, while staged counts the rows accepted here. Both stay empty
// when the selection is refused.
GoodsPicker::AddResult GoodsPicker::addSelection(
    Prompt& prompt, const QStringList& goods, double defaultQty, const PickerTarget& t)
{
    AddResult r;
    dupAnswer_.clear();
    stockAnswer_.clear();
    if (goods.isEmpty())
        return r;
    // These kinds take only the first item of the selection, however many were marked.
    if (k_.picker.oneThroughEditor || k_.picker.oneAtATime) {
        if (!k_.oncePerGoods.isEmpty() && isStagedByOperator(goods.first())) {
            prompt.warn(k_.oncePerGoods);
            return r;
        }
        r.editGoods = goods.first();
        return r;
    }
    if (k_.picker.stageCheck) {
        // A limit of 0 means no limit for these kinds; kMaxBatch is not applied to them.
        if (k_.picker.stagedBatchLimit > 0 && goods.size() > k_.picker.stagedBatchLimit) {
            prompt.warn(picker_texts::tooMany);
            return r;
        }
        if (goods.size() == 1) {
            r.editGoods = goods.first();
            return r;
        }
        Transaction tx(s_.db());
        for (const QString& g : goods)
            if (stageOne(prompt, g, 1, t))
                ++r.staged;
        tx.commit();
        return r;
    }
    if (goods.size() > kMaxBatch) {
        prompt.warn(picker_texts::tooMany);
        return r;
    }
    if (goods.size() == 1) {
        // A kind that allows goods once refuses what the operator has already staged instead of
        // asking. Goods already in the document are not looked up here; confirm leaves their
        // staged rows out.
        if (!k_.oncePerGoods.isEmpty()) {
            if (isStagedByOperator(goods.first())) {
                prompt.warn(k_.oncePerGoods);
                return r;
            }
        } else if (!k_.picker.noDuplicateQuestion && isDuplicate(goods.first(), t, true)
            && !prompt.ask(picker_texts::askDuplicate))
            return r;
        r.editGoods = goods.first();
        return r;
    }
    // Checked only now because a single item goes to the editor and does not use the default
    // quantity, while a batch gives it to all its rows.
    if (defaultQty <= 0) {
        prompt.warn(picker_texts::needQty);
        return r;
    }
    Transaction tx(s_.db());
    for (const QString& g : goods)
        if (stageOne(prompt, g, defaultQty, t))
            ++r.staged;
    tx.commit();
    return r;
}

// Stages one item without the editor. Kinds with a stageCheck fix the quantity at 1 themselves, so
// a missing default quantity does not stop them.
int GoodsPicker::addAtOnce(Prompt& prompt, const QString& goods, double defaultQty, const PickerTarget& t)
{
    dupAnswer_.clear();
    stockAnswer_.clear();
    if (defaultQty <= 0 && !k_.picker.stageCheck) {
        prompt.warn(picker_texts::needQty);
        return 0;
    }
    if (goods.isEmpty())
        return 0;
    Transaction tx(s_.db());
    const bool staged = stageOne(prompt, goods, defaultQty, t);
    tx.commit();
    return staged ? 1 : 0;
}

// The permission check and the edit share one copy of the typed value. If the edit is not stored,
// the method leaves before the commit.
bool GoodsPicker::editStaged(qint64 id, const QString& field, const QString& value, Prompt* prompt)
{
    QString typed = value;
    if (!k_.picker.stagedEditable || !lineCellAllowed(s_, k_, field, typed, prompt))
        return false;
    Db& db = s_.db();
    Transaction tx(db);
    if (editLineCell(s_, k_.stagingTable, stagingColumns(k_), nullptr, id, field, typed, k_.linesCarrySerials,
            k_.lineTotalCost.isEmpty() ? QString() : QStringLiteral("ts_cbj"), prompt)
        != CellEdit::Stored)
        return false;
    // This must follow the cell edit, because the statement reads the quantity back from the row.
    // With ts_cbj 2.35 and a new quantity of 3, ts_zcb becomes 7.05 at two decimals.
    if (!k_.lineTotalCost.isEmpty() && field == QLatin1String("sl")) {
        // A staged row's total cost follows its quantity alone, as a line's does.
        db.exec(QStringLiteral("update %1 set ts_zcb=roundto(ts_cbj*ts_sl,%2) where id=? and a_name=?")
                    .arg(k_.stagingTable)
                    .arg(s_.settings.totalDecimals()),
            { id, op() });
    }
    tx.commit();
    return true;
}

// The operator's name in the condition keeps an id from another operator's staging from being
// deleted. The result is true once the question is answered with yes.
bool GoodsPicker::deleteStaged(Prompt& prompt, qint64 id)
{
    if (!prompt.ask(DocumentService::kAskDeleteLine))
        return false;
    Transaction tx(s_.db());
    s_.db().exec(QStringLiteral("delete from %1 where id=? and a_name=?").arg(k_.stagingTable), { id, op() });
    tx.commit();
    return true;
}

bool GoodsPicker::deleteAllStaged(Prompt& prompt)
{
    if (!prompt.ask(picker_texts::askDeleteAll))
        return false;
    clearStaging();
    return true;
}

// Turns the operator's staged rows into document lines and returns the number they were stored
// under, or an empty string when a pending document is no longer pending. The check, the copy, the
// totals and the clearing share one transaction.
QString GoodsPicker::confirm(const PickerTarget& t, Prompt* prompt)
{
    Db& db = s_.db();
    Transaction tx(db);
    // Lines copied into a document another PC approved meanwhile would never
    // be posted, and its un-approval would take back only what was: the
    // document's lines would disagree with its postings. A pending target is
    // still pending here, or nothing is written.
    if (t.pending
        && !DocumentService::stillShown(s_, k_, DocRef(t.djh, t.docId), DocumentService::Shown::Pending, prompt))
        return {};
    if (!k_.stagedCopyKeepsAll)
        db.exec(QStringLiteral("delete from %1 where a_name=? and (g_sn is null or g_sn='')").arg(k_.stagingTable),
            { op() });
    DocumentService service(s_, k_);
    // The number used may differ from the one passed in, so the statements below and the caller
    // must go on with this one.
    const QString n = t.pending ? t.djh : service.takeOwnNumber(t.djh, t.date);
    const DocLineColumns& to = k_.line;
    const DocLineColumns from = stagingColumns(k_);
    QStringList names { QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("a_name") };
    QStringList values { QStringLiteral("?"), QStringLiteral("g_sn"), QStringLiteral("a_name") };
    // Lines without serial numbers leave both serial lists unwritten.
    if (k_.linesCarrySerials) {
        names << QStringLiteral("g_xlh");
        values << QStringLiteral("g_xlh");
        if (!k_.serials2Col.isEmpty() && !k_.stagedCopyOnly) {
            names << k_.serials2Col;
            values << QStringLiteral("g_xlh2");
        }
    }
    // The kind's own copies come before the shared pairs, so that a column named here is found and
    // skipped there; otherwise the insert would name it twice.
    for (const auto& pr : k_.stagedCopy) {
        names << pr.first;
        values << pr.second;
    }
    const QList<QPair<QString, QString>> pairs { { to.price, from.price }, { to.taxPrice, from.taxPrice },
        { to.tax, from.tax }, { to.discount, from.discount }, { to.qty, from.qty }, { to.baseQty, from.baseQty },
        { to.amount, from.amount }, { to.taxAmount, from.taxAmount }, { to.total, from.total }, { to.note, from.note },
        { to.unit, from.unit }, { to.barcode, from.barcode } };
    for (const auto& pr : pairs) {
        if (pr.first.isEmpty() || pr.second.isEmpty() || names.contains(pr.first))
            continue; // a column the line or staging table lacks, or one the kind copies itself
        names << pr.first;
        values << pr.second;
    }
    // Parameters must follow the question marks from left to right: the number for gl_djh, then
    // whatever the line extras add, then the operator, and last the number again when goods may
    // appear only once.
    Params params { n };
    if (!to.moveQty.isEmpty()) {
        // A picked line starts with its whole quantity moving, or with none
        // where the kind says so (a receipt received later).
        names << to.moveQty;
        // Five staged pieces start with 5 moving, or with 0 where the kind says so.
        values << (k_.picker.copiesNoMoveQty && k_.picker.copiesNoMoveQty(s_) ? QStringLiteral("0")
                                                                              : QStringLiteral("ts_sl"));
    }
    if (!k_.stagedCopyOnly)
        appendLineExtras(s_, k_, names, values, params);
    params.push_back(op());
    QString only;
    if (!k_.oncePerGoods.isEmpty()) {
        // The goods the document has already keep their line; their staged rows go.
        only = QStringLiteral(" and g_sn not in (select g_sn from %1 where gl_djh=?)").arg(k_.lineTable);
        params.push_back(n);
    }
    // Ordering by id puts the lines in the order they were staged, even where the list shows the
    // newest first.
    db.exec(QStringLiteral("insert into %1 (%2) select %3 from %4 where a_name=?%5 order by id")
                .arg(k_.lineTable, names.join(','), values.join(','), k_.stagingTable, only),
        params);
    // The totals are worked out only after the insert, so that they include the new lines.
    if (t.pending)
        service.pendingTotals(n);
    // Cleared before the same commit, so a stored copy cannot leave its rows staged to be copied a
    // second time.
    clearTempSpxf(s_);
    tx.commit();
    return n;
}

} // namespace kav
