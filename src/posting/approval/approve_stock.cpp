/*
 * Posts stock documents into the stock ledger under rules held in a PostingKind: which rows to
 * insert, how stock, goods totals and serial numbers move, and which cost entry follows.
 * approveStockDocument checks the document and asks its questions first, then opens a transaction,
 * reads the header again, turns it approved and hands it to StockPosting. That class inserts the
 * ledger rows by insert-select, reads them back and applies them one by one, adding up their
 * amounts for the cost entry. The functions in stockapproval build column and SQL expression
 * pairs, whose aliases must match the joins of insertLedger.
 */
#include "posting/approval/approve_stock.h"

#include "core/db/db.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approval_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/ledger/stock_ledger.h"

namespace kav {

namespace stockapproval {

// Select expressions that make the header's department the ledger row's party. The subquery with
// coalesce yields an empty name when the department is not found, where a join would drop the
// line.
Columns departmentParty()
{
    return { { QStringLiteral("ghs_sn"), QStringLiteral("a.de_sn") },
        { QStringLiteral("ghs_name"),
            QStringLiteral("coalesce((select d.de_name from qmv_dept d where d.de_sn=a.de_sn limit 1),'')") } };
}

// `name` is placed between quotes in the SQL text itself, not bound, so it must be a fixed text
// without a single quote.
Columns fixedParty(const QString& name)
{
    return { { QStringLiteral("ghs_sn"), QStringLiteral("''") },
        { QStringLiteral("ghs_name"), QStringLiteral("'%1'").arg(name) } };
}

// The arguments are SQL expressions over the aliases of insertLedger, not values. One price fills
// both price columns and one amount both amount columns, matching the zero tax that commonColumns
// writes.
Columns plain(const QString& price, const QString& qty, const QString& amount, const QString& sysl)
{
    return { { QStringLiteral("gl_dj"), price }, { QStringLiteral("gl_taxdj"), price },
        { QStringLiteral("gl_sl"), qty }, { QStringLiteral("gl_zje"), amount }, { QStringLiteral("gl_je"), amount },
        { QStringLiteral("gl_sysl"), sysl } };
}

} // namespace stockapproval

namespace {

using approval::num;
using namespace stockapproval;

// Columns every stock kind writes alike.
Columns commonColumns(const PostingKind& k)
{
    // Aliases: a is the header, b the line, g the goods, u the handler, c the warehouse. The two
    // placeholders must stay the first in the statement and in this order, because insertLedger
    // binds the login name and today's date to them by position. A further placeholder in a kind's
    // column would shift the values bound after it.
    return { { QStringLiteral("gl_flag"), QStringLiteral("'%1'").arg(k.ledgerFlag) },
        { QStringLiteral("gl_djh"), QStringLiteral("a.gl_djh") },
        { QStringLiteral("gl_kdrq"), QStringLiteral("a.") + k.dateCol },
        { QStringLiteral("g_sn"), QStringLiteral("b.g_sn") }, { QStringLiteral("g_name"), QStringLiteral("g.g_name") },
        { QStringLiteral("g_jm"), QStringLiteral("g.g_jm") },
        { QStringLiteral("dw_name"), QStringLiteral("g.dw_name") },
        { QStringLiteral("gg_name"), QStringLiteral("g.gg_name") },
        { QStringLiteral("color_name"), QStringLiteral("g.color_name") },
        { QStringLiteral("gl_lr"), QStringLiteral("0") }, { QStringLiteral("gl_dzl"), QStringLiteral("1") },
        { QStringLiteral("u_name"), QStringLiteral("u.u_name") },
        { QStringLiteral("a_name"), QStringLiteral("b.a_name") },
        { QStringLiteral("ck_sn"), QStringLiteral("c.ck_sn") },
        { QStringLiteral("ck_name"), QStringLiteral("c.ck_name") }, { QStringLiteral("gl_fdmc"), QStringLiteral("''") },
        { QStringLiteral("gl_dqkc"), QStringLiteral("0") }, { QStringLiteral("gl_kc"), QStringLiteral("0") },
        { QStringLiteral("gl_kczje"), QStringLiteral("0") }, { QStringLiteral("gl_sqsl"), QStringLiteral("0") },
        { QStringLiteral("gl_sqje"), QStringLiteral("0") }, { QStringLiteral("gl_tax"), QStringLiteral("0") },
        { QStringLiteral("gl_taxje"), QStringLiteral("0") }, { QStringLiteral("gl_lsj"), QStringLiteral("0") },
        { QStringLiteral("gl_checker"), QStringLiteral("?") }, { QStringLiteral("gl_chkrq"), QStringLiteral("?") },
        { QStringLiteral("gl_note"), QStringLiteral("a.") + k.noteCol },
        { QStringLiteral("g_xlh"), QStringLiteral("b.g_xlh") } };
}

// Several header rows can carry one number. The rule lastHeader picks the one with the highest id,
// otherwise the lowest is taken; the result is empty when there is none.
Rows documentHeader(Db& db, const PostingKind& k, const QString& djh)
{
    return db.rows(QStringLiteral("select * from %1 where gl_djh=? order by id %2 limit 1")
                       .arg(k.headerTable, k.stock.lastHeader ? QStringLiteral("desc") : QString()),
        { djh });
}

// Returns the text to warn with, or an empty string when posting may go on. It looks up the same
// master data that insertLedger joins, so a gap is named to the operator before anything is
// written. Each insert is checked with its own warehouse column, since a kind may post to more
// than one warehouse.
QString masterRefusal(Db& db, const PostingKind& k, const Rows& head, const QString& djh)
{
    if (!approval::exists(db, QStringLiteral("qmv_user"), QStringLiteral("u_sn"), head.text(0, "u_sn")))
        return approval::kMissingHandler;
    for (const LedgerInsert& in : k.stock.inserts) {
        if (!approval::exists(db, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_sn"), head.text(0, in.warehouseCol)))
            return approval::kMissingWarehouse;
    }
    const QString goods = approval::missingGoods(db, k.lineTable, djh, k.stock.lineCondition);
    return goods.isEmpty() ? QString() : approval::missingGoodsText(goods);
}

// Posts one document whose header is already marked approved. It opens no transaction of its own
// and relies on the caller's, and run() is meant for a single call: a second would insert the
// ledger rows again.
class StockPosting {
public:
    StockPosting(Session& s, const PostingKind& k, const QString& djh, const Rows& head)
        : s_(s)
        , db_(s.db())
        , kind_(k)
        , k_(k.stock)
        , djh_(djh)
        , head_(head)
        , date_(head.text(0, k.dateCol))
    { }

    void run()
    {
        // Marks are set before the inserts, so that the insert-selects and the line condition read
        // the marked lines.
        if (!k_.lineMarks.isEmpty())
            db_.exec(QStringLiteral("update %1 set %2 where gl_djh=?").arg(kind_.lineTable, k_.lineMarks), { djh_ });
        if (k_.beforeInsert)
            k_.beforeInsert(s_, djh_, head_.text(0, "ck_sn"));
        for (const LedgerInsert& in : k_.inserts)
            insertLedger(in);
        // checkYhspKc runs once either way: here, before a row moves stock, or after the log when
        // lateHooks is set.
        if (!k_.lateHooks)
            checkYhspKc(s_);
        // A stocktake also needs the counted quantity pd_sl, which is on the document line and not
        // in the ledger. The join on id2 finds that line, so the kind's columns must fill id2 to
        // match.
        const Rows rows = k_.stock == StockMove::SetCounted
            ? db_.rows(QStringLiteral("select a.*,b.pd_sl from qmv_goodslist a,%1 b "
                                      "where a.gl_djh=b.gl_djh and a.id2=b.id2 and a.gl_djh=? order by a.id")
                           .arg(kind_.lineTable),
                { djh_ })
            : db_.rows(QStringLiteral("select * from qmv_goodslist where gl_djh=? order by id"), { djh_ });
        double sum = 0;
        for (int i = 0; i < rows.size(); ++i) {
            sum += rows.number(i, "gl_zje");
            postRow(rows, i);
        }
        // With halfCount two ledger rows count as one in the log, so 6 rows are logged as 3.
        const int n = k_.halfCount ? rows.size() / 2 : rows.size();
        saveLog(s_, k_.logText.arg(djh_).arg(n));
        if (k_.lateHooks) {
            checkYhspKc(s_);
            // The first seven characters of the date are passed, which for a date written
            // 2024-05-17 is 2024-05.
            monthKcHook(s_, head_.text(0, "ck_sn"), date_.left(7));
        }
        // The ledger amounts are decimals of 8 places; their sum is taken as
        // such, so differences that cancel out leave no entry of a binary rest.
        costEntry(numeric8(sum));
    }

private:
    // Merges the common columns with those of `in` and copies the document's lines into the ledger
    // in one statement.
    void insertLedger(const LedgerInsert& in)
    {
        QStringList cols, values;
        for (const auto& c : commonColumns(kind_) + in.columns) {
            // Replacing the value in place keeps the column list free of duplicates, which SQL
            // would reject, and leaves the order of the remaining expressions, and so of the
            // placeholders, unchanged.
            const int at = cols.indexOf(c.first);
            if (at >= 0) { // a kind's own value replaces the common one
                values[at] = c.second;
                continue;
            }
            cols << c.first;
            values << c.second;
        }
        const QString condition = k_.lineCondition.isEmpty() ? QString() : QStringLiteral(" and ") + k_.lineCondition;
        // The header is joined by id and not by number, so another header row with the same number
        // cannot double the lines. Ordering by b.id gives the ledger rows the order of the lines,
        // which run() follows when it reads them back by id.
        db_.exec(QStringLiteral("insert into qmv_goodslist (%1) select %2 from %3 b join %4 a on a.id=? "
                                "join qmv_goods g on g.g_sn=b.g_sn join qmv_user u on u.u_sn=a.u_sn "
                                "join qmv_ckxx c on c.ck_sn=a.%5 where b.gl_djh=?%6 order by b.id")
                     .arg(cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), kind_.lineTable,
                         kind_.headerTable, in.warehouseCol, condition),
            { s_.login.a_name, approval::todayText(), head_.integer(0, "id"), djh_ });
        // The inner joins silently drop a line whose goods, handler or warehouse is gone, and a
        // duplicate master row would multiply it. Comparing the counts under the same condition
        // catches this: 5 lines but 4 inserted rows end in postingChanged.
        const int inserted = db_.changes();
        const int lines
            = db_.value(QStringLiteral("select count(*) from %1 b where b.gl_djh=?%2").arg(kind_.lineTable, condition),
                     { djh_ })
                  .toInt();
        if (inserted != lines)
            approval::postingChanged(djh_, QStringLiteral("lines without master data"));
    }

    // Applies one ledger row in a fixed order: warehouse stock, goods total, requisition, ledger
    // replay, average price, serial numbers.
    void postRow(const Rows& rows, int i)
    {
        const QString goods = rows.text(i, "g_sn"), warehouse = rows.text(i, "ck_sn");
        const double sl = rows.number(i, "gl_sl"), price = rows.number(i, "gl_dj");
        switch (k_.stock) {
        case StockMove::SetCounted:
            // The count replaces the stock instead of adding to it: with 10 on the books and 8
            // counted, both quantities become 8.
            db_.exec(QStringLiteral("update qmv_kcsp set kc_sl=?,kc_zsl=? where ck_sn=? and g_sn=?"),
                { rows.number(i, "pd_sl"), rows.number(i, "pd_sl"), warehouse, goods });
            break;
        case StockMove::Add:
        case StockMove::Subtract: {
            // Subtract turns the sign, so a row of 3 moves stock by -3. Written as 0.0 - sl, a
            // quantity of 0 stays plain 0 and does not become negative zero.
            const double d = k_.stock == StockMove::Add ? sl : 0.0 - sl;
            db_.exec(
                QStringLiteral(
                    "update qmv_kcsp set kc_sl=numeric8(kc_sl+?),kc_zsl=numeric8(kc_zsl+?) where ck_sn=? and g_sn=?"),
                { d, d, warehouse, goods });
            // No stock row for these goods in this warehouse yet: one is created with the movement
            // as its quantity, negative for a subtraction, and the row's price as its starting
            // kc_cbj.
            if (db_.changes() == 0)
                db_.exec(QStringLiteral(
                             "insert into qmv_kcsp (kc_sl,kc_zsl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,0,?,?)"),
                    { d, d, price, goods, warehouse });
            break;
        }
        }
        // AddWithAverage is left out here because its addition waits until the ledger row has been
        // replayed.
        if (k_.goods == GoodsMove::Add || k_.goods == GoodsMove::Subtract)
            db_.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?) where g_sn=?"),
                { k_.goods == GoodsMove::Add ? sl : 0.0 - sl, goods });
        // The quantity is divided by g_zhxs, with 1 standing in for null or 0. With sl 24 and
        // g_zhxs 12, ly_hhsl falls by 2; a negative sl raises it. For these kinds id2 must hold
        // the id of the requisition line.
        if (k_.returnsToRequisition)
            // Counted in the requisition line's own unit, like its quantity.
            db_.exec(QStringLiteral("update qmv_bmlysp set ly_hhsl=numeric8(ly_hhsl-(?)/coalesce(nullif(g_zhxs,0),1)) "
                                    "where id=?"),
                { sl, rows.integer(i, "id2") });
        recalcGoodsList(s_, rows.integer(i, "id"));
        // The total is raised first and the average updated after it, both following the replay of
        // this row.
        if (k_.goods == GoodsMove::AddWithAverage) {
            db_.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?) where g_sn=?"), { sl, goods });
            updateGoodsAverage(s_, goods, price);
        }
        const QString serials = rows.text(i, "g_xlh");
        switch (k_.serials) {
        case SerialMove::BySign:
            // The in row brings the serial numbers, the out row takes them out of the sending warehouse.
            // Told apart by the sign, not by "1 or more": a fractional in row (0.5) would otherwise count
            // as an out row and delete the serials from the receiving warehouse, losing serial stock.
            if (sl > 0)
                setXlhSl(s_, goods, warehouse, serials, true, date_);
            else
                deleteXlhCk(s_, goods, warehouse, serials);
            break;
        // Unlike the out row of BySign, which calls deleteXlhCk, this goes through setXlhSl with
        // its in flag false.
        case SerialMove::Out:
            setXlhSl(s_, goods, warehouse, serials, false, date_);
            break;
        case SerialMove::In:
            setXlhSl(s_, goods, warehouse, serials, true, date_);
            break;
        case SerialMove::Counted:
            setXlhPd(s_, goods, warehouse, serials, true, date_);
            break;
        case SerialMove::AddNew:
            addXlhIn(s_, goods, warehouse, serials, date_);
            break;
        }
    }

    // The cost difference of the stock that left or came without a sale.
    void costEntry(double sum)
    {
        double amount = 0;
        switch (k_.cost) {
        case CostEntry::None:
            return;
        // A sum of exactly 0 books nothing. This relies on the rounding in run(): 0.1 + 0.2 - 0.3
        // leaves a tiny binary rest that numeric8 turns into 0.
        case CostEntry::NonZeroSum:
        case CostEntry::SignOfSum:
            if (sum == 0)
                return;
            amount = sum;
            break;
        // Takes the header's total with its sign turned, so 120 is booked as -120, and ignores the
        // ledger sum. Only a null total skips the entry; a total of 0 still writes one.
        case CostEntry::HeaderTotal:
            if (head_.raw(0, "ly_zje").isNull())
                return;
            amount = generalNumber(0.0 - num(head_.text(0, "ly_zje")));
            break;
        }
        // Losses and requisitions are expenses whatever the sign, overflows and
        // department returns income; a stocktake books by the sign of its sum.
        bool expense = false;
        // The amount keeps its sign either way: a stocktake sum of -30 becomes an expense of -30,
        // a sum of 30 an income of 30.
        if (k_.cost == CostEntry::SignOfSum)
            expense = amount < 0;
        else
            expense = k_.costIsExpense;
        const QString kind = expense ? QStringLiteral("费用") : QStringLiteral("收入");
        db_.exec(
            QStringLiteral("insert into qmv_yyfy (gl_djh,fy_rq,fy_lx,fy_sc,fy_flag,fy_je,u_sn,fy_note,a_name,de_sn,"
                           "fy_kmmc,fy_chk) values (?,?,?,?,?,?,?,?,?,?,'现金','1')"),
            { djh_, date_, kind, kind, expense ? QStringLiteral("1") : QStringLiteral("2"), amount,
                head_.text(0, "u_sn"), k_.costNote + djh_ + k_.costSuffix, s_.login.a_name,
                k_.costDepartment ? head_.text(0, "de_sn") : QStringLiteral("100001") });
    }

    Session& s_;
    Db& db_;
    // Both references point into the caller's PostingKind, which must outlive this object; k_ is
    // its stock part.
    const PostingKind& kind_;
    const Rules& k_;
    QString djh_;
    Rows head_;
    // The document's own date, used for the serial numbers, the month hook and the cost entry. The
    // approval date in the ledger is today's instead.
    QString date_;
};

} // namespace

// Null both for a number of no known kind and for a kind without ledger inserts, so callers must
// test the result before using it.
const PostingKind* stockDocKindOf(const QString& djh)
{
    const PostingKind* k = postingKindOfNumber(djh);
    return k && !k->stock.inserts.isEmpty() ? k : nullptr;
}

// The checks run twice, first so that questions and refusals come before the transaction opens,
// then on a fresh read inside it, because the document may have changed while the operator was
// answering.
ApproveResult approveStockDocument(
    Session& session, Prompt& prompt, const QString& kind, const QString& djh, const ApproveOptions& options)
{
    const PostingKind& k = postingKind(kind);
    // A kind without inserts is a caller's mistake and not a state of the document, so it throws
    // instead of returning a result.
    if (k.stock.inserts.isEmpty())
        throw DbError(QStringLiteral("no stock posting of kind %1").arg(kind));
    Db& db = session.db();
    if (djh.isEmpty())
        return ApproveResult::NotFound;
    if (k.stock.needsLines && !approval::exists(db, k.lineTable, QStringLiteral("gl_djh"), djh))
        return ApproveResult::NotFound;
    const Rows head = documentHeader(db, k, djh);
    if (head.empty())
        return ApproveResult::NotFound;
    if (!approval::shownDocumentHolds(session, &prompt, k.headerTable, k.statusCol, djh, options.shownId))
        return ApproveResult::Refused;
    if (head.integer(0, k.statusCol) == 1)
        return ApproveResult::AlreadyApproved;
    // Asked before the transaction starts, so none is held open while the operator decides. A
    // refusal and a declined question are reported as different results.
    if (!k.stock.shortageWarehouse.isEmpty()) {
        const auto go = approval::askShortage(
            session, prompt, getKcbzMsg(session, djh, head.text(0, k.stock.shortageWarehouse), k.code));
        if (go != approval::Go::On)
            return go == approval::Go::Refused ? ApproveResult::Refused : ApproveResult::Declined;
    }
    const QString refusal = masterRefusal(db, k, head, djh);
    if (!refusal.isEmpty()) {
        prompt.warn(refusal);
        return ApproveResult::Refused;
    }

    // One transaction: posted step by step, a failure part way would leave an
    // approved document whose ledger rows and stock are only partly written.
    Transaction tx(db);
    const Rows now = documentHeader(db, k, djh);
    if (now.empty())
        return ApproveResult::NotFound;
    // Deleted while the question was open, its number taken by a newer one.
    if (!approval::shownDocumentHolds(session, &prompt, k.headerTable, k.statusCol, djh, options.shownId))
        return ApproveResult::Refused;
    if (now.integer(0, k.statusCol) == 1)
        return ApproveResult::AlreadyApproved;
    // The condition on status 0 makes the row count the proof that this call did the approving;
    // any count other than 1 goes to postingChanged before a ledger row is written.
    db.exec(QStringLiteral("update %1 set %2=1,%3checker=?,%3chkrq=? where id=? and %2=0")
                .arg(k.headerTable, k.statusCol, k.prefix),
        { session.login.a_name, approval::todayText(), now.integer(0, "id") });
    if (db.changes() != 1)
        approval::postingChanged(djh, QStringLiteral("status"));
    // Removes other header rows of this number that are still pending. It must follow the update:
    // before it, the document's own row would have status 0 too and be deleted.
    db.exec(QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(k.headerTable, k.statusCol), { djh });
    // Works from the header read inside the transaction, not from the earlier `head`, which may be
    // out of date by now.
    StockPosting(session, k, djh, now).run();
    tx.commit();
    return ApproveResult::Posted;
}

} // namespace kav
