// The draft lines of a document: adding, scanning, kits and cell edits.
#include "posting/documents/doc_service.h"
#include "posting/documents/doc_service_detail.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/db/stored_number.h"
#include "core/like_pattern.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "posting/approval/approval_frame.h"
#include "posting/documents/lines_gone.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"

namespace kav {

namespace {

// The scanned or typed code without the blanks around it. A scanner or a
// paste can bring control characters with it (a NUL, an end of line, a
// group separator): around the code they count as blanks, so a text of
// nothing else is empty and nothing happens.
QString scannedCode(const QString& typed)
{
    const auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype from = 0, to = typed.size();
    while (from < to && blank(typed[from]))
        ++from;
    while (to > from && blank(typed[to - 1]))
        --to;
    return typed.mid(from, to - from);
}

} // namespace

using docservice::freshNumber;
using docservice::goodsName;

namespace {

const QString kDuplicateScan = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

// A typed grid value: empty stays empty (nullopt in `ok`), anything else must be a number.
bool readNumber(const QString& text, double& v, bool& empty)
{
    const QString t = text.trimmed();
    empty = t.isEmpty();
    if (empty) {
        v = 0;
        return true;
    }
    bool ok = false;
    v = t.toDouble(&ok);
    return ok;
}

// The kind's fixed marks of a new line (its own columns of a fresh row whose
// place is not known).
QList<QPair<QString, QVariant>> fixedLineMarks(
    Session& session, const DocKind& kind, const QString& goods, bool kit = false)
{
    QList<QPair<QString, QVariant>> marks;
    if (!kind.lines.ownColumns)
        return marks;
    LinePlace place;
    place.goods = goods;
    place.fresh = true;
    place.placed = false;
    place.kit = kit;
    kind.lines.ownColumns(session, place, marks);
    return marks;
}

// A line column in an amount expression: the table's column, or what its
// absence stands for.
QString orValue(const QString& column, const QString& absent)
{
    return column.isEmpty() ? absent : column;
}
QString discountOf(const DocLineColumns& c)
{
    return orValue(c.discount, QStringLiteral("1"));
}
QString taxOf(const DocLineColumns& c)
{
    return orValue(c.tax, QStringLiteral("0"));
}
QString taxPriceOf(const DocLineColumns& c)
{
    return orValue(c.taxPrice, c.price);
}

// Drops the columns a line table lacks (empty names).
void dropAbsent(QList<QPair<QString, QVariant>>& cols)
{
    cols.removeIf([](const QPair<QString, QVariant>& c) { return c.first.isEmpty(); });
}

void mergeColumns(QList<QPair<QString, QVariant>>& cols, const QList<QPair<QString, QVariant>>& more)
{
    for (const auto& e : more) {
        bool replaced = false;
        for (auto& c : cols)
            if (c.first == e.first) {
                c.second = e.second;
                replaced = true;
            }
        if (!replaced)
            cols.append(e);
    }
}

} // namespace

void appendLineExtras(
    Session& session, const DocKind& kind, QStringList& names, QStringList& values, Params& params, bool kit)
{
    const QList<QPair<QString, QVariant>> extras = fixedLineMarks(session, kind, QString(), kit);
    for (const auto& e : extras) {
        if (names.contains(e.first))
            continue; // the statement sets it already
        names << e.first;
        values << QStringLiteral("?");
        params.push_back(e.second);
    }
}

bool belowLowestDiscount(const Session& session, double d)
{
    const double lowest = session.settings.cs_zdzk();
    return lowest > 0 && d < lowest - 0.0000001;
}

QString lowestDiscountText(const Session& session, bool restored)
{
    QString t = QStringLiteral("商品的最低折扣为：“%1”，\r\n\r\n打折率不能低于最低折扣！")
                    .arg(session.settings.text(QStringLiteral("cs_zdzk")));
    if (restored)
        t += QStringLiteral("\r\n\r\n已恢复到无折扣状态！");
    return t;
}

bool lineCellAllowed(Session& session, const DocKind& kind, const QString& field, QString& value, Prompt* prompt)
{
    if ((field == QLatin1String("dj") || field == QLatin1String("taxdj")) && kind.lines.pricesFixed
        && kind.lines.pricesFixed(session))
        return false;
    if (field == QLatin1String("dzl") && kind.lowestDiscount) {
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (ok && d > 0 && belowLowestDiscount(session, d)) {
            if (prompt)
                prompt->warn(lowestDiscountText(session, true));
            value = QStringLiteral("1");
        }
    }
    return true;
}

// ------------------------------------------------------------- draft lines

SqlQuery DocumentService::draftLinesQuery(const QString& djh) const
{
    const DocLineColumns& c = k_.line;
    // Line tables without a unit of their own show the goods' base unit.
    return { QStringLiteral("select b.*,%5 as g_name,a.g_jm,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,a.hj_name,"
                            "b.%2*%3 as dj%4 from qmv_goods a,%1 b where a.g_sn=b.g_sn and b.gl_djh=? and b.a_name=? "
                            "order by b.id")
                 .arg(k_.lineTable, c.price,
                     c.discount.isEmpty() ? QStringLiteral("1") : QStringLiteral("b.") + c.discount,
                     c.unit.isEmpty() ? QStringLiteral(",a.dw_name") : QString(), goodsName(k_, "a", "b")),
        { djh, op() } };
}

int DocumentService::draftLineCount(const QString& djh) const
{
    return s_.db()
        .value(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name=?").arg(k_.lineTable), { djh, op() })
        .toInt();
}

QString DocumentService::draftStamp(const QString& djh) const
{
    // The line ids are part of it: a restore brings back lines with the ids
    // they had in the backup, which lines written since never have, so a
    // saved document's lines brought back under the draft's number are told
    // from the draft's even when they hold the same goods and amounts.
    const Rows r = s_.db().rows(
        QStringLiteral("select * from %1 where gl_djh=? and a_name=? order by id").arg(k_.lineTable), { djh, op() });
    const int number = r.columnIndex(QStringLiteral("gl_djh"));
    // Never empty, so that no lines is a stamp too.
    QString stamp = QString::number(r.size()) + QChar(0x1e);
    for (int i = 0; i < r.size(); ++i) {
        for (int c = 0; c < r.columnCount(); ++c) {
            if (c != number)
                stamp += r.text(i, c) + QChar(0x1f);
        }
        stamp += QChar(0x1e);
    }
    return stamp;
}

double DocumentService::linesTotal(const QString& djh, bool withPseudo) const
{
    QString sql = QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(k_.line.total, k_.lineTable);
    if (!withPseudo)
        sql += QStringLiteral(" and g_sn<>'") + kYhspSn + QLatin1Char('\'');
    return s_.db().value(sql, { djh }).toDouble();
}

void DocumentService::discardDraft(const QString& djh)
{
    Transaction tx(s_.db());
    // Saved meanwhile on another PC by the same login: the lines are that
    // document's, not a draft to discard.
    if (draftSaved(djh))
        return;
    s_.db().exec(QStringLiteral("delete from %1 where gl_djh=? and a_name=?").arg(k_.lineTable), { djh, op() });
    tx.commit();
}

bool DocumentService::draftSaved(const QString& djh) const
{
    return savedByOperator(djh);
}

bool DocumentService::draftLineStillShown(const QString& djh, qint64 lineId, Prompt* prompt) const
{
    // The same login on two PCs shares its drafts: saved on the other PC,
    // the lines are a document's (approved, perhaps), whose lines only the
    // pending list may change, the approval posting what they hold then.
    if (draftSaved(djh)) {
        if (prompt)
            prompt->info(kDraftSaved);
        return false;
    }
    const bool there
        = !s_.db()
               .value(QStringLiteral("select id from %1 where id=? and gl_djh=? and a_name=?").arg(k_.lineTable),
                   { lineId, djh, op() })
               .isEmpty();
    if (!there && prompt)
        prompt->info(kLineGone);
    return there;
}

DocumentService::LineDeleted DocumentService::deleteDraftLine(Prompt& prompt, const QString& djh, qint64 lineId)
{
    if (!prompt.ask(k_.askDeleteDraftLine))
        return LineDeleted::No;
    Transaction tx(s_.db());
    if (!draftLineStillShown(djh, lineId, &prompt))
        return LineDeleted::Refused;
    if (k_.deleteTakesGoods) {
        // Every line of the operator for the same goods under the same number
        // goes with it. Only the operator's: taking the goods' lines of every
        // operator under the number would delete another operator's unsaved
        // draft lines that happen to share the provisional number (lost work).
        const Rows r = s_.db().rows(
            QStringLiteral("select gl_djh,g_sn from %1 where id=? and a_name=?").arg(k_.lineTable), { lineId, op() });
        if (!r.empty())
            s_.db().exec(QStringLiteral("delete from %1 where gl_djh=? and g_sn=? and a_name=?").arg(k_.lineTable),
                { r.text(0, "gl_djh"), r.text(0, "g_sn"), op() });
    }
    s_.db().exec(QStringLiteral("delete from %1 where id=? and a_name=?").arg(k_.lineTable), { lineId, op() });
    tx.commit();
    return LineDeleted::Line;
}

QList<QPair<QString, QVariant>> DocumentService::lineColumns(
    const QString& djh, const DocLineValues& v, bool marks) const
{
    const DocLineColumns& c = k_.line;
    QList<QPair<QString, QVariant>> cols = {
        { QStringLiteral("gl_djh"), djh },
        { QStringLiteral("g_sn"), v.goods },
        { QStringLiteral("a_name"), op() },
        { c.unit, v.unit },
        { c.barcode, v.barcode },
        { c.price, v.price },
        { c.taxPrice, v.taxPrice },
        { c.tax, v.tax },
        { c.discount, v.discount },
        { c.qty, v.qty },
        { c.baseQty, v.baseQty },
        { c.amount, v.amount },
        { c.taxAmount, v.taxAmount },
        { c.total, v.total },
        { c.note, v.note },
        { QStringLiteral("g_xlh"), v.serials },
    };
    if (!k_.serials2Col.isEmpty())
        cols.append({ k_.serials2Col, v.serials2 });
    if (!c.moveQty.isEmpty())
        cols.append({ c.moveQty, k_.lines.moveQty ? k_.lines.moveQty(s_, v.qty) : v.qty });
    if (marks)
        mergeColumns(cols, fixedLineMarks(s_, k_, v.goods));
    dropAbsent(cols);
    return cols;
}

namespace {

qint64 insertRow(Db& db, const QString& table, const QList<QPair<QString, QVariant>>& cols)
{
    QStringList names, marks;
    Params params;
    for (const auto& c : cols) {
        names << c.first;
        marks << QStringLiteral("?");
        params.push_back(c.second);
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), params);
    return db.insertId();
}

} // namespace

QString DocumentService::insertLine(const QString& djh, const QString& date, const DocLineValues& v,
    const QList<QPair<QString, QVariant>>& extra, bool ownMarks)
{
    Transaction tx(s_.db());
    const QString n = takeOwnNumber(djh, date);
    auto cols = lineColumns(n, v, !ownMarks);
    mergeColumns(cols, extra);
    dropAbsent(cols);
    insertRow(s_.db(), k_.lineTable, cols);
    tx.commit();
    return n;
}

void updateLineAmounts(Session& session, const QString& table, const DocLineColumns& c, qint64 id, bool withAmount)
{
    const int t = session.settings.totalDecimals();
    QStringList set;
    set << QStringLiteral("%1=roundto(%2*%3*%4,%5)").arg(c.total, taxPriceOf(c), c.qty, discountOf(c)).arg(t);
    if (!c.taxAmount.isEmpty())
        set << QStringLiteral("%1=roundto((%2-%3)*%4*%5,%6)")
                   .arg(c.taxAmount, taxPriceOf(c), c.price, c.qty, discountOf(c))
                   .arg(t);
    if (withAmount && !c.amount.isEmpty())
        set << QStringLiteral("%1=roundto(%2*%3*%4,%5)").arg(c.amount, c.price, c.qty, discountOf(c)).arg(t);
    session.db().exec(QStringLiteral("update %1 set %2 where id=?").arg(table, set.join(',')), { id });
}

void DocumentService::writeLine(
    const QString& djh, const DocLineValues& v, const QList<QPair<QString, QVariant>>& extras)
{
    auto cols = lineColumns(djh, v);
    mergeColumns(cols, extras);
    dropAbsent(cols);
    insertRow(s_.db(), k_.lineTable, cols);
}

namespace {

// The figures of a line-shaped row a cell edit starts from.
struct RowFigures {
    double price = 0, taxPrice = 0, tax = 0, discount = 1, qty = 0, unitCost = 0;
};

RowFigures rowFigures(Db& db, const QString& table, const DocLineColumns& c, const QString& unitCost, qint64 id)
{
    const Rows r = db.rows(QStringLiteral("select %2 as p,%3 as tp,%4 as tx,%5 as d,%6 as q,%7 as uc from %1 where id=?")
                               .arg(table, c.price, taxPriceOf(c), taxOf(c), discountOf(c), c.qty,
                                   orValue(unitCost, QStringLiteral("0"))),
        { id });
    RowFigures f;
    if (r.empty())
        return f;
    f.price = r.number(0, "p");
    f.taxPrice = r.number(0, "tp");
    f.tax = r.number(0, "tx");
    f.discount = r.number(0, "d");
    f.qty = r.number(0, "q");
    f.unitCost = r.number(0, "uc");
    return f;
}

// Whether every figure the edit stores in the row (the typed one, those
// derived from it and the amounts it makes with the row's other figures)
// fits its column.
bool rowFits(const RowFigures& f, std::initializer_list<double> more = {})
{
    const double amount = f.price * f.qty * f.discount;
    const double total = f.taxPrice * f.qty * f.discount;
    for (double x : { f.price, f.taxPrice, f.tax, f.discount, f.qty, amount, total, total - amount,
             f.unitCost * f.qty })
        if (!fitsColumn(x))
            return false;
    for (double x : more)
        if (!fitsColumn(x))
            return false;
    return true;
}

} // namespace

CellEdit editLineCell(Session& session, const QString& table, const DocLineColumns& c,
    const std::function<double(Session&, double)>& moveQty, qint64 id, const QString& field, const QString& value,
    bool serialMinimum, const QString& unitCost, Prompt* prompt)
{
    double v = 0;
    bool empty = false;
    if (!readNumber(value, v, empty))
        return CellEdit::NotStored;
    const int p = session.settings.amountDecimals;
    Db& db = session.db();
    // A cell takes 20 digits, but what it makes with the row's other figures
    // (a price of 20 digits times a quantity of 20) went into the amounts
    // whatever it came to: stored beyond what the columns hold without a
    // word, and the save refused the document only later (a server refuses
    // the write itself, in its own words). Such an edit is refused here, at
    // the cell, in the operator's words, and nothing is stored.
    Transaction tx(db);
    RowFigures f = rowFigures(db, table, c, unitCost, id);
    const auto refused = [&](std::initializer_list<double> more = {}) {
        if (rowFits(f, more))
            return false;
        if (prompt)
            prompt->warn(kNumberOutOfRange);
        return true;
    };
    if (field == QLatin1String("dj")) {
        if (empty || v < 0)
            v = 0;
        f.price = v;
        f.taxPrice = c.taxPrice.isEmpty() ? v : v * (1 + f.tax / 100);
        if (refused())
            return CellEdit::Refused;
        if (c.taxPrice.isEmpty())
            db.exec(QStringLiteral("update %1 set %2=? where id=?").arg(table, c.price), { v, id });
        else
            db.exec(QStringLiteral("update %1 set %2=?,%3=roundto(?*(1+%4/100.00),%5) where id=?")
                        .arg(table, c.price, c.taxPrice, taxOf(c))
                        .arg(p),
                { v, v, id });
        updateLineAmounts(session, table, c, id);
    } else if (field == QLatin1String("sl")) {
        // The cell shows the quantity at the quantity decimals: it stores it
        // so, not a figure with more decimals the operator never saw.
        v = roundTo(v, session.settings.qtyDecimals);
        if (empty || v <= 0)
            v = 1;
        const Rows r = db.rows(QStringLiteral("select g_sn,%2 as dw_name,g_xlh,%3 as factor from %1 where id=?")
                                   .arg(table, orValue(c.unit, QStringLiteral("''")),
                                       orValue(c.factor, QStringLiteral("0"))),
            { id });
        if (r.empty())
            return CellEdit::NotStored;
        const int serials = getListCount(r.text(0, "g_xlh"));
        if (serialMinimum && v < serials)
            v = serials;
        // A kind that stores the line's factor keeps to it: a unit stored
        // without one (0) is written as 1 there, and the unit's own 0 would
        // give the line base quantity 0 beside its factor 1, so the approval
        // would move no goods for it.
        const double stored = r.number(0, "factor");
        const double factor = (session.settings.cs_fzdw() && !c.unit.isEmpty())
            ? (stored > 0 ? stored : getDwZhxs(session, r.text(0, "g_sn"), r.text(0, "dw_name")))
            : 1.0;
        QString sql = QStringLiteral("update %1 set %2=?").arg(table, c.qty);
        Params params { v };
        if (!c.baseQty.isEmpty()) {
            sql += QStringLiteral(",%1=?").arg(c.baseQty);
            params.push_back(v * factor);
        }
        const double moved = moveQty ? moveQty(session, v) : v;
        f.qty = v;
        if (refused({ v * factor, moved }))
            return CellEdit::Refused;
        if (!c.moveQty.isEmpty()) {
            sql += QStringLiteral(",%1=?").arg(c.moveQty);
            params.push_back(moved);
        }
        params.push_back(id);
        db.exec(sql + QStringLiteral(" where id=?"), params);
        updateLineAmounts(session, table, c, id);
    } else if (field == QLatin1String("taxdj")) {
        if (empty || v < 0)
            v = 0;
        f.taxPrice = v;
        f.price = v / (1 + f.tax / 100);
        if (refused())
            return CellEdit::Refused;
        db.exec(QStringLiteral("update %1 set %2=?,%3=roundto(?/(1+%4/100.00),%5) where id=?")
                    .arg(table, c.taxPrice, c.price, c.tax)
                    .arg(p),
            { v, v, id });
        updateLineAmounts(session, table, c, id);
    } else if (field == QLatin1String("tax")) {
        if (empty || v < 0)
            v = 0;
        f.tax = v;
        f.taxPrice = f.price * (1 + v / 100);
        if (refused())
            return CellEdit::Refused;
        db.exec(QStringLiteral("update %1 set %2=?,%3=roundto(%4*(1+?/100.00),%5) where id=?")
                    .arg(table, c.tax, c.taxPrice, c.price)
                    .arg(p),
            { v, v, id });
        updateLineAmounts(session, table, c, id, false);
    } else if (field == QLatin1String("dzl")) {
        if (empty || v <= 0)
            v = 1;
        f.discount = v;
        if (refused())
            return CellEdit::Refused;
        db.exec(QStringLiteral("update %1 set %2=? where id=?").arg(table, c.discount), { v, id });
        updateLineAmounts(session, table, c, id);
    } else {
        return CellEdit::NotStored;
    }
    tx.commit();
    return CellEdit::Stored;
}

bool DocumentService::setChange(qint64 lineId, const QString& field, const QString& value, Prompt* prompt)
{
    return changeCell(lineId, field, value, prompt) == CellEdit::Stored;
}

CellEdit DocumentService::changeCell(qint64 lineId, const QString& field, const QString& value, Prompt* prompt)
{
    QString typed = value;
    if (!lineCellAllowed(s_, k_, field, typed, prompt))
        return CellEdit::NotStored;
    Transaction tx(s_.db());
    const CellEdit r = editLineCell(s_, k_.lineTable, k_.line,
        k_.lines.gridMoveQty ? k_.lines.gridMoveQty : k_.lines.moveQty, lineId, field, typed, k_.linesCarrySerials,
        k_.lineTotalCost.isEmpty() ? QString() : k_.lineCost, prompt);
    if (r != CellEdit::Stored)
        return r;
    if (!k_.lineTotalCost.isEmpty() && field == QLatin1String("sl")) {
        // The line's cost follows its quantity alone: a price, tax or
        // discount typed into the grid leaves it as it was.
        s_.db().exec(QStringLiteral("update %1 set %2=roundto(%3*%4,%5) where id=?")
                         .arg(k_.lineTable, k_.lineTotalCost, k_.lineCost, k_.line.qty)
                         .arg(s_.settings.totalDecimals()),
            { lineId });
    }
    tx.commit();
    return CellEdit::Stored;
}

DocumentService::LineEdit DocumentService::setDraftChange(
    const QString& djh, qint64 lineId, const QString& field, const QString& value, Prompt* prompt)
{
    Transaction tx(s_.db());
    if (!draftLineStillShown(djh, lineId, prompt))
        return LineEdit::Refused;
    const CellEdit r = changeCell(lineId, field, value, prompt);
    if (r == CellEdit::Refused)
        return LineEdit::Told;
    if (r != CellEdit::Stored)
        return LineEdit::Invalid;
    tx.commit();
    return LineEdit::Changed;
}

DocumentService::ScanResult DocumentService::scanBarcode(Prompt& prompt, const QString& djh, const QString& date,
    const QString& barcode, const QString& warehouse, const ScanOptions& options, const QString& party)
{
    ScanResult res;
    res.djh = djh;
    QString code = scannedCode(barcode);
    if (!k_.barcodeStop.isEmpty() && code.contains(k_.barcodeStop))
        code = scannedCode(code.section(k_.barcodeStop, 0, 0));
    if (code.isEmpty() || !k_.lines.barcode)
        return res;
    // No stored barcode holds a NUL (no text with one is stored): such a
    // code is not looked up, where a server would take only what stands
    // before the NUL and find that goods item instead.
    if (code.contains(QChar(u'\0'))) {
        prompt.warn(k_.barcodeNotFound);
        return res;
    }
    const std::optional<BarcodeHit> hit = k_.lines.barcode(s_, DocContext { djh, date, party, warehouse }, code);
    if (!hit) {
        prompt.warn(k_.barcodeNotFound);
        return res;
    }
    // Goods already on the document are refused before their stock is looked at.
    Db& db = s_.db();
    // (A draft saved meanwhile on another PC has no lines of this draft: the
    // scan begins a fresh one.)
    if (options.noDuplicates && !draftSaved(djh)
        && !db.value(QStringLiteral("select id from %1 where g_sn=? and gl_djh=? limit 1").arg(k_.lineTable),
                  { hit->goods, djh })
                .isEmpty()) {
        prompt.warn(kDuplicateScan);
        res.clearBox = true;
        return res;
    }
    if (!hit->refusal.isEmpty()) {
        prompt.warn(hit->refusal);
        return res;
    }
    if (!hit->question.isEmpty() && !prompt.ask(hit->question))
        return res;
    LinePlace place;
    place.goods = hit->goods;
    place.unit = hit->unit;
    place.warehouse = warehouse;
    place.party = party;
    place.date = date;
    place.qty = 1;
    place.factor = hit->factor;
    place.fresh = true;
    place.scanned = true;
    const double listed
        = (k_.lines.scanTakesPrice && k_.lines.price) ? k_.lines.price(s_, party, hit->goods, hit->unit) : hit->price;
    const double price = k_.lines.scanPriceAsFound ? listed : roundTo(listed, s_.settings.amountDecimals);
    place.price = price;
    const bool roundTotals = s_.settings.cs_zjews();
    const int t = s_.settings.totalDecimals();
    const DocLineColumns& c = k_.line;

    Transaction tx(db);
    res.djh = takeOwnNumber(djh, date);
    const QString same = (k_.scanAccumulates && s_.settings.cs_possk())
        ? db.value(
            QStringLiteral("select id from %1 where gl_djh=? and a_name=? and g_sn=? and %2=? order by id limit 1")
                .arg(k_.lineTable, orValue(c.barcode, QStringLiteral("''"))),
            { res.djh, op(), hit->goods, code })
        : QString();
    if (!same.isEmpty()) {
        // One statement, every right-hand side read before the update. Sums
        // left unrounded are still stored as the quantity's exact multiple,
        // not the floating-point product (5.849999999999998 for 5.85).
        auto r = [&](const QString& e) {
            return roundTotals ? QStringLiteral("roundto(%1,%2)").arg(e).arg(t) : QStringLiteral("numeric8(%1)").arg(e);
        };
        const QString n1 = QStringLiteral("(%1+1)").arg(c.qty);
        const QString value = k_.lines.valuePrice ? k_.lines.valuePrice(s_) : c.price;
        QStringList sets { QStringLiteral("%1=%1+1").arg(c.qty) };
        Params params;
        if (!c.baseQty.isEmpty()) {
            sets << QStringLiteral("%1=%1+?").arg(c.baseQty);
            params.push_back(hit->factor);
        }
        if (!c.amount.isEmpty())
            sets << QStringLiteral("%1=%2").arg(c.amount, r(QStringLiteral("%1*%2*%3").arg(value, discountOf(c), n1)));
        sets << QStringLiteral("%1=%2").arg(
            c.total, r(QStringLiteral("%1*%2*(1+%3/100.00)*%4").arg(value, discountOf(c), taxOf(c), n1)));
        if (!c.taxAmount.isEmpty())
            sets << QStringLiteral("%1=%2").arg(
                c.taxAmount, r(QStringLiteral("(%1-%2)*%3*%4").arg(taxPriceOf(c), c.price, discountOf(c), n1)));
        QString set = sets.join(',');
        if (!k_.lineTotalCost.isEmpty())
            set += QStringLiteral(",%1=%2").arg(k_.lineTotalCost, r(QStringLiteral("%1*%2").arg(k_.lineCost, n1)));
        if (!c.moveQty.isEmpty()) {
            set += QStringLiteral(",%1=%1+?").arg(c.moveQty);
            params.push_back(k_.lines.moveQty ? k_.lines.moveQty(s_, 1) : 1.0);
        }
        params.push_back(same.toLongLong());
        db.exec(QStringLiteral("update %1 set %2 where id=?").arg(k_.lineTable, set), params);
        res.lineId = same.toLongLong();
    } else {
        DocLineValues v;
        v.goods = hit->goods;
        v.unit = hit->unit;
        v.barcode = code;
        v.price = v.taxPrice = price;
        v.qty = 1;
        v.baseQty = hit->factor;
        const bool roundNew = roundTotals && !k_.scanNewLineUnrounded;
        v.amount = v.total = roundNew ? roundTo(price, t) : price;
        if (k_.lines.scanAmountUnrounded)
            v.amount = roundTotals ? roundTo(listed, t) : listed;
        if (k_.stageWithTax) {
            const double rate = s_.settings.cs_tax() / 100.0;
            v.tax = s_.settings.cs_tax();
            v.taxPrice = roundTo((1 + rate) * price, s_.settings.amountDecimals);
            v.total = (1 + rate) * price;
            v.taxAmount = price * rate;
            if (roundNew) {
                v.total = roundTo(v.total, t);
                v.taxAmount = roundTo(v.taxAmount, t);
            }
        }
        auto cols = lineColumns(res.djh, v);
        if (k_.lines.ownColumns) {
            QList<QPair<QString, QVariant>> own;
            k_.lines.ownColumns(s_, place, own);
            mergeColumns(cols, own);
        }
        mergeColumns(cols, hit->columns);
        dropAbsent(cols);
        res.lineId = insertRow(db, k_.lineTable, cols);
    }
    tx.commit();
    res.added = true;
    res.clearBox = true;
    return res;
}

QString DocumentService::addKit(
    const QString& djh, const QString& date, const QString& product, double kits, const DocContext& doc)
{
    const DocLineColumns& c = k_.line;
    Db& db = s_.db();
    Transaction tx(db);
    const QString n = takeOwnNumber(djh, date);
    const QString price = QStringLiteral("ifnull(d.%1,0)").arg(k_.kitPriceColumn);
    const QString perKits = QStringLiteral("numeric8(c.pl_sl*?)");
    const QString amountPerKits = QStringLiteral("numeric8(%1*c.pl_sl*?)").arg(price);
    const QVariant none;
    // Column, value, and the value of its placeholder; a column the line
    // table lacks (empty name) is left out. A kit's materials move in full
    // whatever the "receive later" setting says.
    const struct {
        QString name, value;
        QVariant param;
    } cols[] = { { QStringLiteral("gl_djh"), QStringLiteral("?"), n },
        { QStringLiteral("g_sn"), QStringLiteral("c.pl_gsn"), none },
        { QStringLiteral("a_name"), QStringLiteral("?"), op() }, { c.price, price, none }, { c.taxPrice, price, none },
        { c.qty, perKits, kits }, { c.baseQty, perKits, kits }, { c.total, amountPerKits, kits },
        { c.amount, amountPerKits, kits }, { c.tax, QStringLiteral("0"), none },
        { c.taxAmount, QStringLiteral("0"), none }, { c.discount, QStringLiteral("1"), none },
        { c.note, QStringLiteral("''"), none }, { c.unit, QStringLiteral("d.dw_name"), none },
        { c.barcode, QStringLiteral("d.g_sptm"), none }, { c.moveQty, perKits, kits } };
    QStringList names, values;
    Params params;
    for (const auto& col : cols) {
        if (col.name.isEmpty())
            continue;
        names << col.name;
        values << col.value;
        if (col.param.isValid())
            params.push_back(col.param);
    }
    const qint64 before = db.value(QStringLiteral("select coalesce(max(id),0) from %1").arg(k_.lineTable)).toLongLong();
    appendLineExtras(s_, k_, names, values, params, true);
    params.push_back(product);
    db.exec(QStringLiteral("insert into %1 (%2) select %3 from qmv_plxx c,qmv_goods d where c.pl_gsn=d.g_sn and "
                           "c.g_sn=? order by c.id")
                .arg(k_.lineTable, names.join(','), values.join(',')),
        params);
    if (k_.kitPricedAtPlace)
        priceKitLines(n, before, DocContext { n, date, doc.party, doc.warehouse });
    // The amounts (and the lines' total costs) to the total decimals when
    // totals keep their own, else to the amount decimals.
    const int decimals = s_.settings.cs_zjews() ? s_.settings.totalDecimals() : s_.settings.amountDecimals;
    QString rounded = QStringLiteral("%1=roundto(%1,%2)").arg(c.total).arg(decimals);
    if (!k_.lineTotalCost.isEmpty())
        rounded += QStringLiteral(",%1=roundto(%1,%2)").arg(k_.lineTotalCost).arg(decimals);
    // Every line of the number, another operator's too.
    db.exec(QStringLiteral("update %1 set %2 where gl_djh=?").arg(k_.lineTable, rounded), { n });
    tx.commit();
    return n;
}

void DocumentService::priceKitLines(const QString& djh, qint64 after, const DocContext& doc)
{
    const DocLineColumns& c = k_.line;
    Db& db = s_.db();
    const Rows lines = db.rows(QStringLiteral("select id,g_sn,dw_name,%1 as q from %2 where gl_djh=? and a_name=? "
                                              "and id>? order by id")
                                   .arg(c.qty, k_.lineTable),
        { djh, op(), after });
    for (int i = 0; i < lines.size(); ++i) {
        const QString goods = lines.text(i, "g_sn");
        const double qty = lines.number(i, "q");
        LinePlace place;
        place.goods = goods;
        place.unit = lines.text(i, "dw_name");
        place.warehouse = doc.warehouse;
        place.party = doc.party;
        place.date = doc.date;
        place.qty = qty;
        place.fresh = true;
        place.kit = true;
        // The placed price (a cost at the date) as it stands; the party's price
        // to the amount decimals.
        double price = 0.0;
        if (k_.lines.placedPrice)
            price = k_.lines.placedPrice(s_, place);
        else if (k_.lines.price)
            price = roundTo(k_.lines.price(s_, doc.party, goods, place.unit), s_.settings.amountDecimals);
        QList<QPair<QString, QVariant>> cols;
        for (const QString& col : { c.price, c.taxPrice })
            if (!col.isEmpty())
                cols.append({ col, price });
        for (const QString& col : { c.amount, c.total })
            if (!col.isEmpty())
                cols.append({ col, price * qty });
        if (k_.lines.ownColumns) {
            QList<QPair<QString, QVariant>> own;
            k_.lines.ownColumns(s_, place, own);
            mergeColumns(cols, own);
        }
        QStringList set;
        Params params;
        for (const auto& col : cols) {
            set << col.first + QStringLiteral("=?");
            params.push_back(col.second);
        }
        params.push_back(lines.integer(i, "id"));
        db.exec(QStringLiteral("update %1 set %2 where id=?").arg(k_.lineTable, set.join(',')), params);
    }
}

} // namespace kav
