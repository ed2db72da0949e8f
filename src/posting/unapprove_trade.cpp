// Un-approval of the purchase and sales documents (CJ CT XS XT XH).
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval_frame.h"
#include "posting/approve_payments.h"
#include "posting/member_gifts.h"
#include "posting/running_balances.h"
#include "posting/serial_stock.h"
#include "posting/stock_checks.h"
#include "posting/stock_ledger.h"
#include "posting/unapprove_frame.h"

#include <QHash>

namespace kav::unapproval {

namespace {

const QString kStockInBlocks = QStringLiteral("该单据%1已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，"
                                              "\r\n\r\n然后再取消审核！");
const QString kStockOutBlocks = QStringLiteral("该单据%1已有出库信息，不能取消审核！\r\n\r\n请在商品出库单中删除该单据的所有信息，"
                                               "\r\n\r\n然后再取消审核！");

// Refused while rows of a stock-in or stock-out document were made against the number.
Check blockedBy(const QString& sql, const QString& text)
{
    // Both strings are captured by value because the check is stored in the static table of kinds
    // and runs long after blockedBy has returned.
    return [sql, text](Session& s, Prompt& p, const Doc& d) {
        if (s.db().value(sql, {d.djh}).isEmpty())
            return Step::Go;
        p.info(text.arg(d.djh));
        return Step::Refused;
    };
}

// Used by the kinds whose un-approval takes goods out of stock, CJ and XT; CT and XS bring goods
// back and ask nothing.
Check stockQuestion(const QString& kind)
{
    return [kind](Session& s, Prompt& p, const Doc& d) {
        return shortage(s, p, getKcbzMsg(s, d.djh, d.warehouse, kind));
    };
}

// Everything the approval wrote under the number besides its stock: cash,
// party and invoice rows, expenses, and the receipts and payments registered
// against the document with all their postings; then every balance they
// touched is replayed from the earliest date concerned.
void removeTradePosting(Session& s, const Doc& d, const QString& partyType, bool expenses)
{
    Db& db = s.db();
    // Collects the balances to replay while rows are being removed; nothing is recomputed until
    // run at the end.
    approval::BalanceReplays replays;
    // The header's own party is entered from the document date, whatever rows the lookups further
    // down find.
    replays.party(d.party, partyType, d.date);
    replays.invoice(d.party, partyType, d.date);
    // Read before anything is deleted: the qmv_ysyfk_dj rows that lead to these receipts and
    // payments go in a later step, and without them their postings could not be found.
    const Rows registered = db.rows(
        QStringLiteral("select gl_djh from qmv_ysyfk_dj where gl_djh2=? and gl_djh<>'' order by id"), {d.djh});
    for (int i = 0; i < registered.size(); ++i)
        removePaymentPosting(s, registered.text(i, 0));
    // The callers must have finished replayWithout for each line by now, since it starts from the
    // ledger rows deleted here.
    db.exec(QStringLiteral("delete from qmv_goodslist where gl_djh=?"), {d.djh});
    // cashOf, partiesOf and invoicesOf each stand before the delete that uses the same condition.
    // Once those rows are gone, nothing would tell which accounts and dates they touched.
    replays.cashOf(db, QStringLiteral("gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_xjyh where gl_djh=?"), {d.djh});
    if (expenses)
        db.exec(QStringLiteral("delete from qmv_yyfy where gl_djh=?"), {d.djh});
    // The number is bound twice: rows may carry it as their own number or as the document they
    // refer to in gl_djh2.
    replays.partiesOf(db, QStringLiteral("gl_djh=? or gl_djh2=?"), {d.djh, d.djh});
    db.exec(QStringLiteral("delete from qmv_ysyfk where gl_djh=? or gl_djh2=?"), {d.djh, d.djh});
    db.exec(QStringLiteral("delete from qmv_ysyfk_dj where gl_djh=? or gl_djh2=?"), {d.djh, d.djh});
    replays.invoicesOf(db, QStringLiteral("gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_fpdjb where gl_djh=?"), {d.djh});
    // Comes after the last delete, so the replayed balances no longer contain the document.
    replays.run(s);
}

// The order lines a receipt or bill filled count its quantities back out.
void orderProgressBack(Session& s, const Doc& d, bool sales)
{
    // Order progress is counted only under its setting, cs_cs008 for sales and cs_cs007 for
    // purchases; with it off, the order lines are left untouched.
    if (!(sales ? s.settings.cs_cs008() : s.settings.cs_cs007()))
        return;
    Db& db = s.db();
    const QString orders = sales ? QStringLiteral("qmv_xssp") : QStringLiteral("qmv_cgsp");
    const QString lines = sales ? QStringLiteral("qmv_lsxssp") : QStringLiteral("qmv_jhsp");
    const QString done = sales ? QStringLiteral("ls_cksl") : QStringLiteral("jh_rksl");
    const QString open = sales ? QStringLiteral("ls_dhbz") : QStringLiteral("jh_qxsl");
    const QString qty = sales ? QStringLiteral("ls_sl") : QStringLiteral("jh_sl");
    // The document line's id3 names the order line it filled, and the goods must match as well;
    // lines not made from an order find no partner and drop out.
    const Rows r = db.rows(QStringLiteral("select a.id2,c.%1 from %2 a,%3 c where a.id2=c.id3 and a.g_sn=c.g_sn "
                                          "and c.gl_djh=? order by a.id")
                               .arg(qty, orders, lines),
                           {d.djh});
    for (int i = 0; i < r.size(); ++i) {
        const qint64 line = r.integer(i, "id2");
        // Takes this line's quantity off the order line and resets the open column: with 10 done
        // and a receipt of 4, 6 stay done.
        db.exec(QStringLiteral("update %1 set %2=%2-(?),%3=0 where id2=?").arg(orders, done, open), {r.number(i, qty), line});
        db.exec(QStringLiteral("update %1 set %2=0 where %2<=0 and id=?").arg(orders, done), {line});
    }
}

void monthHooks(Session& s, const Doc& d)
{
    // Runs as the last step of the reversals that use it, after the stock rows have been changed.
    // The month is the first seven characters of the date, 2024-03 for 2024-03-15.
    checkYhspKc(s);
    monthKcHook(s, d.warehouse, d.date.left(7));
}

// The stock of one ledger row moves back. `gone` is what left or entered the
// stock quantity kc_sl (a line may book its quantity without moving goods),
// `book` what moved the book quantity kc_zsl, `sold` the sold quantity.
struct Back {
    // The values are added as they stand, so the caller sets the sign: negative takes away,
    // positive gives back.
    double gone = 0, book = 0, sold = 0;
};

void stockBack(Db& db, const QString& goods, const QString& warehouse, const Back& b)
{
    // This is an update only: if the warehouse has no row for the goods, nothing is written.
    db.exec(QStringLiteral("update qmv_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+?,kc_xssl=kc_xssl+? where ck_sn=? and g_sn=?"),
            {b.gone, b.book, b.sold, warehouse, goods});
}

// A purchase receipt: the goods leave again, the serial numbers it brought in
// are deleted everywhere, the goods-wide average is recomputed.
void reverseCgjh(Session& s, const Doc& d, bool keep)
{
    Db& db = s.db();
    // r is the quantity that really entered stock, 0 when jh_rksl is 0. The pseudo goods 00000000
    // are skipped, as stockRows does for this kind.
    const Rows rows = db.rows(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.g_xlh,iif(b.jh_rksl=0,0,b.jh_zsl) as r "
                                             "from qmv_goodslist a join qmv_jhsp b on a.gl_djh=b.gl_djh and a.id2=b.id2 "
                                             "and a.g_sn=b.g_sn where a.g_sn<>'00000000' and a.gl_djh=? order by a.id"),
                              {d.djh});
    for (int i = 0; i < rows.size(); ++i) {
        const QString g = rows.text(i, "g_sn");
        const double r = rows.number(i, "r");
        // A line with gl_sl 5 but jh_rksl 0 lowers kc_zsl by 5 and leaves kc_sl alone. Writing 0.0
        // - r gives a plain 0 for r 0, where a unary minus would give -0.0.
        stockBack(db, g, d.warehouse, {0.0 - r, 0.0 - rows.number(i, "gl_sl"), 0});
        // Must run while the ledger row still exists; removeTradePosting deletes it after the
        // loop.
        replayWithout(s, rows.integer(i, "id"));
        // g_kc falls by the goods really received, while g_cgpl drops by one for each ledger row,
        // whatever its quantity.
        db.exec(QStringLiteral("update qmv_goods set g_kc=g_kc-(?),g_cgpl=g_cgpl-1 where g_sn=?"), {r, g});
        updateGoodsAverage(s, g, rows.number(i, "gl_dj"));
        deleteXlh(s, g, rows.text(i, "g_xlh"));
    }
    // With keep set the header stays approved and only the postings are undone; the other steps
    // run either way.
    if (!keep)
        db.exec(QStringLiteral("update qmv_jhd set j_status=0,j_chkrq='',j_checker='',j_hkje=0 where gl_djh=?"), {d.djh});
    removeTradePosting(s, d, kSupplierAccount, true);
    // Still finds the receipt lines, because removeTradePosting deletes postings and leaves
    // qmv_jhsp alone.
    orderProgressBack(s, d, false);
    monthHooks(s, d);
}

// Returns post every line, the pseudo goods included, so every line goes back.
Rows everyLedgerRow(Db& db, const QString& djh)
{
    // Unlike the queries for CJ and XS there is no filter on 00000000 and no join to the document
    // lines, so gl_sl is the only quantity the returns work with.
    return db.rows(QStringLiteral("select id,g_sn,gl_sl,gl_dj,g_xlh,gl_kdrq,ck_sn from qmv_goodslist where gl_djh=? "
                                  "order by id"),
                   {djh});
}

// A purchase return: the goods and their serial numbers come back.
void reverseCgth(Session& s, const Doc& d, bool keep)
{
    Db& db = s.db();
    const Rows rows = everyLedgerRow(db, d.djh);
    for (int i = 0; i < rows.size(); ++i) {
        const QString g = rows.text(i, "g_sn");
        const double q = rows.number(i, "gl_sl");
        // A return's gl_sl is negative in the ledger, so subtracting it puts goods back: -3 raises
        // the stock by 3.
        moveStock(db, g, d.warehouse, 0.0 - q);
        replayWithout(s, rows.integer(i, "id"));
        db.exec(QStringLiteral("update qmv_goods set g_kc=g_kc-(?),g_cgpl=g_cgpl+1 where g_sn=?"), {q, g});
        updateGoodsAverage(s, g, rows.number(i, "gl_dj"));
        // The serial numbers still exist and are switched back into stock, dated by the ledger
        // row's gl_kdrq, where the sales reversals pass the document date.
        setXlhSl(s, g, d.warehouse, rows.text(i, "g_xlh"), true, rows.text(i, "gl_kdrq"));
    }
    if (!keep)
        db.exec(QStringLiteral("update qmv_thd set th_status=0,th_chkrq='',th_checker='',th_hkje=0 where gl_djh=?"), {d.djh});
    removeTradePosting(s, d, kSupplierAccount, false);
    monthHooks(s, d);
}

// The member's share of a point-of-sale document goes back, and its POS record.
void posRecordBack(Session& s, const Doc& d, const QString& mode)
{
    Db& db = s.db();
    // Taken from the header row read before the reversal began, so updates to the header do not
    // affect it. A sale without a member skips the member step but still loses its POS rows.
    const QString member = d.head.text(0, "hy_sn");
    if (!member.isEmpty())
        unCheckHyXf(s, d.djh, member, mode);
    db.exec(QStringLiteral("delete from qmv_posxsd where gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_posxssp where gl_djh=?"), {d.djh});
}

// A sales bill: the goods and serial numbers come back; a POS sale gives the
// member's share back; a bill made at the front desk is deleted and its
// configuration sheet opened again.
void reverseSpxs(Session& s, const Doc& d, bool keep)
{
    Db& db = s.db();
    // distinct keeps a ledger row from being reversed twice when it matches several bill lines
    // that give the same r.
    const Rows rows = db.rows(QStringLiteral("select distinct a.id,a.gl_sl,a.g_sn,a.g_xlh,iif(b.ls_cksl=0,0,b.ls_zsl) as r "
                                             "from qmv_goodslist a join qmv_lsxssp b on a.gl_djh=b.gl_djh and a.id2=b.id2 "
                                             "and a.g_sn=b.g_sn where a.g_sn<>'00000000' and a.gl_djh=? order by a.id"),
                              {d.djh});
    for (int i = 0; i < rows.size(); ++i) {
        const QString g = rows.text(i, "g_sn");
        const double r = rows.number(i, "r"), q = rows.number(i, "gl_sl");
        db.exec(QStringLiteral("update qmv_goods set g_kc=g_kc+?,g_xspl=g_xspl-1 where g_sn=?"), {r, g});
        // For a line of 5 with ls_cksl 0, r is 0 and q is 5: kc_sl stays, kc_zsl rises by 5 and
        // kc_xssl falls by 5.
        stockBack(db, g, d.warehouse, {r, q, 0.0 - q});
        replayWithout(s, rows.integer(i, "id"));
        setXlhSl(s, g, d.warehouse, rows.text(i, "g_xlh"), true, d.date);
    }
    // ls_dhbz comes from the header as loaded, so it still marks a POS sale although the update
    // below sets the column to 0.
    if (d.head.integer(0, "ls_dhbz") == 1)
        posRecordBack(s, d, QStringLiteral("unXS"));
    if (!keep)
        db.exec(QStringLiteral("update qmv_lsxsd set ls_dhbz=0,ls_status=0,ls_chkrq='',ls_checker='',ls_hkje=0 "
                               "where gl_djh=?"),
                {d.djh});
    // The sheet is reopened before the bill is deleted. This branch does not depend on keep.
    if (approval::exists(db, QStringLiteral("qmv_pzzc"), QStringLiteral("gl_djh"), d.djh)) {
        db.exec(QStringLiteral("update qmv_pzzc set pz_flag=0 where gl_djh=?"), {d.djh});
        db.exec(QStringLiteral("delete from qmv_lsxsd where gl_djh=?"), {d.djh});
        db.exec(QStringLiteral("delete from qmv_lsxssp where gl_djh=?"), {d.djh});
    }
    removeTradePosting(s, d, kCustomerAccount, true);
    orderProgressBack(s, d, true);
    monthHooks(s, d);
}

// A sales return: the returned goods and serial numbers leave stock again.
void reverseXsth(Session& s, const Doc& d, bool keep)
{
    Db& db = s.db();
    const Rows rows = everyLedgerRow(db, d.djh);
    for (int i = 0; i < rows.size(); ++i) {
        const QString g = rows.text(i, "g_sn");
        const double q = rows.number(i, "gl_sl");
        // q is negative here too, so adding it takes the returned goods out: -2 lowers g_kc by 2.
        // g_xspl is left as it is, unlike in reverseSpxs.
        moveGoods(db, g, q);
        // The same sign raises the sold quantity again: with q -2, 0.0 - q adds 2 to kc_xssl.
        stockBack(db, g, d.warehouse, {q, q, 0.0 - q});
        replayWithout(s, rows.integer(i, "id"));
        setXlhSl(s, g, d.warehouse, rows.text(i, "g_xlh"), false, d.date);
    }
    // Any nonzero th_qk counts as a POS return, whereas a sale needs ls_dhbz to be exactly 1.
    if (d.head.raw(0, "th_qk").toInt() != 0)
        posRecordBack(s, d, QStringLiteral("unXT"));
    if (!keep)
        db.exec(QStringLiteral("update qmv_xsthd set th_qk=0,th_status=0,th_chkrq='',th_checker='',th_hkje=0 "
                               "where gl_djh=?"),
                {d.djh});
    removeTradePosting(s, d, kCustomerAccount, false);
    monthHooks(s, d);
}

// A goods exchange (no entry form): its ledger rows in their own warehouses,
// its sales rows, customer and cash rows.
void reverseXshh(Session& s, const Doc& d, bool)
{
    Db& db = s.db();
    const Rows rows = db.rows(QStringLiteral("select id,g_sn,gl_sl,ck_sn from qmv_goodslist where g_sn<>'00000000' "
                                             "and gl_djh=? order by id"),
                              {d.djh});
    for (int i = 0; i < rows.size(); ++i) {
        const QString g = rows.text(i, "g_sn");
        const double q = rows.number(i, "gl_sl");
        db.exec(QStringLiteral("update qmv_goods set g_kc=g_kc+?,g_xspl=g_xspl-1 where g_sn=?"), {q, g});
        // The warehouse comes from each ledger row and not from the header, so one exchange may
        // touch several warehouses.
        stockBack(db, g, rows.text(i, "ck_sn"), {q, q, 0.0 - q});
        replayWithout(s, rows.integer(i, "id"));
    }
    // The header is reset unconditionally; the keep flag is not read, in line with
    // honoursKeepApproved being false for XH.
    db.exec(QStringLiteral("update qmv_xshhd set ls_status=0,ls_chkrq='',ls_checker='' where gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_goodslist where gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_lsxsd where gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_lsxssp where gl_djh=?"), {d.djh});
    // Follows the order used in removeTradePosting: note the affected accounts, delete their rows,
    // then replay once everything is gone.
    approval::BalanceReplays replays;
    replays.party(d.party, kCustomerAccount, d.date);
    replays.partiesOf(db, QStringLiteral("gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_ysyfk where gl_djh=?"), {d.djh});
    replays.cashOf(db, QStringLiteral("gl_djh=?"), {d.djh});
    db.exec(QStringLiteral("delete from qmv_xjyh where gl_djh=?"), {d.djh});
    replays.run(s);
}

// Fills in what the kinds share. The prefix h yields the status and approver columns, so j_ gives
// j_status and j_checker; rights, checks, texts and the reversal are left to makeKinds.
Kind tradeBase(const char* code, const char* header, const char* h, const char* dateCol, bool sales)
{
    Kind k;
    k.code = QString::fromLatin1(code);
    k.header = QString::fromLatin1(header);
    const QString p = QString::fromLatin1(h);
    k.status = p + QStringLiteral("status");
    k.dateCol = QString::fromLatin1(dateCol);
    k.warehouseCol = QStringLiteral("ck_sn");
    k.partyCol = sales ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    k.approverCol = p + QStringLiteral("checker");
    k.rightModule = sales ? QStringLiteral("xsgl") : QStringLiteral("cggl");
    k.honoursKeepApproved = true;
    k.confirmText = QStringLiteral("您的操作将取消当前选中的已审核单据：%1，确认吗？");
    return k;
}

// Each kind is completed before it is inserted, because the hash stores a copy and later changes
// to the local variable would not reach it.
QHash<QString, Kind> makeKinds()
{
    QHash<QString, Kind> kinds;
    Kind cj = tradeBase("CJ", "qmv_jhd", "j_", "j_jhrq", false);
    cj.rightPos = cj.approverRightPos = 3;
    cj.noRightText = QStringLiteral("您没有取消审核采购进货单的权限！");
    // Looks for the number in gl_djh of the stock-in lines, while the XS check below searches
    // gl_djh2 of the stock-out lines.
    cj.blocking = blockedBy(QStringLiteral("select gl_djh from qmv_rksp where gl_djh=? limit 1"), kStockInBlocks);
    cj.afterConfirm = stockQuestion(QStringLiteral("CJ"));
    cj.logText = QStringLiteral("取消审核采购进货单%1");
    cj.reverse = reverseCgjh;
    kinds.insert(cj.code, cj);

    Kind ct = tradeBase("CT", "qmv_thd", "th_", "th_thrq", false);
    ct.rightPos = ct.approverRightPos = 6;
    ct.noRightText = QStringLiteral("您没有取消审核采购退货单的权限！");
    // CT alone among these kinds sets this: its un-approve right is not asked for when the
    // document stays approved.
    ct.rightSkippedWhenKeepingApproval = true;
    ct.logText = QStringLiteral("取消审核采购退货单%1");
    ct.reverse = reverseCgth;
    kinds.insert(ct.code, ct);

    Kind xs = tradeBase("XS", "qmv_lsxsd", "ls_", "ls_xsrq", true);
    xs.rightPos = xs.approverRightPos = 3;
    xs.noRightText = QStringLiteral("您没有取消审核商品销售单的权限！");
    xs.blocking = blockedBy(QStringLiteral("select gl_djh from qmv_cksp where gl_djh2=? limit 1"), kStockOutBlocks);
    xs.logText = QStringLiteral("取消审核商品销售单%1");
    xs.reverse = reverseSpxs;
    kinds.insert(xs.code, xs);

    Kind xt = tradeBase("XT", "qmv_xsthd", "th_", "th_xsrq", true);
    xt.rightPos = xt.approverRightPos = 6;
    xt.noRightText = QStringLiteral("您没有取消审核销售退货单的权限！");
    xt.afterConfirm = stockQuestion(QStringLiteral("XT"));
    xt.logText = QStringLiteral("取消审核商品退货单%1");
    xt.reverse = reverseXsth;
    kinds.insert(xt.code, xt);

    Kind xh = tradeBase("XH", "qmv_xshhd", "ls_", "ls_xsrq", true);
    // The only kind here whose two positions differ: 16 for the un-approve right and 11 for the
    // approver's.
    xh.rightPos = 16;
    xh.approverRightPos = 11;
    // Overrides the true set by tradeBase, since reverseXshh always clears the approval.
    xh.honoursKeepApproved = false;
    xh.noRightText = QStringLiteral("您没有取消审核商品换货单的权限！");
    xh.logText = QStringLiteral("取消审核商品换货单%1");
    xh.reverse = reverseXshh;
    kinds.insert(xh.code, xh);
    return kinds;
}

}  // namespace

// The code must be one of the five keys inserted by makeKinds. The table is built on the first
// call and not changed afterwards, so the returned reference can be kept.
const Kind& tradeKind(const QString& code)
{
    static const QHash<QString, Kind> kinds = makeKinds();
    return *kinds.find(code);
}

}  // namespace kav::unapproval
