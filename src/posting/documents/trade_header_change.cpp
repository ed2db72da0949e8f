#include "posting/documents/trade_header_change.h"
#include "posting/approval/unapprove_frame.h"

#include "core/codes.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/doc_service.h"
#include "posting/kinds/posting_kind.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/discount_balance.h"
#include "posting/ledger/stock_checks.h"

#include <QTime>

#include <stdexcept>

namespace kav {

namespace {

QString nowHm()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

// The freight-payer text of a header: nobody pays without freight or packing,
// except that a sales bill keeps "我方付运费" whenever it was stored so.
QString freightPayer(const TradeHeaderChange::Input& in, bool sales)
{
    if (sales && in.wePayFreight)
        return QStringLiteral("我方付运费");
    if (in.freight <= 0 && in.packing <= 0)
        return QString();
    return in.wePayFreight ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
}

// Where a kind's header is read: the four trading kinds, and the goods
// exchange, which the dialog only shows.
struct HeaderSource {
    QString header, lines, partyTable, partyCol, partyName, h, dateCol;
    bool ret = false;
};

bool headerSource(const QString& code, HeaderSource& out)
{
    const trade::TradeKind* k = trade::findTradeKind(code);
    if (!k)
        return false;
    out = { k->header, k->lines, k->partyTable(), k->partyCol(), k->partyName(), k->h, k->dateCol, k->ret };
    return true;
}

// The number series a date change moves the document in: the line table.
QString lineTableOf(const QString& number)
{
    HeaderSource src;
    return headerSource(number.left(2), src) ? src.lines : QString();
}

// The header columns the save may write, and the status: what the dialog
// keeps of the row to compare at the save.
QStringList shownColumns(const HeaderSource& k)
{
    const QString& p = k.h;
    QStringList cols { QStringLiteral("gl_djh"), p + QStringLiteral("status"), k.partyCol, QStringLiteral("ck_sn"),
        QStringLiteral("u_sn"), k.dateCol, p + QStringLiteral("fpno"), p + QStringLiteral("fpje"),
        p + QStringLiteral("note"), p + QStringLiteral("yfje"), p + QStringLiteral("sfje"), p + QStringLiteral("jsfs"),
        p + QStringLiteral("kmmc") };
    if (!k.ret)
        cols << p + QStringLiteral("yf") << p + QStringLiteral("bzf") << p + QStringLiteral("yffs")
             << QStringLiteral("gl_djh2");
    return cols;
}

TradeHeaderChange::Header loadHeader(Session& s, const QString& number, qint64 docId, ShownRow& shown)
{
    TradeHeaderChange::Header h;
    h.number = number;
    h.kind = number.left(2);
    HeaderSource k;
    if (!headerSource(h.kind, k))
        return h;
    // A document whose party, warehouse or handler has gone is not found:
    // the dialog shows nothing and its save writes nothing. With the row the
    // opener's list showed, that row alone: a newer document under the
    // number is not the one the operator chose.
    const QString sql = QStringLiteral("select a.*,b.%4 as party_name_,c.ck_name,d.u_name from %1 a "
                                       "join %2 b on b.%3=a.%3 join qmv_ckxx c on c.ck_sn=a.ck_sn "
                                       "join qmv_user d on d.u_sn=a.u_sn where a.gl_djh=? %5"
                                       "order by a.id limit 1")
                            .arg(k.header, k.partyTable, k.partyCol, k.partyName,
                                docId > 0 ? QStringLiteral("and a.id=? ") : QString());
    Params params { number };
    if (docId > 0)
        params.push_back(docId);
    const Rows r = s.db().rows(sql, params);
    if (r.empty())
        return h;
    shown = shownOf(r, 0, k.header, shownColumns(k));
    const QString p = k.h;
    auto t = [&](const QString& c) { return r.columnIndex(c) < 0 ? QString() : r.text(0, c); };
    auto n = [&](const QString& c) { return r.columnIndex(c) < 0 ? 0.0 : r.number(0, c); };
    const double sign = k.ret ? -1.0 : 1.0;
    h.dateTime = t(k.dateCol);
    h.day = h.dateTime.left(10);
    h.partySn = t(k.partyCol);
    h.partyName = t(QStringLiteral("party_name_"));
    h.ckSn = t(QStringLiteral("ck_sn"));
    h.ckName = t(QStringLiteral("ck_name"));
    h.uSn = t(QStringLiteral("u_sn"));
    h.uName = t(QStringLiteral("u_name"));
    h.note = t(p + QStringLiteral("note"));
    h.jsfs = t(p + QStringLiteral("jsfs")).toInt();
    h.kmmc = t(p + QStringLiteral("kmmc"));
    h.due = sign * n(p + QStringLiteral("yfje"));
    h.paid = sign * n(p + QStringLiteral("sfje"));
    h.invoiceNo = t(p + QStringLiteral("fpno"));
    h.invoiceAmount = n(p + QStringLiteral("fpje"));
    if (!k.ret) {
        h.freight = n(p + QStringLiteral("yf"));
        h.packing = n(p + QStringLiteral("bzf"));
        h.source = t(QStringLiteral("gl_djh2"));
        h.contract = t(QStringLiteral("ht_sn"));
        h.wePayFreight = t(p + QStringLiteral("yffs")) == QStringLiteral("我方付运费");
    }
    return h;
}

} // namespace

TradeHeaderChange::TradeHeaderChange(
    Session& session, Prompt& prompt, const QString& number, bool approved, qint64 docId)
    : s_(session)
    , prompt_(prompt)
    , approved_(approved)
    , head_(loadHeader(session, number, docId, shown_))
    , found_(!head_.dateTime.isEmpty())
    , step_(session, prompt, number, head_.day, lineTableOf(number))
{ }

bool TradeHeaderChange::sales() const
{
    return head_.kind.startsWith(QLatin1Char('X'));
}

bool TradeHeaderChange::exchange() const
{
    const trade::TradeKind* k = trade::findTradeKind(head_.kind);
    return k && k->exchange;
}

bool TradeHeaderChange::isReturn() const
{
    const trade::TradeKind* k = trade::findTradeKind(head_.kind);
    return k && k->ret;
}

TradeHeaderChange::Visibility TradeHeaderChange::visibility() const
{
    const SystemSettings& st = s_.settings;
    const bool ret = isReturn();
    Visibility v;
    v.settlement = !ret;
    v.account = st.cs_xjyh();
    v.amounts = sales() ? st.canSeeXsj : st.canSeeCbj;
    v.freight = st.cs_kddy() && !ret;
    v.invoice = st.cs_kp() && !exchange();
    v.source = st.cs_ysdh() && !ret;
    return v;
}

ComboList TradeHeaderChange::warehouses() const
{
    return dateChangeWarehouses(s_);
}

ComboList TradeHeaderChange::handlers() const
{
    return setUserList(s_, sales() ? QStringLiteral("u_xs") : QStringLiteral("u_cg"));
}

ComboList TradeHeaderChange::accounts() const
{
    return setComList(
        s_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

ComboList TradeHeaderChange::settlements() const
{
    return setJsfsList(sales() ? QStringLiteral("xs") : QStringLiteral("cg"));
}

SqlQuery TradeHeaderChange::partyQuery() const
{
    return sales() ? khListQuery(s_, QStringLiteral("0")) : ghsListQuery(s_, QStringLiteral("0"));
}

TradeHeaderChange::Input TradeHeaderChange::unchanged() const
{
    Input in;
    in.partySn = head_.partySn;
    in.ckSn = head_.ckSn;
    in.uSn = head_.uSn;
    in.note = head_.note;
    in.jsfs = head_.jsfs;
    in.kmmc = head_.kmmc;
    in.due = head_.due;
    in.paid = head_.paid;
    in.freight = head_.freight;
    in.packing = head_.packing;
    in.invoiceAmount = head_.invoiceAmount;
    in.invoiceNo = head_.invoiceNo;
    in.source = head_.source;
    in.wePayFreight = head_.wePayFreight;
    return in;
}

TradeHeaderChange::Input TradeHeaderChange::figures(Input in) const
{
    const int d = s_.settings.amountDecimals;
    in.due = storedFigure(in.due, head_.due, d);
    in.paid = storedFigure(in.paid, head_.paid, d);
    in.freight = storedFigure(in.freight, head_.freight, d);
    in.packing = storedFigure(in.packing, head_.packing, d);
    in.invoiceAmount = storedFigure(in.invoiceAmount, head_.invoiceAmount, d);
    return in;
}

bool TradeHeaderChange::stockAllows(const QString& warehouse)
{
    return shortageAllows(s_, prompt_, getKcbzMsg(s_, head_.number, warehouse, head_.kind));
}

// The proposed number unless anything but this document holds it: another
// operator's drafts, this operator's own drafts, or a saved header. The
// proposal comes from the line table, so a number a header holds alone is
// stepped over. Moved under the operator's own draft number, the document's
// lines and the draft's would be one set: the draft would show the saved
// document's lines, and saving it would put a second header over them; a
// number a header holds would likewise give two headers over one set of
// lines.
QString TradeHeaderChange::freeNumber(QString candidate) const
{
    if (candidate == head_.number)
        return candidate;
    const trade::TradeKind& k = trade::tradeKind(head_.kind);
    Db& db = s_.db();
    auto taken = [&](const QString& n) {
        return !db.value(QStringLiteral("select gl_djh from %1 where gl_djh=? limit 1").arg(k.lines), { n }).isEmpty()
            || !db.value(QStringLiteral("select gl_djh from %1 where gl_djh=? limit 1").arg(k.header), { n }).isEmpty()
            || isDjhUsedByOther(s_, k.lines, QStringLiteral("gl_djh"), n);
    };
    if (!taken(candidate))
        return candidate;
    candidate = getNewDjhByDate(s_, k.lines, QStringLiteral("gl_djh"), head_.kind, step_.day());
    while (taken(candidate))
        candidate = candidate.left(8) + QString::number(candidate.mid(8).toLongLong() + 1);
    return candidate;
}

ColumnValues TradeHeaderChange::headerValues(const Input& in, const QString& number, const QString& dateText) const
{
    const trade::TradeKind& k = trade::tradeKind(head_.kind);
    const QString p = k.h;
    const double sign = k.ret ? -1.0 : 1.0;
    // Not the amount due: the box is read-only, and the figure is the
    // lines' (a pending document's follows every change of its lines, also
    // one another PC makes while the dialog is open).
    ColumnValues v { { QStringLiteral("gl_djh"), number }, { k.partyCol(), in.partySn },
        { QStringLiteral("ck_sn"), in.ckSn }, { QStringLiteral("u_sn"), in.uSn }, { k.dateCol, dateText },
        { p + QStringLiteral("fpno"), in.invoiceNo.trimmed() }, { p + QStringLiteral("fpje"), in.invoiceAmount },
        { p + QStringLiteral("note"), toSafeName(in.note.trimmed()).left(kNoteLength) },
        { p + QStringLiteral("sfje"), sign * in.paid }, { p + QStringLiteral("jsfs"), in.jsfs },
        { p + QStringLiteral("kmmc"), in.kmmc } };
    if (!k.ret) {
        v.append({ p + QStringLiteral("yf"), in.freight });
        v.append({ p + QStringLiteral("bzf"), in.packing });
        v.append({ p + QStringLiteral("yffs"), freightPayer(in, k.sales) });
        v.append({ QStringLiteral("gl_djh2"), in.source.trimmed() });
    }
    return v;
}

TradeHeaderChange::Result TradeHeaderChange::save(const Input& typed)
{
    const Input in = figures(typed);
    const trade::TradeKind* tk = trade::findTradeKind(head_.kind);
    if (!tk || tk->exchange || !found_)
        return { true, QString() }; // an exchange is only shown

    // A header without a handler cannot be posted or listed again: the lists
    // and the reads of this dialog join the staff table, so a document saved
    // with no handler would drop out of every list and could no longer be
    // opened, changed or un-approved. The save stops before anything is
    // written, with the handler message of the payment dialogs.
    if (in.uSn.isEmpty()) {
        prompt_.info(QStringLiteral("经办人不能为空！"));
        return { false, QString() };
    }
    const trade::TradeKind& k = *tk;
    Db& db = s_.db();
    // A pending document's stock is still in its warehouse: asked before
    // anything is written. An approved one is asked after its posting is
    // removed: asked before, its own goods would count as gone twice (once
    // taken out of the stock, once again as its lines), so a document that
    // took the last pieces could not even have its remark changed without
    // negative stock being allowed.
    if (!approved_ && k.takesStockOut() && !stockAllows(in.ckSn))
        return { k.changeRefusalCloses, QString() };

    // One transaction: changed step by step, a failure part way would leave
    // the header under its new number, date or party with its lines, ledger
    // rows or party balance under the old ones.
    Transaction tx(db);
    // The document as the dialog showed it, pending or approved: one another
    // PC approved meanwhile would be renamed apart from its posting, one it
    // took back would be reposted as if approved, one it deleted would leave
    // its number to lines of nobody. Refused with the reason; the opener
    // reads its list again.
    const qint64 id = shown_.key.toLongLong();
    if (!DocumentService::numberStillShown(s_, DocRef(head_.number, id),
            approved_ ? DocumentService::Shown::Approved : DocumentService::Shown::Pending, &prompt_))
        return { true, QString() };
    const bool moved = step_.dayChanged();
    const QString number = moved ? freeNumber(step_.number()) : head_.number;
    const QString dateText = moved ? step_.day() + QLatin1Char(' ') + nowHm() : head_.dateTime;
    const ColumnValues values = headerValues(in, number, dateText);
    // Changed meanwhile in what the operator changed, or in the amounts a
    // new paid amount was typed beside: written as the dialog holds it, the
    // other PC's change would be lost. The opener reads its list again.
    const QString p = k.h;
    if (!headerEditHolds(s_, &prompt_, shown_, values,
            { p + QStringLiteral("yfje"), p + QStringLiteral("sfje"), p + QStringLiteral("jsfs") }))
        return { true, QString() };
    if (approved_) {
        // Later payments or collections were made to the party: it cannot change
        // under them (read under the lock, as another copy may register one).
        // They stay booked on the former party's account while the document
        // would go to the new one: the former party's balance would keep a
        // payment for a document no longer his, and the new party would owe
        // the whole amount again.
        const bool laterMoney = !db.value(QStringLiteral("select gl_djh from qmv_ysyfk_dj where gl_djh2=? "
                                                         "and gl_djh<>'' limit 1"),
                                       { head_.number })
                                     .isEmpty();
        if (laterMoney && in.partySn != head_.partySn) {
            prompt_.info(QStringLiteral("该单据已有") + k.laterMoneyWord() + QStringLiteral("记录，不能更换")
                + (k.sales ? QStringLiteral("客户") : QStringLiteral("供货商")) + QStringLiteral("！"));
            return { false, QString() };
        }
        UnapproveOptions o;
        o.keepApproved = true;
        o.shownId = id;
        if (unapproval::run(s_, prompt_, postingKind(k.code).unapprove, head_.number, o) != UnapproveResult::Done)
            return { k.changeRefusalCloses, QString() };
        if (k.takesStockOut() && !stockAllows(in.ckSn))
            return { k.changeRefusalCloses, QString() };
    }

    // Only what the operator changed: a column the other PC changed and
    // this operator did not keeps the other PC's value.
    updateChanged(db, shown_, values);
    if (number != head_.number)
        db.exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(k.lines), { number, head_.number });
    if (approved_ && number != head_.number) {
        // Payments and collections made later stay with the document, under
        // its new number; their ledger copies with them. Left under the
        // former number, which no document holds any more, a pending one
        // deleted in the receipts or payments list would not take its amount
        // back off the document's later-paid total (the document would stay
        // paid by money nobody registered), an un-approval of the document
        // would leave an approved one on the party's account for a document
        // that is pending again, and a further change could move the
        // document to another party under it.
        db.exec(QStringLiteral("update qmv_ysyfk_dj set gl_djh2=? where gl_djh2=?"), { number, head_.number });
        db.exec(QStringLiteral("update qmv_ysyfk set gl_djh2=? where gl_djh2=?"), { number, head_.number });
    }
    // The settlement as the header holds it now: the amount due of its
    // lines, the paid amount and the settlement, the operator's where typed.
    const Rows held = db.rows(
        QStringLiteral("select %1yfje as due,%1sfje as paid,%1jsfs as jsfs from %2 where id=?").arg(k.h, k.header),
        { id });
    const double sign = k.ret ? -1.0 : 1.0;
    const double due = held.empty() ? in.due : sign * held.number(0, "due");
    const double paid = held.empty() ? in.paid : sign * held.number(0, "paid");
    const int jsfs = held.empty() ? in.jsfs : int(held.integer(0, "jsfs"));
    if (k.balance && jsfs == 0 && !sameAmount(paid, due)) {
        // Lines that cannot meet the typed amount are refused as the save
        // refuses them. Settling the header at the line total instead would
        // store a paid amount other than the typed one in the party's
        // account and the cash journal, and report the change as done.
        const DiscountBalanceResult b = k.balance(s_, number, paid, due);
        if (!b.settledAsTyped) {
            prompt_.info(unbalancedText(paid, b.settledAmount));
            return { false, QString() };
        }
    }
    if (!head_.contract.isEmpty())
        setHtDj(s_, head_.contract, in.partySn, number);
    if (approved_) {
        ApproveOptions o;
        o.repost = true;
        const ApproveResult posted = approveTrade(s_, prompt_, k, number, o);
        if (posted == ApproveResult::Refused)
            return { false, QString() }; // the routine named the refusal; everything rolls back
        if (posted != ApproveResult::Posted)
            throw std::runtime_error("date change: the document could not be posted again");
    }
    tx.commit();
    return { true, number };
}

} // namespace kav
