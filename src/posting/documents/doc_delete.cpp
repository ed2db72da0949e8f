// Deleting and changing pending documents.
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
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"

namespace kav {

using docservice::freshNumber;
using docservice::goodsName;

bool DocumentService::deletePending(Prompt& prompt, const DocRef& doc)
{
    const QString& djh = doc.number;
    if (djh.isEmpty() || !prompt.ask(kAskDeletePending))
        return false;
    Db& db = s_.db();
    Transaction tx(db);
    // Only a pending document goes; one approved meanwhile stays with its
    // lines and postings, and the operator is told rather than left to think
    // it was deleted. Nor does a newer document that took the number of the
    // one shown after it was deleted.
    if (!stillShown(doc, Shown::Pending, &prompt, kApprovedNoDelete))
        return false;
    const QString contract = k_.contractCol.isEmpty()
        ? QString()
        : db.value(QStringLiteral("select %1 from %2 where gl_djh=? and %3=0")
                       .arg(k_.contractCol, k_.headerTable, k_.statusCol),
            { djh });
    db.exec(QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(k_.headerTable, k_.statusCol), { djh });
    if (db.changes() == 0)
        return false;
    if (!isValueExists(s_, k_.headerTable, QStringLiteral("gl_djh"), djh))
        db.exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k_.lineTable), { djh });
    saveLog(s_, k_.deleteLogText + djh);
    if (k_.save.afterDeletePending)
        k_.save.afterDeletePending(s_, djh);
    if (!contract.isEmpty())
        deleteHt(s_, contract);
    tx.commit();
    return true;
}

DocumentService::LineDeleted DocumentService::deletePendingLine(Prompt& prompt, const DocRef& doc, qint64 lineId)
{
    const QString& djh = doc.number;
    if (!prompt.ask(kAskDeleteLine))
        return LineDeleted::No;
    Db& db = s_.db();
    Transaction tx(db);
    // A document deleted meanwhile is not "deleted with its last line" again:
    // its after-delete step would undo marks another document now holds.
    if (!stillShown(doc, Shown::Pending, &prompt, kApprovedNoDelete))
        return LineDeleted::Refused;
    // A line deleted meanwhile is told, not reported as deleted here.
    if (!lineStillShown(djh, lineId, &prompt))
        return LineDeleted::Refused;
    db.exec(QStringLiteral("delete from %1 where id=? and gl_djh=?").arg(k_.lineTable), { lineId, djh });
    const int left
        = db.value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k_.lineTable), { djh }).toInt();
    LineDeleted result = LineDeleted::Line;
    if (left > 0) {
        pendingTotals(djh);
    } else {
        db.exec(QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(k_.headerTable, k_.statusCol), { djh });
        if (!k_.lastLineLogText.isEmpty())
            saveLog(s_, k_.lastLineLogText + djh);
        // The document goes with its last line, so the marks it left go too:
        // kept, a receipt or sales slip would stay marked as returned by a
        // return that no longer exists and could never be returned whole again.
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

DocStateRow DocumentService::stateRow() const
{
    return { k_.headerTable, k_.statusCol };
}

bool DocumentService::stillShown(const DocRef& doc, Shown shown, Prompt* prompt, const QString& approvedText) const
{
    return stillShown(s_, k_, doc, shown, prompt, approvedText);
}

bool DocumentService::stillShown(
    Session& session, const DocKind& kind, const DocRef& doc, Shown shown, Prompt* prompt, const QString& approvedText)
{
    return docStillShown(session, { kind.headerTable, kind.statusCol }, doc, shown, prompt, approvedText);
}

bool DocumentService::numberStillShown(
    Session& session, const DocRef& doc, Shown shown, Prompt* prompt, const QString& approvedText)
{
    const PostingKind* k = postingKindOfNumber(doc.number);
    if (!k)
        return docStillShown(session, {}, DocRef(), shown, prompt, approvedText);
    return docStillShown(session, { k->headerTable, k->statusCol }, doc, shown, prompt, approvedText);
}

qint64 DocumentService::idOf(const QString& djh) const
{
    return docIdOf(s_, stateRow(), djh);
}

qint64 DocumentService::idOf(Session& session, const QString& djh)
{
    const PostingKind* k = postingKindOfNumber(djh);
    return k ? docIdOf(session, { k->headerTable, k->statusCol }, djh) : 0;
}

bool DocumentService::lineStillShown(const QString& djh, qint64 lineId, Prompt* prompt) const
{
    const bool there
        = !s_.db()
               .value(QStringLiteral("select id from %1 where id=? and gl_djh=?").arg(k_.lineTable), { lineId, djh })
               .isEmpty();
    if (!there && prompt)
        prompt->info(kLineGone);
    return there;
}

DocumentService::PendingEdit DocumentService::setPendingChange(
    const DocRef& doc, qint64 lineId, const QString& field, const QString& value, Prompt* prompt)
{
    Transaction tx(s_.db());
    if (!stillShown(doc, Shown::Pending, prompt))
        return PendingEdit::Refused;
    // A line deleted meanwhile: the cell's text is no invalid figure, the
    // line is gone.
    if (!lineStillShown(doc.number, lineId, prompt))
        return PendingEdit::Refused;
    const CellEdit r = changeCell(lineId, field, value, prompt);
    if (r == CellEdit::Refused)
        return PendingEdit::Told;
    if (r != CellEdit::Stored)
        return PendingEdit::Invalid;
    // Each line within its columns, their sum beyond what the header's
    // total holds: the total's write refuses it, and a throw out of a cell's
    // commit would pass through the grid's event handling. Refused here as
    // the line's own figures are, told, and the whole edit rolled back.
    try {
        pendingTotals(doc.number);
    } catch (const DbError& e) {
        if (!e.message().startsWith(kNumberOutOfRange))
            throw;
        if (prompt)
            prompt->warn(kNumberOutOfRange);
        return PendingEdit::Told;
    }
    tx.commit();
    return PendingEdit::Changed;
}

} // namespace kav
