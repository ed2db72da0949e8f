/*
 * Keeps the rows of a configuration in qmv_pzzctmp: loads them from a template, changes them line
 * by line and writes them back as the template's lines. Line changes name both the row id and the
 * operator, then ask changed() whether a row was hit. Amounts are stored beside price and
 * quantity, so each change rewrites them together, and total merely sums them. Work that takes
 * several statements runs in a transaction that is committed at its end.
 */
#include "frontdesk/pz_buffer.h"

#include "core/prompt.h"
#include "core/session.h"

#include <cmath>

namespace kav {

const QString ConfigBuffer::kAddNoteItem = QStringLiteral("新增保修说明...");
// Spliced into where clauses as it stands. An empty category code still passes; a null one, as
// reserve writes, does not.
const QString ConfigBuffer::kSlotRows = QStringLiteral("gc_sn is not null");

ConfigBuffer::ConfigBuffer(Session& session, Prompt* prompt)
    : s_(session)
    , db_(session.db())
    , prompt_(prompt)
{ }

bool ConfigBuffer::changed()
{
    // The count belongs to the last statement run, so callers must ask right after their update or
    // delete, with no other statement between.
    if (db_.changes() > 0)
        return true;
    if (prompt_)
        prompt_->info(kRowGone);
    return false;
}

// Test and insert are one statement, so calling this again for a number already held adds nothing.
// The amount 0 leaves the total as it is, and order -1 comes before the first slot's 0.
void ConfigBuffer::reserve(const QString& number)
{
    // No category at all (not even the empty code of the tree's root, which
    // a list joining the categories would find).
    db_.exec(QStringLiteral("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,"
                            "a_name) select ?,null,'','',0,0,0,-1,'',? where not exists (select 1 from qmv_pzzctmp "
                            "where gl_djh=? and a_name=? and gc_sn is null)"),
        { number, s_.login.a_name, number, s_.login.a_name });
}

QString ConfigBuffer::defaultNote()
{
    // The drop-down's "新增保修说明..." item is no note: were it ever marked as
    // the default, taking the first marked row as it stands would write that
    // item into every new line as its warranty note.
    const Rows marked = db_.rows(
        QStringLiteral("select bx_mc from qmv_bxsm where bx_mr<>0 and bx_mc<>? order by id limit 1"), { kAddNoteItem });
    if (!marked.empty())
        return marked.text(0, 0);
    return db_.value(QStringLiteral("select bx_mc from qmv_bxsm where bx_mc<>? order by id limit 1"), { kAddNoteItem });
}

void ConfigBuffer::loadTemplate(const QString& number, const QString& tmpl, bool withPrices)
{
    // Both variants must give five values in the order of the insert's columns from pz_dj to
    // bx_mc. With prices, the template's stored price is used and not the goods item's present
    // one, while the name comes from the goods row. Rows already under the number stay, and the
    // loaded lines join them.
    const QString values = withPrices ? QStringLiteral("a.mb_dj,a.mb_sl,a.mb_zje,a.mb_order,a.bx_mc")
                                      : QStringLiteral("0,0,0,a.mb_order,''");
    // Only lines that name an existing goods item come along: a slot saved
    // without its part, and a part deleted since, stay out of the sheet.
    db_.exec(QStringLiteral("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,"
                            "a_name) select ?,a.gc_sn,a.g_sn,b.g_name,%1,? from qmv_pzmbnr a,qmv_goods b "
                            "where a.g_sn=b.g_sn and a.gl_djh=? order by a.mb_order,a.id")
                 .arg(values),
        { number, s_.login.a_name, tmpl });
}

Rows ConfigBuffer::line(qint64 id)
{
    return db_.rows(QStringLiteral("select * from qmv_pzzctmp where id=?"), { id });
}

bool ConfigBuffer::setPrice(qint64 id, double price)
{
    // The amount is worked out from the quantity in the row, a null one counting as 0: price 12.5
    // on a quantity of 2 stores 25.
    db_.exec(QStringLiteral("update qmv_pzzctmp set pz_dj=?,pz_zje=?*coalesce(pz_sl,0) where id=? and a_name=?"),
        { price, price, id, s_.login.a_name });
    return changed();
}

bool ConfigBuffer::setQuantity(qint64 id, double quantity)
{
    // Cuts toward zero and does not round: 2.9 becomes 2, and 0.7 becomes 0, which makes the
    // amount 0 as well.
    const double q = std::trunc(quantity);
    db_.exec(QStringLiteral("update qmv_pzzctmp set pz_sl=?,pz_zje=coalesce(pz_dj,0)*? where id=? and a_name=?"),
        { q, q, id, s_.login.a_name });
    return changed();
}

bool ConfigBuffer::choosePart(qint64 id, const QString& goods)
{
    // Reads the same three columns that the other overload takes from its shown row. An unknown
    // code ends here, before a transaction is opened.
    const ShownRow row = readShownWhere(db_, QStringLiteral("qmv_goods"), QStringLiteral("g_sn"), goods,
        { QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_sj") });
    if (row.isNull())
        return false;
    return choosePart(id, row);
}

bool ConfigBuffer::choosePart(qint64 id, const ShownRow& goods)
{
    Transaction tx(db_);
    // The goods row as the picker showed it: deleted, or its name or sale
    // price changed, on another PC meanwhile, it is told and the slot stays.
    if (!rowStillShown(db_, goods, prompt_))
        return false;
    const QString note = defaultNote();
    const double price = goods.value(QStringLiteral("g_sj")).toDouble();
    // With the quantity set to 1 the amount equals the price, so the price is bound twice.
    db_.exec(QStringLiteral("update qmv_pzzctmp set g_sn=?,g_name=?,pz_dj=?,pz_sl=1,pz_zje=?,bx_mc=? "
                            "where id=? and a_name=?"),
        { goods.value(QStringLiteral("g_sn")), goods.value(QStringLiteral("g_name")), price, price, note, id,
            s_.login.a_name });
    if (!changed())
        return false;
    tx.commit();
    return true;
}

bool ConfigBuffer::setNote(qint64 id, const QString& note)
{
    db_.exec(QStringLiteral("update qmv_pzzctmp set bx_mc=? where id=? and a_name=?"), { note, id, s_.login.a_name });
    return changed();
}

bool ConfigBuffer::clearLine(qint64 id)
{
    db_.exec(QStringLiteral("update qmv_pzzctmp set g_name='',pz_dj=0,pz_sl=0,pz_zje=0,bx_mc='' where id=? and a_name=?"),
        { id, s_.login.a_name });
    return changed();
}

// The query is embedded as a subquery, so it must yield a column named id, and its parameters are
// the only ones bound. It alone decides which rows are cleared, so it has to name the number and
// operator itself. Listing no row is no error and tells nothing.
void ConfigBuffer::clearLines(const SqlQuery& shown)
{
    db_.exec(QStringLiteral("update qmv_pzzctmp set g_name='',pz_dj=0,pz_sl=0,pz_zje=0,bx_mc='' "
                            "where id in (select id from (%1))")
                 .arg(shown.sql),
        shown.params);
}

qint64 ConfigBuffer::addSlot(const QString& number, const QString& gcSn)
{
    Transaction tx(db_);
    const QString note = defaultNote();
    // Orders start at 0, so the count is the next one: slots at 0, 1 and 2 give 3. The row of
    // reserve has no category, drops out of the join and does not shift the count.
    const int order = db_.value(QStringLiteral("select count(*) from qmv_pzzctmp a,qmv_goodsclass b "
                                               "where a.gc_sn=b.gc_sn and a.gl_djh=? and a.a_name=?"),
                             { number, s_.login.a_name })
                          .toInt();
    db_.exec(QStringLiteral("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,"
                            "a_name) values (?,?,'','',0,0,0,?,?,?)"),
        { number, gcSn, order, note, s_.login.a_name });
    // Must be read before another insert replaces it.
    const qint64 id = db_.insertId();
    tx.commit();
    return id;
}

// The other slots keep their orders: taking 1 out of 0, 1, 2 leaves 0 and 2. moveSlot copes with
// such gaps because it looks for the nearest order, not for one more or less.
bool ConfigBuffer::removeSlot(qint64 id)
{
    db_.exec(QStringLiteral("delete from qmv_pzzctmp where id=? and a_name=?"), { id, s_.login.a_name });
    return changed();
}

bool ConfigBuffer::moveSlot(const QString& number, qint64 id, bool up)
{
    Transaction tx(db_);
    const Rows cur = db_.rows(QStringLiteral("select * from qmv_pzzctmp where id=? and a_name=?"), { id, s_.login.a_name });
    if (cur.empty()) {
        if (prompt_)
            prompt_->info(kRowGone);
        return false;
    }
    const qint64 order = cur.integer(0, "pz_order");
    // Up takes the largest order below the slot's, down the smallest above: with 0, 2 and 5,
    // moving 5 up finds 2. Without kSlotRows the first slot could trade places with the row of
    // reserve at -1.
    const Rows next = db_.rows(up ? QStringLiteral("select id,pz_order from qmv_pzzctmp where gl_djh=? and a_name=? "
                                                   "and %1 and pz_order<? order by pz_order desc,id desc limit 1")
                                          .arg(kSlotRows)
                                  : QStringLiteral("select id,pz_order from qmv_pzzctmp where gl_djh=? and a_name=? "
                                                   "and %1 and pz_order>? order by pz_order,id limit 1")
                                          .arg(kSlotRows),
        { number, s_.login.a_name, order });
    // At the edge nothing is told, unlike for a row that is gone.
    if (next.empty())
        return false;
    // Each row gets the order read from the other before either was written. Both updates share
    // the transaction, since the first alone would leave two slots with one order.
    db_.exec(QStringLiteral("update qmv_pzzctmp set pz_order=? where id=?"), { next.integer(0, "pz_order"), id });
    db_.exec(QStringLiteral("update qmv_pzzctmp set pz_order=? where id=?"), { order, next.integer(0, "id") });
    tx.commit();
    return true;
}

double ConfigBuffer::total(const QString& number, const QString& op)
{
    // Without an operator the rows of all operators under the number are summed. A number with no
    // rows gives a null sum, which reads as 0.
    if (op.isEmpty())
        return db_.value(QStringLiteral("select sum(pz_zje) from qmv_pzzctmp where gl_djh=?"), { number }).toDouble();
    return db_.value(QStringLiteral("select sum(pz_zje) from qmv_pzzctmp where a_name=? and gl_djh=?"), { op, number })
        .toDouble();
}

void ConfigBuffer::copyToTemplate(const QString& number, const QString& tmpl)
{
    Transaction tx(db_);
    // The old lines go even when the buffer has no slots; the template then ends up with no lines
    // and a total of 0.
    db_.exec(QStringLiteral("delete from qmv_pzmbnr where gl_djh=?"), { tmpl });
    // Slots without a part are stored too, though loadTemplate passes them over. The goods name is
    // not copied, as loading takes it from the goods row. Inserting in display order lets the new
    // ids follow that order.
    db_.exec(QStringLiteral("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
                            "select ?,gc_sn,g_sn,pz_dj,pz_sl,pz_zje,pz_order,bx_mc from qmv_pzzctmp "
                            "where gl_djh=? and a_name=? and %1 order by pz_order,id")
                 .arg(kSlotRows),
        { tmpl, number, s_.login.a_name });
    // Summed from the same operator's rows that were just copied, so the header agrees with its
    // lines: amounts of 25 and 40 put 65 in both columns.
    const double t = total(number, s_.login.a_name);
    db_.exec(QStringLiteral("update qmv_pzmb set mb_hjje=?,mb_xsje=? where gl_djh=?"), { t, t, tmpl });
    tx.commit();
}

} // namespace kav
