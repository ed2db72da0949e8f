// The pending list and its approvals.
#include "posting/documents/doc_service.h"
#include "posting/documents/doc_service_detail.h"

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
#include "posting/approval/approval_frame.h"
#include "posting/documents/lines_gone.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"

namespace kav {

using docservice::freshNumber;
using docservice::goodsName;

// ------------------------------------------------------------- pending tab

QString DocumentService::partyJoin(const QString& headerAlias, const QString& partyAlias) const
{
    // Kinds without a party list get an empty text, so callers can append the result
    // unconditionally. Otherwise the text brings its own leading blank, and the header must hold
    // the party code under the same column name as the list.
    const PartyTable p = partyTable(k_.party);
    if (p.table.isEmpty())
        return {};
    return QStringLiteral(" join %1 %2 on %3.%4=%2.%4").arg(p.table, partyAlias, headerAlias, p.code);
}

// The ? marks are filled by position, so text and params grow side by side: party patterns first,
// then the keyword's, then whatever the warehouse scope adds. A new condition must push its values
// at the point where its text goes in.
SqlQuery DocumentService::pendingQuery(const PendingFilter& f) const
{
    const PartyTable p = partyTable(k_.party);
    QString party = cleanFilterText(f.party);
    // The box's wording for all parties is not a name to search for: cleared, it becomes a pattern
    // that lets through the parties joined.
    if (party == p.allText || (k_.pendingTab.currentPartyIsAll && party == p.currentText))
        party.clear();
    const QString key = cleanFilterText(f.key);
    Params params;
    QString sql = QStringLiteral("select a.*");
    if (!k_.pendingExtraSelect.isEmpty())
        sql += QLatin1Char(',') + k_.pendingExtraSelect;
    if (!p.table.isEmpty())
        sql += QStringLiteral(",b.%1").arg(p.name);
    // Status 0 is a document still pending. The joins are inner, so a header whose warehouse,
    // handler or party has no row in its list does not appear.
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
    // The columns go into the tests as written, so a kind's own pendingKeyColumns must name their
    // table alias, as these defaults do.
    const QStringList keyCols = k_.pendingKeyColumns.isEmpty() ? QStringList { QStringLiteral("a.gl_djh"),
        QStringLiteral("c.ck_name"), QStringLiteral("c.ck_sn"), QStringLiteral("a.") + k_.noteCol }
                                                               : k_.pendingKeyColumns;
    QStringList keyTests;
    for (const QString& col : keyCols) {
        // A column left empty (NULL) holds the empty text.
        keyTests << QStringLiteral("coalesce(%1,'') like ? escape '\\'").arg(col);
        params.push_back(likeContaining(key));
    }
    // With pendingKeyInAll the keyword has to occur in each of the columns, otherwise one is
    // enough. The brackets keep the "or" from undoing the status and party conditions before it.
    sql += QStringLiteral(" and (%1)")
               .arg(keyTests.join(k_.pendingKeyInAll ? QStringLiteral(" and ") : QStringLiteral(" or ")));
    sql += warehouseScope(QStringLiteral("a"), params);
    // The direction is repeated for each order column; the id at the end settles the order of rows
    // that are equal in the others.
    const QString dir = f.descending ? QStringLiteral(" desc") : QString();
    if (k_.pendingByNumber)
        sql += QStringLiteral(" order by a.gl_djh%1,a.id%1").arg(dir);
    else
        sql += QStringLiteral(" order by a.%1%2,a.gl_djh%2,a.id%2").arg(k_.dateCol, dir);
    return { sql, params };
}

SqlQuery DocumentService::pendingLinesQuery(const QString& djh) const
{
    // The dj column is the price after discount: price 20 with discount 0.9 gives 18. A kind
    // without a discount column multiplies by 1 and so shows the plain price.
    const DocLineColumns& c = k_.line;
    return { QStringLiteral("select a.*,%4 as g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name,"
                            "a.%2*%3 as dj from %1 a,qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
                 .arg(k_.lineTable, c.price,
                     c.discount.isEmpty() ? QStringLiteral("1") : QStringLiteral("a.") + c.discount,
                     goodsName(k_, "b", "a")),
        { djh } };
}

ApproveResult DocumentService::approve(Prompt& prompt, const DocRef& doc)
{
    // Deleted meanwhile, or deleted and its number given to a newer
    // document: told before any question; the approval routine checks the
    // shown row again inside its transaction.
    if (doc.id > 0 && !stillShown(doc, Shown::Any, &prompt))
        return ApproveResult::Refused;
    // The id goes along with the number because a number can be given to a newer document; the
    // routine can then tell the two apart.
    ApproveOptions o;
    o.shownId = doc.id;
    return k_.save.approve(s_, prompt, doc.number, o);
}

ApproveResult DocumentService::approveSelected(Prompt& prompt, const DocRef& doc, const QString& date)
{
    // An empty selection returns before the question is asked, and counts as declined just like a
    // "no".
    if (doc.isEmpty() || !prompt.ask(k_.askApproveOne.isEmpty() ? kAskApproveOne : k_.askApproveOne))
        return ApproveResult::Declined;
    if (k_.approveOneChecksDate) {
        // checkDjRq answers "ok" or the text to show the operator, so any other answer is shown
        // and ends the approval before anything is posted.
        const QString ok = checkDjRq(s_, doc.number, date);
        if (ok != QLatin1String("ok")) {
            prompt.warn(ok);
            return ApproveResult::Refused;
        }
    }
    const ApproveResult r = approve(prompt, doc);
    // Another PC approved or deleted the document while the operator read a
    // question: the approval writes nothing, and says why rather than
    // nothing at all.
    if (r == ApproveResult::AlreadyApproved)
        prompt.info(kDocAlreadyApproved);
    else if (r == ApproveResult::NotFound)
        stillShown(doc, Shown::Any, &prompt);
    return r;
}

QString DocumentService::askApproveAllOf(const DocKind& kind)
{
    return kind.askApproveAll.isEmpty() ? kAskApproveAll : kind.askApproveAll;
}

DocumentService::Batch DocumentService::approveAll(Prompt& prompt, const QList<DocRef>& docs, const QStringList& dates)
{
    Batch b;
    if (docs.isEmpty() || !prompt.ask(askApproveAllOf(k_)))
        return b;
    // The lambda names its reference return type on purpose: without it the kind would be returned
    // as a copy, and the reference approveEach keeps would point to a destroyed object.
    return approveEach(s_, prompt, docs, dates, [this](const QString&) -> const DocKind& { return k_; });
}

// True means posted by this call. A document found already approved gives false, so a batch does
// not count it as its own work.
bool DocumentService::approveListed(Prompt& prompt, const DocRef& doc, const QString& date)
{
    if (k_.approveChecksDate) {
        const QString ok = checkDjRq(s_, doc.number, date);
        if (ok != QLatin1String("ok")) {
            prompt.warn(ok);
            return false;
        }
    }
    const ApproveResult r = approve(prompt, doc);
    // Approved by another PC after the list read it: said, as a refusal.
    if (r == ApproveResult::AlreadyApproved)
        prompt.warn(kAlreadyApproved);
    return r == ApproveResult::Posted;
}

namespace {

// Passes questions on and keeps the refusals for one message at the end.
class GatheringPrompt : public Prompt {
public:
    explicit GatheringPrompt(Prompt& to)
        : to_(to)
    { }
    void info(const QString& text) override { to_.info(text); }
    // Only warnings are held back. Information and questions still reach the operator at once,
    // since an answer is needed before the batch can go on.
    void warn(const QString& text) override { gathered << text; }
    bool ask(const QString& text) override { return to_.ask(text); }
    Answer askYesNoCancel(const QString& text) override { return to_.askYesNoCancel(text); }
    QStringList gathered;

private:
    Prompt& to_;
};

} // namespace

DocumentService::Batch DocumentService::approveEach(Session& session, Prompt& prompt, const QList<DocRef>& docs,
    const QStringList& dates, const std::function<const DocKind&(const QString&)>& kindOf)
{
    Batch b;
    b.listed = int(docs.size());
    GatheringPrompt gathering(prompt);
    for (int i = 0; i < docs.size(); ++i) {
        const DocKind& k = kindOf(docs[i].number);
        // The kind is looked up per document, so one batch may mix kinds, each with its own date
        // check and approval routine.
        DocumentService service(session, k);
        // Dates belong to documents by position; value(i) gives an empty text where the list is
        // shorter. A refusal does not stop the loop: with 5 listed and 2 refused, the other 3 are
        // still posted and done is 3.
        if (service.approveListed(k.approveAllCollects ? gathering : prompt, docs[i], dates.value(i)))
            ++b.done;
    }
    if (!gathering.gathered.isEmpty())
        prompt.warn(gathering.gathered.join(QStringLiteral("\r\n\r\n")));
    return b;
}

} // namespace kav
