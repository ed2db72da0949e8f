#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_rights.h"

#include "core/db/db.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/doc_state.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/stock_ledger.h"

namespace kav {

namespace unapproval {

namespace {

Rows approvedHeader(Db& db, const Kind& k, const QString& djh)
{
    return db.rows(
        QStringLiteral("select * from %1 where gl_djh=? and %2=1 order by id limit 1").arg(k.header, k.status),
        { djh });
}

Doc makeDoc(const Kind& k, const QString& djh, const Rows& head)
{
    auto col = [&](const QString& c) { return c.isEmpty() ? QString() : head.text(0, c); };
    return { djh, k.header, head, col(k.dateCol), col(k.warehouseCol), col(k.partyCol), col(k.approverCol) };
}

Step check(const Check& c, Session& s, Prompt& p, const Doc& doc)
{
    return c ? c(s, p, doc) : Step::Go;
}

// The document is no longer the approved one the window showed: another PC
// took it back (or deleted it) first. One operator's own un-approval is told
// why nothing happened; a batch counts it among those not taken back.
// `shownId`: the header row the window showed (0: the number's).
UnapproveResult notApproved(
    Session& s, Prompt& p, const Kind& k, const QString& djh, qint64 shownId, const UnapproveOptions& o)
{
    if (!o.batch)
        docStillShown(s, { k.header, k.status }, DocRef(djh, shownId), DocShown::Approved, &p);
    return UnapproveResult::NotApproved;
}

UnapproveResult stopped(Step s)
{
    return s == Step::Refused ? UnapproveResult::Refused : UnapproveResult::Declined;
}

// The posting of a document whose header keeps its approval is still there
// exactly while its ledger or cash rows are.
bool postingPresent(Db& db, const QString& djh)
{
    return approval::exists(db, QStringLiteral("qmv_goodslist"), QStringLiteral("gl_djh"), djh)
        || approval::exists(db, QStringLiteral("qmv_xjyh"), QStringLiteral("gl_djh"), djh);
}

} // namespace

QString confirmText(const QString& djh)
{
    return QStringLiteral("您的操作将取消当前选中的已审核单据：%1，确认吗？").arg(djh);
}

Step shortage(Session& session, Prompt& prompt, const QString& message)
{
    switch (approval::askShortage(session, prompt, message)) {
    case approval::Go::On:
        return Step::Go;
    case approval::Go::Refused:
        return Step::Refused;
    case approval::Go::Declined:
        break;
    }
    return Step::Declined;
}

void replayWithout(Session& session, qint64 id)
{
    recalcGoodsList(session, id, ReplayMode::LeaveOutDocument);
}

void moveStock(Db& db, const QString& goods, const QString& warehouse, double d)
{
    db.exec(QStringLiteral(
                "update qmv_kcsp set kc_sl=numeric8(kc_sl+?),kc_zsl=numeric8(kc_zsl+?) where ck_sn=? and g_sn=?"),
        { d, d, warehouse, goods });
}

void moveGoods(Db& db, const QString& goods, double d)
{
    db.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?) where g_sn=?"), { d, goods });
}

UnapproveResult run(Session& s, Prompt& p, const Kind& k, const QString& djh, const UnapproveOptions& o)
{
    Db& db = s.db();
    const bool keep = o.keepApproved && k.honoursKeepApproved;
    if (!(keep && k.rightSkippedWhenKeepingApproval) && !hasRight(s, k.rightModule, k.rightPos)) {
        p.info(k.noRightText);
        return UnapproveResult::Refused;
    }
    if (djh.isEmpty())
        return UnapproveResult::NotApproved;
    Doc doc { djh, k.header, {}, {}, {}, {}, {} };
    if (const Step st = check(k.blocking, s, p, doc); st != Step::Go)
        return stopped(st);
    const Rows head = approvedHeader(db, k, djh);
    // A number that is not approved (taken back already, by this copy or
    // another) ends here with nothing said or written. Carried on with empty
    // header values, the removal of a pending header under the number would
    // delete the document itself, leaving its lines without a header, and
    // the log would record a cancellation that never happened.
    if (head.empty())
        return notApproved(s, p, k, djh, o.shownId, o);
    // Another document under the number than the one the window showed: the
    // shown one was deleted and its number given to a newer one, which is
    // not the operator's to take back.
    if (o.shownId > 0 && head.integer(0, "id") != o.shownId)
        return notApproved(s, p, k, djh, o.shownId, o);
    doc = makeDoc(k, djh, head);
    if (keep && !postingPresent(db, djh))
        return UnapproveResult::NotApproved;
    if (k.approverRightPos > 0 && !s.isAdminRole() && doc.approver != s.login.a_name
        && !hasUserRight(s, k.rightModule, k.approverRightPos, doc.approver)) {
        p.info(QStringLiteral("单据：%1，的审核人：%2\r\n\r\n不允许其他人取消审核！").arg(djh, doc.approver));
        return UnapproveResult::Refused;
    }
    if (k.hook) {
        const QString answer = checkUnShDj(s, djh);
        if (answer != QLatin1String("ok")) {
            p.info(answer);
            return UnapproveResult::Refused;
        }
    }
    if (const Step st = check(k.beforeConfirm, s, p, doc); st != Step::Go)
        return stopped(st);
    // The stocktake's question names no number.
    if (!o.batch && !p.ask(k.confirmText.contains(QLatin1String("%1")) ? k.confirmText.arg(djh) : k.confirmText))
        return UnapproveResult::Declined;
    if (const Step st = check(k.afterConfirm, s, p, doc); st != Step::Go)
        return stopped(st);

    // One transaction: reversed step by step, a failure part way would leave
    // a partly reversed document, pending again or still approved, with only
    // some of its ledger rows, stock and balances taken back.
    Transaction tx(db);
    const Rows now = approvedHeader(db, k, djh);
    if (now.empty() || (keep && !postingPresent(db, djh)))
        return notApproved(s, p, k, djh, head.integer(0, "id"), o); // un-approved meanwhile; nothing written
    const Doc current = makeDoc(k, djh, now);
    // Un-approved and approved again meanwhile: the checks above were made on
    // another approval (its approver decides who may take it back). The
    // approval the operator was asked about is gone.
    if (now.integer(0, "id") != head.integer(0, "id") || current.approver != doc.approver) {
        if (!o.batch) {
            // Deleted and its number taken by a newer document is told as gone.
            const QString why
                = docStateRefusal(s, { k.header, k.status }, DocRef(djh, head.integer(0, "id")), DocShown::Approved);
            p.info(why.isEmpty() ? kDocNoLongerApproved : why);
        }
        return UnapproveResult::NotApproved;
    }
    // The log row and the removal of a pending duplicate come with the
    // reversal, after every question: written before a stock question that is
    // then refused or answered No, the log would record the cancellation of a
    // document that stays approved, and a refused action would change data.
    saveLog(s, k.logText.arg(djh));
    db.exec(QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(k.header, k.status), { djh });
    k.reverse(s, current, keep);
    tx.commit();
    return UnapproveResult::Done;
}

} // namespace unapproval

namespace {

// The un-approval of the kind of `code` as its kind file put it together.
UnapproveResult byKind(const char* code, Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return unapproval::run(s, p, postingKind(QString::fromUtf8(code)).unapprove, djh, o);
}

} // namespace

UnapproveResult unCheckCgjh(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("CJ", s, p, djh, o);
}
UnapproveResult unCheckCgth(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("CT", s, p, djh, o);
}
UnapproveResult unCheckSpxs(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("XS", s, p, djh, o);
}
UnapproveResult unCheckXsth(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("XT", s, p, djh, o);
}
UnapproveResult unCheckXshh(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("XH", s, p, djh, o);
}
UnapproveResult unCheckKcdb(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("DB", s, p, djh, o);
}
UnapproveResult unCheckKcpd(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("PD", s, p, djh, o);
}
UnapproveResult unCheckSpbs(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("BS", s, p, djh, o);
}
UnapproveResult unCheckSpby(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("BY", s, p, djh, o);
}
UnapproveResult unCheckSpcf(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("CF", s, p, djh, o);
}
UnapproveResult unCheckSpkb(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("KB", s, p, djh, o);
}
UnapproveResult unCheckKhjh(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("JH", s, p, djh, o);
}
UnapproveResult unCheckKhhh(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("HH", s, p, djh, o);
}
UnapproveResult unCheckScrk(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("SC", s, p, djh, o);
}
UnapproveResult unCheckSctk(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("ST", s, p, djh, o);
}
UnapproveResult unCheckBmly(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("LY", s, p, djh, o);
}
UnapproveResult unCheckBmth(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    return byKind("LT", s, p, djh, o);
}

namespace {

// The un-approval of a number's kind; none for a kind that is never un-approved.
const unapproval::Kind* kindOfNumber(const QString& djh)
{
    const PostingKind* k = postingKindOfNumber(djh);
    return k && k->unapprovable() ? &k->unapprove : nullptr;
}

} // namespace

bool mayUnapproveNumber(Session& s, const QString& djh)
{
    const unapproval::Kind* k = kindOfNumber(djh);
    return k && hasRight(s, k->rightModule, k->rightPos);
}

UnapproveResult unCheckByNumber(Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o)
{
    const unapproval::Kind* k = kindOfNumber(djh);
    return k ? unapproval::run(s, p, *k, djh, o) : UnapproveResult::NotApproved;
}

} // namespace kav
