/*
 * Carries a document of any kind a DocKind describes from draft to approval and back, and builds
 * the queries of its lists. Draft lines sit in the kind's line table under a provisional number
 * and the operator's name; save puts a header beside them, and approval and un-approval go to the
 * kind's own routines. Leaving a Transaction without commit rolls its step back, which the early
 * returns rely on. Adding lines or saving can move the draft to another number, so callers go on
 * with the number returned. Query builders push values in the order of their placeholders.
 */
#include "posting/doc_service.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "posting/approval_frame.h"
#include "posting/lines_gone.h"
#include "posting/serial_stock.h"
#include "posting/stock_checks.h"

namespace kav {

const QString DocumentService::kAskDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");
const QString DocumentService::kAskDeletePending = QStringLiteral("您确定要删除“待审核”单据吗！");
const QString DocumentService::kAskApproveOne = QStringLiteral("您的操作将审核当前选中的单据，确认吗？");
const QString DocumentService::kAskApproveAll
    = QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
const QString DocumentService::kAskUnapproveAll
    = QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
                     "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！");
const QString DocumentService::kOnlyDocViewUnapprove = QStringLiteral("批量取消只能在单据表进行！");
const QString DocumentService::kOnlyDocViewUnapproveAll = QStringLiteral("取消审核只能在单据表进行！");
const QString DocumentService::kAskSaveOnClose = QStringLiteral("当前单据还未保存，是否保存？");

namespace {

const QString kDuplicateScan = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

// A typed grid value: empty stays empty (nullopt in `ok`), anything else must be a number.
bool readNumber(const QString& text, double& v, bool& empty)
{
    // An empty cell is a success with v = 0 and `empty` set, so that the caller can choose its own
    // default; false is returned only for text that is not a number. editLineCell turns an empty
    // quantity into 1 and an empty price into 0.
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
QList<QPair<QString, QVariant>> fixedLineMarks(Session& session, const DocKind& kind, const QString& goods)
{
    QList<QPair<QString, QVariant>> marks;
    if (!kind.lines.ownColumns)
        return marks;
    LinePlace place;
    place.goods = goods;
    // The flags tell the kind that the row is new but that warehouse, party and date are not
    // filled in, so its hook must not count on them in this call.
    place.fresh = true;
    place.placed = false;
    kind.lines.ownColumns(session, place, marks);
    return marks;
}

// A line column in an amount expression: the table's column, or what its
// absence stands for.
QString orValue(const QString& column, const QString& absent)
{
    // An absent column is replaced by a neutral term, so that one amount formula serves every
    // kind: a missing discount counts as factor 1, a missing tax rate as 0 percent, and a missing
    // taxed price as the price without tax.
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

// The goods name a list of lines shows: the goods' name (`goods` alias),
// for kinds that say so followed by the line's (`line` alias) barcode note
// and gift mark.
QString goodsName(const DocKind& k, const char* goods, const char* line)
{
    // The plain column is enough without marks. With them each part goes through coalesce, because
    // joining text with NULL gives NULL in SQL and one missing note would blank the whole name.
    if (!k.nameWithMarks)
        return QStringLiteral("%1.g_name").arg(QString::fromUtf8(goods));
    return QStringLiteral("coalesce(%1.g_name,'')||coalesce(%2.g_tmbz,'')||coalesce(%2.t_zp,'')")
        .arg(QString::fromUtf8(goods), QString::fromUtf8(line));
}

// Drops the columns a line table lacks (empty names).
void dropAbsent(QList<QPair<QString, QVariant>>& cols)
{
    // Has to run after the last mergeColumns and before the SQL is built: an entry with an empty
    // name would leave a gap in the column list and make the statement invalid.
    cols.removeIf([](const QPair<QString, QVariant>& c) { return c.first.isEmpty(); });
}

// Entries of `more` win over columns of the same name, and new names go to the end, so the last
// merge decides. If cols holds a quantity of 1 and more the same column with 2, the result names
// the column once with 2; naming it twice would break the insert.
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

// Adds the kind's fixed marks to an insert-select that is being put together. Unlike mergeColumns,
// a column that is already named keeps its value. Names, values and params grow together and
// params are bound by position, so the call belongs after the placeholders of the select list and
// before those of the where clause.
void appendLineExtras(Session& session, const DocKind& kind, QStringList& names, QStringList& values, Params& params)
{
    const QList<QPair<QString, QVariant>> extras = fixedLineMarks(session, kind, QString());
    for (const auto& e : extras) {
        if (names.contains(e.first))
            continue; // the statement sets it already
        names << e.first;
        values << QStringLiteral("?");
        params.push_back(e.second);
    }
}

// A setting of 0 or less means there is no floor. The small tolerance keeps a factor equal to the
// floor from failing through binary rounding: with a floor of 0.8, 0.79999999 still passes while
// 0.79 is below.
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

// Decides whether a typed cell may be written and may change `value` in place, so the caller has
// to store the changed text, not the typed one. Prices are refused while the kind fixes them. A
// discount under the floor is not refused but becomes 1, with a warning when there is a prompt.
// Zero, negative and unreadable discounts pass through here and are settled by editLineCell.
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

QString cleanFilterText(const QString& text)
{
    return toSafeText(text.trimmed());
}

// PartyKind::None gives a PartyTable of empty texts, and the query builders test table.isEmpty()
// to leave the party out. Departments use their name in the place of the short code as well.
PartyTable partyTable(PartyKind kind)
{
    switch (kind) {
    case PartyKind::Supplier:
        return { QStringLiteral("qmv_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
            QStringLiteral("ghs_jm"), QStringLiteral("全部供货商"), QStringLiteral("当前供货商") };
    case PartyKind::Customer:
        return { QStringLiteral("qmv_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
            QStringLiteral("kh_jm"), QStringLiteral("全部客户"), QStringLiteral("当前客户") };
    case PartyKind::Department:
        return { QStringLiteral("qmv_dept"), QStringLiteral("de_sn"), QStringLiteral("de_name"),
            QStringLiteral("de_name"), QStringLiteral("全部部门"), QStringLiteral("当前部门") };
    case PartyKind::None:
        break;
    }
    return {};
}

DocumentService::DocumentService(Session& session, const DocKind& kind)
    : s_(session)
    , k_(kind)
{ }

// Draft statements filter by number and this name together, so two operators can hold lines under
// the same number without touching each other's until one of them is moved to a fresh number.
QString DocumentService::op() const
{
    return s_.login.a_name;
}

// Limits a query to the warehouses whose ck_asn contains the operator's code; without warehouse
// binding, or for an admin role, it adds nothing. The value is pushed at the moment of the call,
// so the call must come after the values of all earlier placeholders, and the returned text must
// be appended at that same point of the statement.
QString DocumentService::warehouseScope(const QString& alias, Params& params) const
{
    if (!s_.settings.warehouseBinding() || s_.isAdminRole())
        return {};
    params.push_back(likeContaining(s_.login.a_sn));
    return QStringLiteral(" and %1.ck_sn in (select ck_sn from qmv_ckxx where ck_asn like ? escape '\\')").arg(alias);
}

// ---------------------------------------------------------------- numbers

QString DocumentService::newNumber(const QString& date) const
{
    // Asks for the header table only, so another operator's draft lines may already use the
    // result; freshNumber covers the line table as well.
    return getNewDjhByDate(s_, k_.headerTable, QStringLiteral("gl_djh"), k_.code, date);
}

namespace {

// A number free in both tables: the later of the two proposals.
QString freshNumber(Session& s, const DocKind& k, const QString& date)
{
    // Both proposals are made for the same code and date, so comparing them as text finds the
    // higher count. If the lines propose 10005 and the headers 10003, then 10003 may already
    // belong to a draft, and only 10005 is free in both.
    const QString a = getNewDjhByDate(s, k.lineTable, QStringLiteral("gl_djh"), k.code, date);
    const QString b = getNewDjhByDate(s, k.headerTable, QStringLiteral("gl_djh"), k.code, date);
    return a > b ? a : b;
}

} // namespace

// The operator's name in the condition leaves other operators' lines under the old number where
// they are. It opens no transaction of its own; the callers hold one around choosing the number
// and moving the lines.
void DocumentService::moveDraft(const QString& from, const QString& to)
{
    if (from == to)
        return;
    s_.db().exec(
        QStringLiteral("update %1 set gl_djh=? where gl_djh=? and a_name=?").arg(k_.lineTable), { to, from, op() });
}

// Run before a line is added. While no other operator has lines under the number it stays;
// otherwise this operator's lines move to a fresh one, and the new line must be stored under the
// number returned, or the draft would be split over two numbers.
QString DocumentService::takeOwnNumber(const QString& djh, const QString& date)
{
    if (!isDjhUsedByOther(s_, k_.lineTable, QStringLiteral("gl_djh"), djh))
        return djh;
    Transaction tx(s_.db());
    const QString n = freshNumber(s_, k_, date);
    moveDraft(djh, n);
    tx.commit();
    return n;
}

// The number contains the date, so a new date means a new number for the whole draft. The header
// table's proposal is tried first, and freshNumber steps in only when another operator's lines
// hold it. The returned number is the one the lines carry, also after a failure, when the rollback
// leaves them under djh.
QString DocumentService::changeDate(const QString& djh, const QString& date)
{
    try {
        Transaction tx(s_.db());
        QString n = newNumber(date);
        if (isDjhUsedByOther(s_, k_.lineTable, QStringLiteral("gl_djh"), n))
            n = freshNumber(s_, k_, date);
        moveDraft(djh, n);
        tx.commit();
        return n;
    } catch (const std::exception&) {
        // A date the numbering cannot read leaves number and lines as they were.
        return djh;
    }
}

bool DocumentService::confirmFutureDate(Prompt& prompt, const QString& date, const QString& today)
{
    // Comparing the texts is enough because yyyy-MM-dd sorts in date order; both arguments must
    // have that form. Today and earlier dates pass without a question.
    if (date <= today)
        return true;
    return prompt.ask(QStringLiteral("您选择的日期：") + date + QStringLiteral("，\r\n\r\n大于计算机的当前日期：")
        + today + QStringLiteral("，\r\n\r\n确认继续吗？"));
}

// ------------------------------------------------------------- draft lines

SqlQuery DocumentService::draftLinesQuery(const QString& djh) const
{
    // The dj column is the price after discount: a price of 20 with a factor of 0.9 shows 18. The
    // text put in directly after it carries its own leading comma, so that it can also be empty.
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

// Sums the lines of every operator under the number, unlike draftLineCount, which counts this
// operator's only. withPseudo false leaves out the rows whose goods code is kYhspSn. A number
// without lines gives 0.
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
    s_.db().exec(QStringLiteral("delete from %1 where gl_djh=? and a_name=?").arg(k_.lineTable), { djh, op() });
    tx.commit();
}

bool DocumentService::deleteDraftLine(Prompt& prompt, qint64 lineId)
{
    if (!prompt.ask(k_.askDeleteDraftLine))
        return false;
    Transaction tx(s_.db());
    // The goods code and number are read from the chosen line first, because the wider delete
    // needs them and the line itself goes with it.
    if (k_.deleteTakesGoods) {
        // Every line of the operator for the same goods under the same number goes with it.
        const Rows r = s_.db().rows(
            QStringLiteral("select gl_djh,g_sn from %1 where id=? and a_name=?").arg(k_.lineTable), { lineId, op() });
        if (!r.empty())
            s_.db().exec(QStringLiteral("delete from %1 where gl_djh=? and g_sn=? and a_name=?").arg(k_.lineTable),
                { r.text(0, "gl_djh"), r.text(0, "g_sn"), op() });
    }
    // For kinds that delete by goods there is no row left to find at this point; for the others
    // this is the actual delete. The operator's name in the condition keeps the id of another
    // operator's line from being deleted.
    s_.db().exec(QStringLiteral("delete from %1 where id=? and a_name=?").arg(k_.lineTable), { lineId, op() });
    tx.commit();
    return true;
}

// Builds the columns of a line in layers: the common values, then the kind's second serial and
// moving quantity columns, then its fixed marks, which win over what came before. Columns the
// table lacks enter with an empty name and are taken out at the end. Callers merge their own
// extras over the result and so have the last word.
QList<QPair<QString, QVariant>> DocumentService::lineColumns(const QString& djh, const DocLineValues& v) const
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
    // Without a hook the whole quantity moves stock. A hook may answer less, such as 0 for goods
    // that are received later.
    if (!c.moveQty.isEmpty())
        cols.append({ c.moveQty, k_.lines.moveQty ? k_.lines.moveQty(s_, v.qty) : v.qty });
    mergeColumns(cols, fixedLineMarks(s_, k_, v.goods));
    dropAbsent(cols);
    return cols;
}

namespace {

// One loop fills names, marks and params, so the nth value belongs to the nth column. The list
// must not be empty and must not hold an empty or repeated name. Returns the id of the new row,
// which the scan reports to its caller.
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

// Choosing the number, moving the draft and inserting the line share one transaction, so a failed
// insert also takes back the move. Values in `extra` win over those of v and over the kind's
// marks. The returned number may differ from djh.
QString DocumentService::insertLine(
    const QString& djh, const QString& date, const DocLineValues& v, const QList<QPair<QString, QVariant>>& extra)
{
    Transaction tx(s_.db());
    const QString n = takeOwnNumber(djh, date);
    auto cols = lineColumns(n, v);
    mergeColumns(cols, extra);
    dropAbsent(cols);
    insertRow(s_.db(), k_.lineTable, cols);
    tx.commit();
    return n;
}

// Recomputes the amounts from the columns already stored, so it has to run after the changed cell
// is written. With price 10, taxed price 11.3, quantity 3 and discount 0.9 the total is 30.51, the
// tax amount 3.51 and the amount 27. Each is rounded for itself, so amount plus tax can differ
// from the total in the last digit. withAmount false leaves the amount as it is.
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

// Stores the line under exactly the number given. Unlike insertLine it neither checks for other
// operators' lines nor opens a transaction, so both are up to the caller.
void DocumentService::writeLine(
    const QString& djh, const DocLineValues& v, const QList<QPair<QString, QVariant>>& extras)
{
    auto cols = lineColumns(djh, v);
    mergeColumns(cols, extras);
    dropAbsent(cols);
    insertRow(s_.db(), k_.lineTable, cols);
}

// Writes one typed cell and brings the columns that depend on it along: a price changes its
// counterpart, a quantity the base and moving quantities, and updateLineAmounts then redoes the
// amounts. Empty and out-of-range input is replaced by a default, not refused. False means text
// that is no number, an unknown field or a quantity for a missing line, and nothing is written
// then. The transaction makes the cell and its amounts change together.
bool editLineCell(Session& session, const QString& table, const DocLineColumns& c,
    const std::function<double(Session&, double)>& moveQty, qint64 id, const QString& field, const QString& value,
    bool serialMinimum)
{
    double v = 0;
    bool empty = false;
    if (!readNumber(value, v, empty))
        return false;
    const int p = session.settings.amountDecimals;
    Db& db = session.db();
    Transaction tx(db);
    if (field == QLatin1String("dj")) {
        if (empty || v < 0)
            v = 0;
        // Kinds without a taxed price store the price alone. For the others 10 at 13 percent gives
        // 11.3, rounded to the amount decimals. Dividing by 100.00 keeps the percentage fractional
        // even when the rate is stored as an integer.
        if (c.taxPrice.isEmpty())
            db.exec(QStringLiteral("update %1 set %2=? where id=?").arg(table, c.price), { v, id });
        else
            db.exec(QStringLiteral("update %1 set %2=?,%3=roundto(?*(1+%4/100.00),%5) where id=?")
                        .arg(table, c.price, c.taxPrice, taxOf(c))
                        .arg(p),
                { v, v, id });
        updateLineAmounts(session, table, c, id);
    } else if (field == QLatin1String("sl")) {
        // An empty, zero or negative quantity becomes 1, while a fraction such as 0.5 is kept.
        if (empty || v <= 0)
            v = 1;
        const Rows r = db.rows(QStringLiteral("select g_sn,%2 as dw_name,g_xlh from %1 where id=?")
                                   .arg(table, orValue(c.unit, QStringLiteral("''"))),
            { id });
        if (r.empty())
            return false;
        // A line that lists three serial numbers is raised to at least 3, so that no serial is
        // left without a piece. The caller passes serialMinimum false for lines that carry no
        // serials.
        const int serials = getListCount(r.text(0, "g_xlh"));
        if (serialMinimum && v < serials)
            v = serials;
        // Turns the line's unit into base units: 3 of a unit with factor 12 are stored as a base
        // quantity of 36. Without cs_fzdw, or in a table without a unit column, the factor is 1
        // and both quantities are equal.
        const double factor = (session.settings.cs_fzdw() && !c.unit.isEmpty())
            ? getDwZhxs(session, r.text(0, "g_sn"), r.text(0, "dw_name"))
            : 1.0;
        QString sql = QStringLiteral("update %1 set %2=?").arg(table, c.qty);
        Params params { v };
        if (!c.baseQty.isEmpty()) {
            sql += QStringLiteral(",%1=?").arg(c.baseQty);
            params.push_back(v * factor);
        }
        // Each optional column adds its placeholder and its value in the same step, and the id
        // follows last, because values are bound by position.
        if (!c.moveQty.isEmpty()) {
            sql += QStringLiteral(",%1=?").arg(c.moveQty);
            params.push_back(moveQty ? moveQty(session, v) : v);
        }
        params.push_back(id);
        db.exec(sql + QStringLiteral(" where id=?"), params);
        updateLineAmounts(session, table, c, id);
    } else if (field == QLatin1String("taxdj")) {
        if (empty || v < 0)
            v = 0;
        // The reverse of the dj case: the price without tax is derived from the taxed one, 11.3 at
        // 13 percent giving 10. This case needs a kind that has both the taxed price and the tax
        // column.
        db.exec(QStringLiteral("update %1 set %2=?,%3=roundto(?/(1+%4/100.00),%5) where id=?")
                    .arg(table, c.taxPrice, c.price, c.tax)
                    .arg(p),
            { v, v, id });
        updateLineAmounts(session, table, c, id);
    } else if (field == QLatin1String("tax")) {
        if (empty || v < 0)
            v = 0;
        // The new rate is bound a second time instead of reading the tax column: the right-hand
        // sides of an SQL update see the row as it was, so the column would still deliver the old
        // rate.
        db.exec(QStringLiteral("update %1 set %2=?,%3=roundto(%4*(1+?/100.00),%5) where id=?")
                    .arg(table, c.tax, c.taxPrice, c.price)
                    .arg(p),
            { v, v, id });
        // A new rate changes the taxed price, the total and the tax amount, but not the amount
        // without tax, so that column is left out.
        updateLineAmounts(session, table, c, id, false);
    } else if (field == QLatin1String("dzl")) {
        // The discount acts only on the amounts; both stored prices stay undiscounted. An empty,
        // zero or negative factor means no discount.
        if (empty || v <= 0)
            v = 1;
        db.exec(QStringLiteral("update %1 set %2=? where id=?").arg(table, c.discount), { v, id });
        updateLineAmounts(session, table, c, id);
    } else {
        return false;
    }
    tx.commit();
    return true;
}

bool DocumentService::setChange(qint64 lineId, const QString& field, const QString& value, Prompt* prompt)
{
    // Works on a copy because lineCellAllowed may replace the text, for instance a discount under
    // the floor by 1, and the replaced text is the one to store.
    QString typed = value;
    if (!lineCellAllowed(s_, k_, field, typed, prompt))
        return false;
    Transaction tx(s_.db());
    // A kind's grid hook for the moving quantity goes before its general one, so typing a quantity
    // into the grid can move stock differently from adding a line.
    if (!editLineCell(s_, k_.lineTable, k_.line, k_.lines.gridMoveQty ? k_.lines.gridMoveQty : k_.lines.moveQty, lineId,
            field, typed, k_.linesCarrySerials))
        return false;
    if (!k_.lineTotalCost.isEmpty() && field == QLatin1String("sl")) {
        // The line's cost follows its quantity alone: a price, tax or
        // discount typed into the grid leaves it as it was.
        s_.db().exec(QStringLiteral("update %1 set %2=roundto(%3*%4,%5) where id=?")
                         .arg(k_.lineTable, k_.lineTotalCost, k_.lineCost, k_.line.qty)
                         .arg(s_.settings.totalDecimals()),
            { lineId });
    }
    tx.commit();
    return true;
}

// Turns one scan into a line: it looks up the code, settles refusals and the question, and then in
// one transaction either adds 1 to a matching line or inserts a new one. The result carries the
// number, which may have changed, and the id of the line. clearBox is set after an added scan and
// after a duplicate, but not after an unknown code, a refusal or a declined question.
DocumentService::ScanResult DocumentService::scanBarcode(Prompt& prompt, const QString& djh, const QString& date,
    const QString& barcode, const QString& warehouse, const ScanOptions& options, const QString& party)
{
    ScanResult res;
    res.djh = djh;
    QString code = barcode.trimmed();
    // Everything from the first stop text on is cut off: with "#" as the stop, "69001#7" is looked
    // up as "69001".
    if (!k_.barcodeStop.isEmpty() && code.contains(k_.barcodeStop))
        code = code.section(k_.barcodeStop, 0, 0).trimmed();
    if (code.isEmpty() || !k_.lines.barcode)
        return res;
    const std::optional<BarcodeHit> hit = k_.lines.barcode(s_, DocContext { djh, date, party, warehouse }, code);
    if (!hit) {
        prompt.warn(k_.barcodeNotFound);
        return res;
    }
    // Goods already on the document are refused before their stock is looked at.
    Db& db = s_.db();
    // The test looks at goods and number only, so another barcode of the same goods, or a line of
    // another operator under this number, counts as a duplicate too.
    if (options.noDuplicates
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
    // `listed` is kept unrounded beside `price`, because scanAmountUnrounded builds the amount of
    // a new line from it. With scanTakesPrice the kind's price for the party replaces the one the
    // barcode lookup brought.
    const double listed
        = (k_.lines.scanTakesPrice && k_.lines.price) ? k_.lines.price(s_, party, hit->goods, hit->unit) : hit->price;
    const double price = roundTo(listed, s_.settings.amountDecimals);
    place.price = price;
    const bool roundTotals = s_.settings.cs_zjews();
    const int t = s_.settings.totalDecimals();
    const DocLineColumns& c = k_.line;

    Transaction tx(db);
    res.djh = takeOwnNumber(djh, date);
    // An existing line is raised only if operator, goods and barcode all match, and the oldest
    // such line is taken. In a table without a barcode column the test becomes ''=code, which
    // cannot hold because code is not empty here, so each scan makes a new line there.
    const QString same = (k_.scanAccumulates && s_.settings.cs_possk())
        ? db.value(
            QStringLiteral("select id from %1 where gl_djh=? and a_name=? and g_sn=? and %2=? order by id limit 1")
                .arg(k_.lineTable, orValue(c.barcode, QStringLiteral("''"))),
            { res.djh, op(), hit->goods, code })
        : QString();
    if (!same.isEmpty()) {
        // One statement, every right-hand side read before the update.
        auto r = [&](const QString& e) { return roundTotals ? QStringLiteral("roundto(%1,%2)").arg(e).arg(t) : e; };
        // The raised quantity is spelled out because the amount expressions read the column as it
        // was before this update. A line with quantity 2, price 10, discount 1 and 13 percent tax
        // becomes quantity 3 with an amount of 30 and a total of 33.9.
        const QString n1 = QStringLiteral("(%1+1)").arg(c.qty);
        // The hook returns an SQL expression, not a number, as its text goes straight into the
        // statement. It replaces the price in amount and total, while the tax amount still uses
        // the two stored prices.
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
        // Only three parts carry placeholders: the base factor, this moving quantity and the id.
        // Their values are pushed in that order, and a further placeholder among the sets has to
        // respect it.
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
        // scanNewLineUnrounded concerns a line's first scan only; when a later scan raises the
        // line, cs_zjews alone decides about rounding.
        const bool roundNew = roundTotals && !k_.scanNewLineUnrounded;
        v.amount = v.total = roundNew ? roundTo(price, t) : price;
        // With a listed price of 1.234 and two amount decimals the line's price is 1.23, but its
        // amount starts from 1.234 here.
        if (k_.lines.scanAmountUnrounded)
            v.amount = roundTotals ? roundTo(listed, t) : listed;
        if (k_.stageWithTax) {
            // A price of 10 at 13 percent gives a taxed price and a total of 11.3 and a tax amount
            // of 1.3. The total is computed from the price and not from the rounded taxed price,
            // so that this rounding does not enter it.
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
        // Later merges win: the fixed marks inside lineColumns, then the kind's columns for this
        // very place, then the columns the barcode lookup brought. The marks were made without a
        // place, so the more exact values have to follow them.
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

// Adds the materials of a product as draft lines with a single insert-select, then prices them at
// their place if the kind asks for it, and rounds. A material's quantity is its share per kit
// times the kits: 3 per kit and 2 kits give 6. Quantity and base quantity are equal because the
// line takes the unit of the goods record. A product without materials adds no line and still
// returns the number.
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
    // An invalid QVariant marks a column whose value has no placeholder. The isValid test in the
    // loop relies on this, so each "?" in the table needs a valid value beside it.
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
    // The highest id before the insert sets the kit's rows apart: priceKitLines touches only rows
    // with a larger id, so lines entered earlier keep their prices. Read after the insert it would
    // leave no row to price. An empty table gives 0.
    const qint64 before = db.value(QStringLiteral("select coalesce(max(id),0) from %1").arg(k_.lineTable)).toLongLong();
    appendLineExtras(s_, k_, names, values, params);
    // The product belongs to the placeholder in the where clause, which follows all those of the
    // select list, so it is pushed last, after the kind's extras.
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
    // Rounds all of the operator's lines under the number, not just the kit's new ones.
    db.exec(QStringLiteral("update %1 set %2 where gl_djh=? and a_name=?").arg(k_.lineTable, rounded), { n, op() });
    tx.commit();
    return n;
}

// Prices the kit's new rows one by one, because the hooks answer for one goods item and unit at a
// time. It runs inside addKit's transaction and leaves price times quantity unrounded; addKit
// rounds the total afterwards. With neither a placed price nor a party price hook the lines get
// price 0.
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
        // The kind's own columns are merged last and can therefore replace the price and amounts
        // set just before.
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

// -------------------------------------------------------------------- save

bool DocumentService::approveOnSave() const
{
    // Only the texts 0 and False switch approval on save off; any other text, an empty one
    // included, leaves it on.
    const QString t = s_.settings.text(QStringLiteral("cs_shdj"));
    return t != QLatin1String("0") && t != QLatin1String("False");
}

// Saves the draft as a document and approves it at once when the setting says so. Lines, header,
// questions, stock and the final confirmation are passed in this order, and the first one that
// fails ends the save before anything is written. `in` is a copy, so that a new number reaches the
// hooks, the log and the approval; the caller learns it from res.djh.
DocumentService::SaveResult DocumentService::save(Prompt& prompt, DocHeaderInput in)
{
    SaveResult res;
    res.djh = in.djh;
    const int lines = draftLineCount(in.djh);
    if (lines == 0) {
        prompt.warn(k_.emptyText);
        return res;
    }
    if (k_.save.headerCheck) {
        const QString refusal = k_.save.headerCheck(s_, in);
        if (!refusal.isEmpty()) {
            prompt.warn(refusal);
            return res;
        }
    }
    if (k_.save.questions && !k_.save.questions(s_, prompt, in))
        return res;
    if (k_.stockCheckAtSave) {
        const QString shortage = getKcbzMsg(s_, in.djh, in.warehouse, k_.code);
        if (approval::askShortage(s_, prompt, shortage) != approval::Go::On) {
            // Lets the caller tell a stop over missing stock from the other refusals, which merely
            // leave `saved` unset.
            res.stockStopped = true;
            return res;
        }
    }
    if (k_.save.laterQuestions && !k_.save.laterQuestions(s_, prompt, in))
        return res;
    // Read once, so that the question asked, the log and the approval step all follow the same
    // answer. The question comes before the transaction opens, so no answer is awaited while the
    // write lock is held.
    const bool approveNow = approveOnSave();
    if (!prompt.ask(approveNow ? k_.askSaveApprove : k_.askSavePending))
        return res;

    Db& db = s_.db();
    {
        Transaction tx(db);
        // A number that a saved header or another operator's drafts hold
        // moves every line of this operator's draft to a fresh one.
        if (isValueExists(s_, k_.headerTable, QStringLiteral("gl_djh"), in.djh)
            || isDjhUsedByOther(s_, k_.lineTable, QStringLiteral("gl_djh"), in.djh)) {
            const QString n = freshNumber(s_, k_, in.date);
            moveDraft(in.djh, n);
            in.djh = n;
        }
        // The lines are counted again now that the write lock is held: what
        // was counted before may have gone meanwhile (a restore or another
        // copy of the operator replaced the data while this save waited for
        // the lock), and a header without lines would be saved and logged as
        // the document the operator entered.
        const int written = draftLineCount(in.djh);
        if (written == 0) {
            prompt.warn(kLinesGone);
            return res; // rolled back: nothing is written
        }
        // The header is written after any renumbering and the kind's follow-up after the header,
        // so that the follow-up finds the header and the lines under the final number.
        k_.save.writeHeader(s_, in);
        if (k_.save.afterHeader) {
            const StepResult step = k_.save.afterHeader(s_, in);
            if (!step.ok) {
                prompt.warn(step.message);
                return res; // rolled back: the draft stays as it was
            }
        }
        // Only a document that stays pending gets this log entry here. It reports the recount, not
        // the count taken before the lock.
        if (!approveNow)
            saveLog(s_, k_.saveLogText.arg(in.djh).arg(written));
        tx.commit();
    }
    // The document is committed from this point on, so a failed date check or a refused approval
    // does not take the save back. approvedOnSave says that approval on save was in force, not
    // that it succeeded; that is read from res.approval.
    res.saved = true;
    res.djh = in.djh;
    if (approveNow) {
        res.approvedOnSave = true;
        const QString ok = k_.approveChecksDate ? checkDjRq(s_, in.djh, in.date) : QStringLiteral("ok");
        // checkDjRq answers with the text ok or with the message to show, so its result doubles as
        // the warning.
        if (ok != QLatin1String("ok"))
            prompt.warn(ok);
        else
            res.approval = (k_.save.approveAtSave ? k_.save.approveAtSave : k_.save.approve)(s_, prompt, in.djh);
    }
    return res;
}

// ------------------------------------------------------------- pending tab

QString DocumentService::partyJoin(const QString& headerAlias, const QString& partyAlias) const
{
    // Header and master table name the party's code column alike, so p.code serves both sides. The
    // join is an inner one: a header whose party is not in the master table does not show up in
    // the list.
    const PartyTable p = partyTable(k_.party);
    if (p.table.isEmpty())
        return {};
    return QStringLiteral(" join %1 %2 on %3.%4=%2.%4").arg(p.table, partyAlias, headerAlias, p.code);
}

SqlQuery DocumentService::pendingQuery(const PendingFilter& f) const
{
    const PartyTable p = partyTable(k_.party);
    QString party = cleanFilterText(f.party);
    // The two list texts stand for no filter. A cleared party still goes through the like tests
    // below, where the empty text matches whatever name or code is there.
    if (party == p.allText || party == p.currentText)
        party.clear();
    const QString key = cleanFilterText(f.key);
    Params params;
    QString sql = QStringLiteral("select a.*");
    if (!k_.pendingExtraSelect.isEmpty())
        sql += QLatin1Char(',') + k_.pendingExtraSelect;
    if (!p.table.isEmpty())
        sql += QStringLiteral(",b.%1").arg(p.name);
    sql += QStringLiteral(",c.ck_name,d.u_name from %1 a").arg(k_.headerTable)
        + partyJoin(QStringLiteral("a"), QStringLiteral("b"))
        + QStringLiteral(" join qmv_ckxx c on a.%1=c.ck_sn join qmv_user d on a.%2=d.u_sn where a.%3=0")
              .arg(k_.warehouseCol, k_.handlerCol, k_.statusCol);
    if (!k_.pendingCondition.isEmpty())
        sql += QStringLiteral(" and ") + k_.pendingCondition;
    if (!p.table.isEmpty()) {
        sql += QStringLiteral(" and (b.%1 like ? escape '\\' or b.%2 like ? escape '\\' or b.%3 like ? escape '\\')")
                   .arg(p.name, p.shortCode, p.code);
        params.insert(params.end(), { likeContaining(party), likeContaining(party), likeContaining(party) });
    }
    // By default the keyword is looked for in the number, the warehouse's name and code and the
    // remark; pendingKeyColumns replaces that list. One match is enough unless pendingKeyInAll
    // asks for a match in every column.
    const QStringList keyCols = k_.pendingKeyColumns.isEmpty() ? QStringList { QStringLiteral("a.gl_djh"),
        QStringLiteral("c.ck_name"), QStringLiteral("c.ck_sn"), QStringLiteral("a.") + k_.noteCol }
                                                               : k_.pendingKeyColumns;
    QStringList keyTests;
    for (const QString& col : keyCols) {
        // A column left empty (NULL) holds the empty text.
        keyTests << QStringLiteral("coalesce(%1,'') like ? escape '\\'").arg(col);
        params.push_back(likeContaining(key));
    }
    sql += QStringLiteral(" and (%1)")
               .arg(keyTests.join(k_.pendingKeyInAll ? QStringLiteral(" and ") : QStringLiteral(" or ")));
    sql += warehouseScope(QStringLiteral("a"), params);
    // The direction is applied to each order column, so the descending list is the exact reverse
    // of the ascending one, with the id settling ties.
    const QString dir = f.descending ? QStringLiteral(" desc") : QString();
    if (k_.pendingByNumber)
        sql += QStringLiteral(" order by a.gl_djh%1,a.id%1").arg(dir);
    else
        sql += QStringLiteral(" order by a.%1%2,a.gl_djh%2,a.id%2").arg(k_.dateCol, dir);
    return { sql, params };
}

SqlQuery DocumentService::pendingLinesQuery(const QString& djh) const
{
    const DocLineColumns& c = k_.line;
    // No operator stands in the condition, unlike in draftLinesQuery: a saved document shows its
    // lines whoever entered them. As there, dj is the price after discount.
    return { QStringLiteral("select a.*,%4 as g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name,"
                            "a.%2*%3 as dj from %1 a,qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
                 .arg(k_.lineTable, c.price,
                     c.discount.isEmpty() ? QStringLiteral("1") : QStringLiteral("a.") + c.discount,
                     goodsName(k_, "b", "a")),
        { djh } };
}

ApproveResult DocumentService::approve(Prompt& prompt, const QString& djh)
{
    return k_.save.approve(s_, prompt, djh);
}

// Declined covers an empty number as well as a no to the question, and Refused here means that the
// date check failed; any other result is the kind's routine answering. The check has a switch of
// its own, approveOneChecksDate, while save and approveListed go by approveChecksDate.
ApproveResult DocumentService::approveSelected(Prompt& prompt, const QString& djh, const QString& date)
{
    if (djh.isEmpty() || !prompt.ask(k_.askApproveOne.isEmpty() ? kAskApproveOne : k_.askApproveOne))
        return ApproveResult::Declined;
    if (k_.approveOneChecksDate) {
        const QString ok = checkDjRq(s_, djh, date);
        if (ok != QLatin1String("ok")) {
            prompt.warn(ok);
            return ApproveResult::Refused;
        }
    }
    return approve(prompt, djh);
}

QString DocumentService::askApproveAllOf(const DocKind& kind)
{
    return kind.askApproveAll.isEmpty() ? kAskApproveAll : kind.askApproveAll;
}

// The two lists run in parallel, the ith date belonging to the ith number. After a no, or with an
// empty list, the Batch comes back without counts. The lambda names the same kind for each number,
// where approveEach itself can also take a mixed list.
DocumentService::Batch DocumentService::approveAll(Prompt& prompt, const QStringList& numbers, const QStringList& dates)
{
    Batch b;
    if (numbers.isEmpty() || !prompt.ask(askApproveAllOf(k_)))
        return b;
    return approveEach(s_, prompt, numbers, dates, [this](const QString&) -> const DocKind& { return k_; });
}

// Handles one document of a batch without a question of its own. Only Posted counts as true, so a
// document that was already approved is not counted as done.
bool DocumentService::approveListed(Prompt& prompt, const QString& djh, const QString& date)
{
    if (k_.approveChecksDate) {
        const QString ok = checkDjRq(s_, djh, date);
        if (ok != QLatin1String("ok")) {
            prompt.warn(ok);
            return false;
        }
    }
    return approve(prompt, djh) == ApproveResult::Posted;
}

namespace {

// Passes questions on and keeps the refusals for one message at the end.
class GatheringPrompt : public Prompt {
public:
    explicit GatheringPrompt(Prompt& to)
        : to_(to)
    { }
    void info(const QString& text) override { to_.info(text); }
    // Only warnings are held back. A question has to be answered before the approval can go on, so
    // it is passed to the operator at once, as are infos.
    void warn(const QString& text) override { gathered << text; }
    bool ask(const QString& text) override { return to_.ask(text); }
    Answer askYesNoCancel(const QString& text) override { return to_.askYesNoCancel(text); }
    QStringList gathered;

private:
    Prompt& to_;
};

} // namespace

// Gives each document a service for its own kind. No transaction spans the loop, so a refusal
// neither stops the rest nor takes back what was posted before: 5 numbers with 2 refusals give
// listed 5 and done 3. Kinds with approveAllCollects have their warnings joined into one message
// after the loop; the others warn as they go.
DocumentService::Batch DocumentService::approveEach(Session& session, Prompt& prompt, const QStringList& numbers,
    const QStringList& dates, const std::function<const DocKind&(const QString&)>& kindOf)
{
    Batch b;
    b.listed = int(numbers.size());
    GatheringPrompt gathering(prompt);
    for (int i = 0; i < numbers.size(); ++i) {
        const DocKind& k = kindOf(numbers[i]);
        DocumentService service(session, k);
        if (service.approveListed(k.approveAllCollects ? gathering : prompt, numbers[i], dates.value(i)))
            ++b.done;
    }
    if (!gathering.gathered.isEmpty())
        prompt.warn(gathering.gathered.join(QStringLiteral("\r\n\r\n")));
    return b;
}

bool DocumentService::deletePending(Prompt& prompt, const QString& djh)
{
    if (djh.isEmpty() || !prompt.ask(kAskDeletePending))
        return false;
    Db& db = s_.db();
    Transaction tx(db);
    // The contract code is read first because the header that holds it is deleted next.
    const QString contract = k_.contractCol.isEmpty()
        ? QString()
        : db.value(QStringLiteral("select %1 from %2 where gl_djh=? and %3=0")
                       .arg(k_.contractCol, k_.headerTable, k_.statusCol),
            { djh });
    // Only a pending document goes; one approved meanwhile stays with its lines.
    db.exec(QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(k_.headerTable, k_.statusCol), { djh });
    // Has to follow the header delete directly, as it reports on the last statement. Zero rows
    // mean that the document is no longer pending or no longer there, and returning without commit
    // leaves everything as it was.
    if (db.changes() == 0)
        return false;
    // A header that is not pending may remain under the same number; the lines then stay with it.
    if (!isValueExists(s_, k_.headerTable, QStringLiteral("gl_djh"), djh))
        db.exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k_.lineTable), { djh });
    // The log, the kind's follow-up and the removal of the contract share the transaction with the
    // delete, so they take effect together or not at all.
    saveLog(s_, k_.deleteLogText + djh);
    if (k_.save.afterDeletePending)
        k_.save.afterDeletePending(s_, djh);
    if (!contract.isEmpty())
        deleteHt(s_, contract);
    tx.commit();
    return true;
}

DocumentService::LineDeleted DocumentService::deletePendingLine(Prompt& prompt, const QString& djh, qint64 lineId)
{
    if (!prompt.ask(kAskDeleteLine))
        return LineDeleted::No;
    Db& db = s_.db();
    Transaction tx(db);
    // Tested inside the transaction and after the question, because the document may have been
    // approved while the operator was still answering.
    if (approvedMeanwhile(djh)) {
        prompt.info(kApprovedNoDelete);
        return LineDeleted::No;
    }
    db.exec(QStringLiteral("delete from %1 where id=? and gl_djh=?").arg(k_.lineTable), { lineId, djh });
    const int left
        = db.value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k_.lineTable), { djh }).toInt();
    LineDeleted result = LineDeleted::Line;
    // While lines are left, the header's amounts are brought into step with them. When the last
    // line goes, the header goes too, so that no pending document without lines remains, and
    // LineDeleted::Document tells the caller so.
    if (left > 0) {
        pendingTotals(djh);
    } else {
        db.exec(QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(k_.headerTable, k_.statusCol), { djh });
        if (!k_.lastLineLogText.isEmpty())
            saveLog(s_, k_.lastLineLogText + djh);
        if (k_.save.afterDeletePending)
            k_.save.afterDeletePending(s_, djh);
        result = LineDeleted::Document;
    }
    tx.commit();
    return result;
}

void DocumentService::pendingTotals(const QString& djh)
{
    if (k_.save.pendingTotals)
        k_.save.pendingTotals(s_, djh);
}

bool DocumentService::approvedMeanwhile(const QString& djh) const
{
    // Looks for a header with status 1, so a number without any header counts as not approved.
    return !s_.db()
                .value(QStringLiteral("select 1 from %1 where gl_djh=? and %2=1 limit 1")
                           .arg(k_.headerTable, k_.statusCol),
                    { djh })
                .isEmpty();
}

// Changes a line of a pending document and then the header's amounts in one transaction, so the
// two cannot drift apart. If the document was approved meanwhile nothing is written, yet the
// result is true; false stands for a value that setChange turned down.
bool DocumentService::setPendingChange(
    const QString& djh, qint64 lineId, const QString& field, const QString& value, Prompt* prompt)
{
    Transaction tx(s_.db());
    if (approvedMeanwhile(djh)) {
        if (prompt)
            prompt->info(kApprovedNoChange);
        return true;
    }
    if (!setChange(lineId, field, value, prompt))
        return false;
    pendingTotals(djh);
    tx.commit();
    return true;
}

// --------------------------------------------------------------- query tab

namespace {

QString periodEnd(const QString& to)
{
    // The date columns are compared as text, and a bare day sorts before the same day with a time.
    // Without the added time, rows of the last day that carry one would fall out of the period.
    return to + QStringLiteral(" 23:59:00");
}

// The party list (alias p) beside ledger rows (alias a), when the searched
// columns read it.
QString partyListJoin(const PartyTable& p, const QStringList& columns)
{
    // Joined only when a searched column names alias p. The join is an inner one, so adding it
    // without need would drop ledger rows whose party is not in the list.
    for (const QString& c : columns)
        if (c.startsWith(QLatin1String("p.")) && !p.table.isEmpty())
            return QStringLiteral(" join %1 p on a.ghs_sn=p.%2").arg(p.table, p.code);
    return {};
}

} // namespace

SqlQuery DocumentService::docViewQuery(const QueryFilter& f) const
{
    if (k_.lists.docView)
        return k_.lists.docView(s_, f);
    const PartyTable p = partyTable(k_.party);
    const QString party = cleanFilterText(f.party);
    const QString key = cleanFilterText(f.key);
    // The period comes first because no placeholder stands before the date conditions; the values
    // of party, keyword and warehouse follow in the order in which their conditions are appended.
    // The kind's extra columns must therefore not contain a placeholder.
    Params params { f.from, periodEnd(f.to) };
    QString sql = QStringLiteral("select a.*");
    if (!k_.docViewExtraSelect.isEmpty())
        sql += QLatin1Char(',') + k_.docViewExtraSelect;
    if (!p.table.isEmpty())
        sql += QStringLiteral(",b.%1,b.%2").arg(p.name, p.shortCode);
    sql += QStringLiteral(",c.ck_name,d.u_name from %1 a").arg(k_.headerTable)
        + partyJoin(QStringLiteral("a"), QStringLiteral("b"))
        + QStringLiteral(" join qmv_ckxx c on a.%1=c.ck_sn join qmv_user d on a.%2=d.u_sn where a.%3=1 and a.%4>=? "
                         "and a.%4<=?")
              .arg(k_.warehouseCol, k_.handlerCol, k_.statusCol, k_.dateCol);
    // A kind with docSearch leaves through this branch, so neither the party filter nor
    // docViewKeyColumns plays a part for it.
    if (!k_.query.docSearch.isEmpty()) {
        // One search box: its text in the kind's own columns, nothing else.
        sql += likeAny(k_.query.docSearch, key, params);
        sql += warehouseScope(QStringLiteral("a"), params);
        const QString order = k_.query.docOrder.isEmpty()
            ? QStringLiteral("a.%1 desc,a.gl_djh desc").arg(k_.dateCol)
            : k_.query.docOrder;
        return { sql + QStringLiteral(" order by ") + order, params };
    }
    // Unlike in the pending list, an empty party or keyword adds no condition at all.
    if (!party.isEmpty() && !p.table.isEmpty()) {
        sql += QStringLiteral(" and (b.%1 like ? escape '\\' or b.%2 like ? escape '\\' or b.%3 like ? escape '\\')")
                   .arg(p.code, p.name, p.shortCode);
        params.insert(params.end(), { likeContaining(party), likeContaining(party), likeContaining(party) });
    }
    if (!key.isEmpty()) {
        QStringList ors;
        const QStringList cols = k_.docViewKeyColumns.isEmpty()
            ? QStringList { QStringLiteral("gl_djh"), QStringLiteral("gl_djh2"), k_.noteCol }
            : k_.docViewKeyColumns;
        for (const QString& c : cols) {
            ors << QStringLiteral("a.%1 like ? escape '\\'").arg(c);
            params.push_back(likeContaining(key));
        }
        sql += QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    sql += warehouseScope(QStringLiteral("a"), params);
    sql += QStringLiteral(" order by a.%1 desc,a.gl_djh desc").arg(k_.dateCol);
    return { sql, params };
}

SqlQuery DocumentService::docLedgerQuery(const QString& djh) const
{
    if (k_.lists.docLines)
        return k_.lists.docLines(s_, djh);
    return { QStringLiteral("select * from qmv_goodslist where gl_djh=? order by id"), { djh } };
}

namespace {

// The party condition on ledger rows (alias a). With `byList` the party is
// found in its list by its code, name or short code as it is named now (a
// party renamed since is found by its new name); else by the ledger row's own
// code and name (and, with `shortCode`, the list's short code when the kind
// has a list).
QString ledgerParty(const PartyTable& p, const QString& party, bool byList, Params& params, bool shortCode = true)
{
    // The condition has three shapes, one with two placeholders and two with three, and the values
    // pushed must fit the shape returned. A party kind without a table always gets the first
    // shape, even with byList, as there is no list to look in.
    const QString like = likeContaining(party);
    if (p.table.isEmpty() || (!byList && !shortCode)) {
        params.insert(params.end(), { like, like });
        return QStringLiteral(" and (a.ghs_sn like ? escape '\\' or a.ghs_name like ? escape '\\')");
    }
    params.insert(params.end(), { like, like, like });
    // Found through the list, a ledger row is matched by its code alone and its stored name plays
    // no part. A row whose code is no longer in the list is therefore not found.
    if (byList)
        return QStringLiteral(
            " and a.ghs_sn in (select %1 from %2 where %1 like ? escape '\\' or %3 like ? escape '\\' "
            "or %4 like ? escape '\\')")
            .arg(p.code, p.table, p.name, p.shortCode);
    return QStringLiteral(" and (a.ghs_sn like ? escape '\\' or a.ghs_name like ? escape '\\' or a.ghs_sn in (select "
                          "%1 from %2 where %3 like ? escape '\\'))")
        .arg(p.code, p.table, p.shortCode);
}

// Party and keyword conditions on ledger rows (alias a), each when given.
QString ledgerFilters(const PartyTable& p, const QString& party, const QString& key, bool byList, Params& params,
    bool shortCode = true)
{
    // Each condition pushes its values as it is added, party before keyword, so text and values
    // stay in step.
    QString sql;
    if (!party.isEmpty())
        sql += ledgerParty(p, party, byList, params, shortCode);
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (a.g_sn like ? escape '\\' or a.g_name like ? escape '\\' or a.g_jm like ? escape "
                              "'\\' or a.gl_bz like ? escape '\\')");
        params.insert(
            params.end(), { likeContaining(key), likeContaining(key), likeContaining(key), likeContaining(key) });
    }
    return sql;
}

} // namespace

SqlQuery DocumentService::summaryQuery(const QueryFilter& f) const
{
    if (k_.lists.summary)
        return k_.lists.summary(s_, f);
    // Adds up the ledger rows of the period per goods item. The inner join to qmv_goods leaves out
    // rows whose goods record is missing, while the left join keeps goods without a class. b.id
    // stands in the grouping because the list is ordered by it.
    Params params { k_.ledgerFlag, f.from, periodEnd(f.to) };
    QString sql = QStringLiteral(
        "select a.g_sn,b.g_name,b.dw_name,sum(a.gl_sl) as sl,sum(a.gl_je) as je,sum(a.gl_taxje) as taxje,"
        "sum(a.gl_zje) as zje,b.g_kc,b.gg_name,b.color_name,b.g_sccs,c.gc_name,b.g_bz from qmv_goodslist a "
        "join qmv_goods b on a.g_sn=b.g_sn left join qmv_goodsclass c on b.gc_sn=c.gc_sn");
    const QStringList& searched = k_.query.summarySearch;
    sql += partyListJoin(partyTable(k_.party), searched)
        + QStringLiteral(" where a.gl_flag=? and a.gl_kdrq>=? and a.gl_kdrq<=?");
    // With summarySearch the keyword alone is searched in the kind's columns, and the party filter
    // is not read.
    if (!searched.isEmpty())
        sql += likeAny(searched, cleanFilterText(f.key), params);
    else
        sql += ledgerFilters(
            partyTable(k_.party), cleanFilterText(f.party), cleanFilterText(f.key), k_.ledgerByPartyList, params);
    sql += warehouseScope(QStringLiteral("a"), params);
    sql += QStringLiteral(" group by a.g_sn,b.id,b.g_name,b.dw_name,b.g_kc,b.gg_name,b.color_name,b.g_sccs,c.gc_name,"
                          "b.g_bz order by b.id");
    return { sql, params };
}

SqlQuery DocumentService::goodsLedgerQuery(const QString& goods, const QueryFilter& f) const
{
    if (k_.lists.goodsLines)
        return k_.lists.goodsLines(s_, goods, f);
    // The four values match the conditions on goods, flag and period, which open the where clause
    // in the same order in each of the statements below. A reordered condition needs its value
    // moved along.
    Params params { goods, k_.ledgerFlag, f.from, periodEnd(f.to) };
    if (!k_.query.goodsLinesSearch.isEmpty()) {
        const QStringList& searched = k_.query.goodsLinesSearch;
        QString sql = QStringLiteral("select a.*,d.gc_name from qmv_goodslist a left join qmv_goods c on a.g_sn=c.g_sn "
                                     "left join qmv_goodsclass d on c.gc_sn=d.gc_sn")
            + partyListJoin(partyTable(k_.party), searched)
            + QStringLiteral(" where a.g_sn=? and a.gl_flag=? and a.gl_kdrq>=? and a.gl_kdrq<=?");
        sql += likeAny(searched, f.key.trimmed(), params);
        sql += warehouseScope(QStringLiteral("a"), params);
        const QString order = k_.query.goodsLinesOrder.isEmpty() ? QStringLiteral("a.id") : k_.query.goodsLinesOrder;
        return { sql + QStringLiteral(" order by ") + order, params };
    }
    // Kinds that find parties in their list name each row's goods category too.
    QString sql = k_.ledgerByPartyList
        ? QStringLiteral("select a.*,d.gc_name from qmv_goodslist a left join qmv_goods c on a.g_sn=c.g_sn left join "
                         "qmv_goodsclass d on c.gc_sn=d.gc_sn where a.g_sn=? and a.gl_flag=? and a.gl_kdrq>=? "
                         "and a.gl_kdrq<=?")
        : QStringLiteral("select a.* from qmv_goodslist a where a.g_sn=? and a.gl_flag=? and a.gl_kdrq>=? "
                         "and a.gl_kdrq<=?");
    // Only these kinds look the party up in its list; the others test the code and name stored in
    // the row itself.
    if (k_.ledgerByPartyList) {
        // Always the party's condition, an empty text matching every party of the list.
        sql += ledgerParty(partyTable(k_.party), cleanFilterText(f.party), true, params);
    } else {
        const QString party = f.party.trimmed();
        sql += QStringLiteral(" and (a.ghs_sn like ? escape '\\' or a.ghs_name like ? escape '\\')");
        params.insert(params.end(), { likeContaining(party), likeContaining(party) });
    }
    sql += warehouseScope(QStringLiteral("a"), params);
    return { sql
            + (k_.ledgerByPartyList ? QStringLiteral(" order by a.gl_djh,a.id") : QStringLiteral(" order by a.id")),
        params };
}

SqlQuery DocumentService::partiesQuery(const QueryFilter& f) const
{
    if (k_.lists.parties)
        return k_.lists.parties(s_, f);
    // Returns no rows, so a caller can run the query of any kind without a special case for those
    // that have no party list.
    return { QStringLiteral("select 1 where 1>2"), {} };
}

SqlQuery DocumentService::detailQuery(const QueryFilter& f) const
{
    if (k_.lists.detail)
        return k_.lists.detail(s_, f);
    Params params { k_.ledgerFlag, f.from, periodEnd(f.to) };
    const QString extra = k_.detailExtraSelect.isEmpty() ? QString() : QLatin1Char(',') + k_.detailExtraSelect;
    const QStringList& searched = k_.query.detailSearch;
    // The texts put in here must bring no placeholders, because only the flag and the period have
    // values so far. detailNumberedOnly drops rows with an empty number, and those with NULL as
    // well, since comparing NULL is never true.
    QString sql = QStringLiteral("select a.*,c.gc_name%1 from qmv_goodslist a join qmv_goods b on a.g_sn=b.g_sn "
                                 "left join qmv_goodsclass c on b.gc_sn=c.gc_sn%2%3 where a.gl_flag=?%4 "
                                 "and a.gl_kdrq>=? and a.gl_kdrq<=?")
                      .arg(extra, k_.detailJoin, partyListJoin(partyTable(k_.party), searched),
                          k_.query.detailNumberedOnly ? QStringLiteral(" and a.gl_djh<>''") : QString());
    if (!searched.isEmpty())
        sql += likeAny(searched, cleanFilterText(f.key), params);
    else
        // The detail finds the party by the row's own code and name only.
        sql += ledgerFilters(partyTable(k_.party), cleanFilterText(f.party), cleanFilterText(f.key),
            k_.ledgerByPartyList, params, false);
    sql += warehouseScope(QStringLiteral("a"), params);
    // An order named by the kind wins. Otherwise kinds that find parties through their list show
    // rows by id, and the others by date, number and id.
    QString order = k_.query.detailOrder;
    if (order.isEmpty())
        order = k_.ledgerByPartyList ? QStringLiteral("a.id") : QStringLiteral("a.gl_kdrq,a.gl_djh,a.id");
    return { sql + QStringLiteral(" order by ") + order, params };
}

UnapproveResult DocumentService::unapprove(Prompt& prompt, const QString& djh)
{
    // The options keep their defaults for a single document; unapproveEach sets batch so that the
    // kind's routine can tell the two apart.
    return k_.save.unapprove(s_, prompt, djh, {});
}

DocumentService::Batch DocumentService::unapproveAll(Prompt& prompt, const QStringList& numbers)
{
    return unapproveEach(s_, prompt, numbers, k_.save.unapprove);
}

// Asks once for the whole list and then runs the routine for each number. Only Done is counted, so
// with 4 listed and 3 done one document is left to be un-approved by itself. No transaction spans
// the loop, and one failure does not stop the rest. An empty list or a no returns without a
// report.
DocumentService::Batch DocumentService::unapproveEach(Session& session, Prompt& prompt, const QStringList& numbers,
    const std::function<UnapproveResult(Session&, Prompt&, const QString&, const UnapproveOptions&)>& routine)
{
    Batch b;
    if (numbers.isEmpty() || !prompt.ask(kAskUnapproveAll))
        return b;
    b.listed = int(numbers.size());
    UnapproveOptions o;
    o.batch = true;
    for (const QString& n : numbers) {
        if (routine(session, prompt, n, o) == UnapproveResult::Done)
            ++b.done;
    }
    prompt.info(unapproveAllReport(b));
    return b;
}

QString DocumentService::unapproveAllReport(const Batch& b)
{
    return QStringLiteral("取消审核完成，共 %1 个单据，\r\n\r\n取消审核 %2 个单据，\r\n\r\n如果有未取消审核的单据，"
                          "\r\n\r\n请单独取消审核！")
        .arg(b.listed)
        .arg(b.done);
}

} // namespace kav
