// Un-approval of the purchase and sales documents and the goods exchange.
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/approve_payments.h"
#include "posting/approval/member_gifts.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/ledger/stock_ledger.h"

namespace kav::unapproval {

namespace {

const QString kStockInBlocks
    = QStringLiteral("该单据%1已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，"
                     "\r\n\r\n然后再取消审核！");
const QString kStockOutBlocks
    = QStringLiteral("该单据%1已有出库信息，不能取消审核！\r\n\r\n请在商品出库单中删除该单据的所有信息，"
                     "\r\n\r\n然后再取消审核！");

// Refused while rows of a stock-in or stock-out document were made against the number.
Check blockedBy(const QString& sql, const QString& text)
{
    return [sql, text](Session& s, Prompt& p, const Doc& d) {
        if (s.db().value(sql, { d.djh }).isEmpty())
            return Step::Go;
        p.info(text.arg(d.djh));
        return Step::Refused;
    };
}

// Everything the approval wrote under the number besides its stock: cash,
// party and invoice rows and expenses; then every balance they touched is
// replayed from the earliest date concerned. An un-approval also takes the
// receipts and payments registered against the document, with everything
// their approval posted: deleting only their registration rows would leave
// their cash rows in the journal for payments that no longer exist, and the
// account and party balances wrong. A date change (keepApproved) leaves those alone: the
// money was received or paid all the same, and the document is posted again.
// Rows are found by the number they were posted under, not by a note that
// mentions it: a note search also deletes another document's cash or expense
// rows whose note happens to name this number, and leaves behind the
// rounding-off rows of the receipts registered against it.
void removeTradePosting(Session& s, const Doc& d, const QString& partyType, bool expenses, bool keepApproved)
{
    Db& db = s.db();
    approval::BalanceReplays replays;
    replays.party(d.party, partyType, d.date);
    replays.invoice(d.party, partyType, d.date);
    if (!keepApproved) {
        const Rows registered = db.rows(
            QStringLiteral("select gl_djh from qmv_ysyfk_dj where gl_djh2=? and gl_djh<>'' order by id"), { d.djh });
        for (int i = 0; i < registered.size(); ++i)
            removePaymentPosting(s, registered.text(i, 0));
    }
    db.exec(QStringLiteral("delete from qmv_goodslist where gl_djh=?"), { d.djh });
    replays.cashOf(db, QStringLiteral("gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_xjyh where gl_djh=?"), { d.djh });
    if (expenses)
        db.exec(QStringLiteral("delete from qmv_yyfy where gl_djh=?"), { d.djh });
    const QString own = keepApproved ? QStringLiteral("gl_djh=?") : QStringLiteral("gl_djh=? or gl_djh2=?");
    const Params params = keepApproved ? Params { d.djh } : Params { d.djh, d.djh };
    replays.partiesOf(db, own, params);
    db.exec(QStringLiteral("delete from qmv_ysyfk where ") + own, params);
    db.exec(QStringLiteral("delete from qmv_ysyfk_dj where ") + own, params);
    replays.invoicesOf(db, QStringLiteral("gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_fpdjb where gl_djh=?"), { d.djh });
    replays.run(s);
}

// The order lines a receipt or bill filled count its quantities back out.
void orderProgressBack(Session& s, const Doc& d, bool sales)
{
    if (!(sales ? s.settings.cs_cs008() : s.settings.cs_cs007()))
        return;
    Db& db = s.db();
    const QString orders = sales ? QStringLiteral("qmv_xssp") : QStringLiteral("qmv_cgsp");
    const QString lines = sales ? QStringLiteral("qmv_lsxssp") : QStringLiteral("qmv_jhsp");
    const QString done = sales ? QStringLiteral("ls_cksl") : QStringLiteral("jh_rksl");
    const QString open = sales ? QStringLiteral("ls_dhbz") : QStringLiteral("jh_qxsl");
    const QString qty = sales ? QStringLiteral("ls_sl") : QStringLiteral("jh_sl");
    const Rows r = db.rows(QStringLiteral("select a.id2,c.%1 from %2 a,%3 c where a.id2=c.id3 and a.g_sn=c.g_sn "
                                          "and c.gl_djh=? order by a.id")
                               .arg(qty, orders, lines),
        { d.djh });
    for (int i = 0; i < r.size(); ++i) {
        const qint64 line = r.integer(i, "id2");
        db.exec(QStringLiteral("update %1 set %2=numeric8(%2-(?)),%3=0 where id2=?").arg(orders, done, open),
            { r.number(i, qty), line });
        db.exec(QStringLiteral("update %1 set %2=0 where %2<=0 and id=?").arg(orders, done), { line });
    }
}

void monthHooks(Session& s, const Doc& d)
{
    checkYhspKc(s);
    monthKcHook(s, d.warehouse, d.date.left(7));
}

// The member's share of a point-of-sale document goes back, and its POS record.
void posRecordBack(Session& s, const Doc& d, MemberShareBack mode)
{
    Db& db = s.db();
    const QString member = d.head.text(0, "hy_sn");
    if (!member.isEmpty())
        unCheckHyXf(s, d.djh, member, mode);
    db.exec(QStringLiteral("delete from qmv_posxsd where gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_posxssp where gl_djh=?"), { d.djh });
}

// Every stock movement of the approval goes back: stock and book quantity,
// sold quantity, the goods total and count, the stock card, serial numbers
// (a receipt's own serial numbers are deleted everywhere) and, for purchases,
// the goods-wide average. Then a POS sale gives the member's share back, the
// header is pending again, a bill made at the front desk is deleted and its
// configuration sheet opened again, and every other posted row goes.
void reverseTrade(Session& s, const trade::TradeKind& k, const Doc& d, bool keep)
{
    Db& db = s.db();
    // The rows the approval moved stock by, and only those: a return moves
    // the pseudo goods' stock like any goods, so it is moved back too; left
    // out, every approval and cancellation of a return with a rounding line
    // would leave the pseudo goods' stock, total and average changed.
    const Rows rows = trade::stockRows(db, k, d.djh);
    for (int i = 0; i < rows.size(); ++i) {
        const QString g = rows.text(i, "g_sn");
        const double q = rows.number(i, "gl_sl"), moved = 0.0 - k.stockSign() * rows.number(i, "moved");
        db.exec(QStringLiteral(
                    "update qmv_kcsp set kc_sl=numeric8(kc_sl+?),kc_zsl=numeric8(kc_zsl+?),kc_xssl=numeric8(kc_xssl+?) "
                    "where ck_sn=? and g_sn=?"),
            { moved, 0.0 - k.stockSign() * q, k.sales ? 0.0 - q : 0.0, d.warehouse, g });
        replayWithout(s, rows.integer(i, "id"));
        db.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?),%1=%1-? where g_sn=?").arg(k.counterCol()),
            { moved, k.counterBack ? double(k.counter) : 0.0, g });
        if (!k.sales)
            updateGoodsAverage(s, g, rows.number(i, "gl_dj"));
        const QString serials = rows.text(i, "g_xlh");
        if (k.serials == trade::SerialMove::AddNew)
            deleteXlh(s, g, serials);
        else
            setXlhSl(s, g, d.warehouse, serials, k.serials == trade::SerialMove::Out, d.date);
    }
    const int posFlag = k.posFlag.isEmpty() ? 0 : d.head.raw(0, k.posFlag).toInt();
    if (k.posFlagIsOne ? posFlag == 1 : posFlag != 0)
        posRecordBack(s, d, k.ret ? MemberShareBack::Return : MemberShareBack::Sale);
    if (!keep) {
        const QString pos = k.posFlag.isEmpty() ? QString() : k.posFlag + QStringLiteral("=0,");
        db.exec(QStringLiteral("update %1 set %2%3=0,%4chkrq='',%4checker='',%4hkje=0 where gl_djh=?")
                    .arg(k.header, pos, k.status(), k.h),
            { d.djh });
    }
    if (k.posVoucher && approval::exists(db, QStringLiteral("qmv_pzzc"), QStringLiteral("gl_djh"), d.djh)) {
        db.exec(QStringLiteral("update qmv_pzzc set pz_flag=0 where gl_djh=?"), { d.djh });
        db.exec(QStringLiteral("delete from qmv_lsxsd where gl_djh=?"), { d.djh });
        db.exec(QStringLiteral("delete from qmv_lsxssp where gl_djh=?"), { d.djh });
    }
    removeTradePosting(s, d, k.partyType(), !k.freightDoc.isEmpty(), keep);
    if (!k.ret)
        orderProgressBack(s, d, k.sales);
    monthHooks(s, d);
}

} // namespace

void reverseExchange(Session& s, const Doc& d, bool)
{
    Db& db = s.db();
    const Rows rows = db.rows(QStringLiteral("select id,g_sn,gl_sl,ck_sn from qmv_goodslist where g_sn<>'00000000' "
                                             "and gl_djh=? order by id"),
        { d.djh });
    for (int i = 0; i < rows.size(); ++i) {
        const QString g = rows.text(i, "g_sn");
        const double q = rows.number(i, "gl_sl");
        db.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?),g_xspl=g_xspl-1 where g_sn=?"), { q, g });
        db.exec(QStringLiteral(
                    "update qmv_kcsp set kc_sl=numeric8(kc_sl+?),kc_zsl=numeric8(kc_zsl+?),kc_xssl=numeric8(kc_xssl-?) "
                    "where ck_sn=? and g_sn=?"),
            { q, q, q, rows.text(i, "ck_sn"), g });
        replayWithout(s, rows.integer(i, "id"));
    }
    db.exec(QStringLiteral("update qmv_xshhd set ls_status=0,ls_chkrq='',ls_checker='' where gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_goodslist where gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_lsxsd where gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_lsxssp where gl_djh=?"), { d.djh });
    approval::BalanceReplays replays;
    replays.party(d.party, kCustomerAccount, d.date);
    replays.partiesOf(db, QStringLiteral("gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_ysyfk where gl_djh=?"), { d.djh });
    replays.cashOf(db, QStringLiteral("gl_djh=?"), { d.djh });
    db.exec(QStringLiteral("delete from qmv_xjyh where gl_djh=?"), { d.djh });
    replays.run(s);
}

Kind tradeRules(const PostingKind& kind, bool sales)
{
    Kind k;
    k.code = kind.code;
    k.header = kind.headerTable;
    k.status = kind.statusCol;
    k.dateCol = kind.dateCol;
    k.warehouseCol = QStringLiteral("ck_sn");
    k.partyCol = sales ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    k.approverCol = kind.prefix + QStringLiteral("checker");
    k.rightModule = sales ? QStringLiteral("xsgl") : QStringLiteral("cggl");
    k.honoursKeepApproved = true;
    k.confirmText = QStringLiteral("您的操作将取消当前选中的已审核单据：%1，确认吗？");
    // Read when it runs: the kind's trading rules are registered by then.
    const QString c = k.code;
    k.reverse = [c](Session& s, const Doc& d, bool keep) { reverseTrade(s, trade::tradeKind(c), d, keep); };
    return k;
}

Check blockedByStockIn()
{
    return blockedBy(QStringLiteral("select gl_djh from qmv_rksp where gl_djh=? limit 1"), kStockInBlocks);
}

Check blockedByStockOut()
{
    return blockedBy(QStringLiteral("select gl_djh from qmv_cksp where gl_djh2=? limit 1"), kStockOutBlocks);
}

Check stockQuestion(const QString& kind)
{
    return
        [kind](Session& s, Prompt& p, const Doc& d) { return shortage(s, p, getKcbzMsg(s, d.djh, d.warehouse, kind)); };
}

} // namespace kav::unapproval
