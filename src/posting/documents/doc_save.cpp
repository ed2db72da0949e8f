// Saving a draft as a pending document.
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

// -------------------------------------------------------------------- save

bool DocumentService::approveOnSave() const
{
    const QString t = s_.settings.text(QStringLiteral("cs_shdj"));
    return t != QLatin1String("0") && t != QLatin1String("False");
}

bool DocumentService::savedByOperator(const QString& djh) const
{
    return !s_.db()
                .value(QStringLiteral("select 1 from %1 where gl_djh=? and a_name=? limit 1").arg(k_.headerTable),
                    { djh, op() })
                .isEmpty();
}

DocumentService::SaveResult DocumentService::save(
    Prompt& prompt, DocHeaderInput in, const std::function<void()>& questionsPassed)
{
    SaveResult res;
    res.djh = in.djh;
    // What the save is about: the lines the window showed, or else the lines
    // as they are now, before the questions give another PC time to change
    // them.
    const QString seen = in.linesSeen.isEmpty() ? draftStamp(in.djh) : in.linesSeen;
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
            res.stockStopped = true;
            return res;
        }
    }
    if (k_.save.laterQuestions && !k_.save.laterQuestions(s_, prompt, in))
        return res;
    const bool approveNow = approveOnSave();
    if (!prompt.ask(approveNow ? k_.askSaveApprove : k_.askSavePending))
        return res;
    if (questionsPassed)
        questionsPassed();

    Db& db = s_.db();
    qint64 savedId = 0;
    {
        // The whole save is one transaction: a statement failing part way
        // would otherwise leave what was written before it, a header without
        // its log or a draft moved to a fresh number the window does not show,
        // whose lines the operator could no longer save or find.
        Transaction tx(db);
        // A number that a saved header or another operator's drafts hold
        // moves every line of this operator's draft to a fresh one. Saving
        // under a number a header holds would make a second header under one
        // number over the same lines (the first one's are this operator's
        // too when a second copy of the program saved them), and approval
        // cannot part them: an order's approval drops the second header with
        // its amounts and remark, and the repair of duplicate numbers before
        // a return's approval parts only different operators' documents, so
        // both headers would stand over one set of lines. Checking the headers alone would
        // save this header over the other operator's draft lines of the same
        // number: they would then join the saved document and be listed,
        // changed and approved as its lines.
        //
        // The lines are compared with what the save is about now that the
        // write lock is held: a restore or another copy of the operator may
        // have replaced them while this save waited for the lock. Saved
        // without this, the older lines of a draft held in the backup were
        // stored and reported as the document the operator saw; and a saved
        // document brought back under the draft's number by the restore had
        // its lines moved off as this draft, leaving its header (approved,
        // with its postings) without lines and its goods issued twice.
        // A header that this operator saved under the number owns the
        // operator's lines there (a restore brought it back, or another copy
        // of the operator saved this very draft): they are never a draft to
        // move.
        const bool header = isValueExists(s_, k_.headerTable, QStringLiteral("gl_djh"), in.djh);
        res.numberSaved = header && savedByOperator(in.djh);
        if (res.numberSaved || draftStamp(in.djh) != seen) {
            prompt.warn(kLinesGone);
            res.linesChanged = true;
            return res; // rolled back: nothing is written
        }
        // A header's number gives way to the day's next number of the
        // headers; only when other operators' drafts hold that one too does
        // it give way to the next number of their lines (and of the headers).
        QString n = in.djh;
        if (header)
            n = newNumber(in.date);
        if (isDjhUsedByOther(s_, k_.lineTable, QStringLiteral("gl_djh"), n))
            n = freshNumber(s_, k_, in.date);
        if (n != in.djh) {
            moveDraft(in.djh, n);
            in.djh = n;
            // The payable shown counted the other operators' lines under
            // the number; the one stored is of this operator's lines alone.
            // Stored beside the typed paid amount it made a pair the operator
            // never saw (lines of 5 beside another's 7, paid 12: payable 5,
            // paid 12). The lines keep their new number and the operator
            // sees and confirms the new figures before anything is saved.
            if (k_.save.payable && in.payableSeen) {
                const int d = s_.settings.totalDecimals();
                const double now = roundTo(k_.save.payable(s_, n), d);
                if (now != roundTo(*in.payableSeen, d)) {
                    tx.commit();
                    res.djh = n;
                    res.totalChanged = true;
                    prompt.warn(kTotalChanged.arg(QString::number(now, 'f', d)));
                    return res;
                }
            }
        }
        // A header without lines would be saved and logged as the document
        // the operator entered.
        const int written = draftLineCount(in.djh);
        if (written == 0) {
            prompt.warn(kLinesGone);
            res.linesChanged = true;
            return res;
        }
        k_.save.writeHeader(s_, in);
        // The header row just written: the approval on save approves it and
        // no other (another PC may delete it and save another under the
        // number before the approval runs).
        savedId = db.value(QStringLiteral("select max(id) from %1 where gl_djh=?").arg(k_.headerTable), { in.djh })
                      .toLongLong();
        if (k_.save.afterHeader) {
            const StepResult step = k_.save.afterHeader(s_, in);
            if (!step.ok) {
                prompt.warn(step.message);
                return res; // rolled back: the draft stays as it was
            }
        }
        if (!approveNow)
            saveLog(s_, k_.saveLogText.arg(in.djh).arg(written));
        tx.commit();
    }
    res.saved = true;
    res.djh = in.djh;
    if (approveNow) {
        res.approvedOnSave = true;
        const QString ok = k_.approveChecksDate ? checkDjRq(s_, in.djh, in.date) : QStringLiteral("ok");
        if (ok != QLatin1String("ok")) {
            prompt.warn(ok);
        } else {
            ApproveOptions o;
            o.shownId = savedId;
            res.approval = (k_.save.approveAtSave ? k_.save.approveAtSave : k_.save.approve)(s_, prompt, in.djh, o);
        }
    }
    return res;
}

} // namespace kav
