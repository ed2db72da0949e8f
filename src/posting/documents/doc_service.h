#pragma once

#include "posting/kinds/doc_kind.h"
#include "posting/kinds/doc_state.h"

#include <QStringList>

namespace kav {

class Prompt;
class Session;

// What a typed cell of a line-shaped row came to: stored; not stored and not
// told (no number, a row gone, a price that may not change); refused and
// told (a figure beyond what its column holds).
enum class CellEdit { Stored, NotStored, Refused };

// The headless half of every document window: drafts under provisional
// numbers, the save, the pending list and the query of approved documents,
// for any DocKind. Every action that writes runs in one transaction; the
// approval and un-approval are the kind's routines, which keep their own.
//
// Life of a document: draft lines (line table, provisional number and the
// operator's name, no header) -> pending (header, status 0) -> approved
// (status 1, posted) -> pending again by un-approval; a pending document is
// deleted explicitly or with its last line; a draft is discarded on close.
class DocumentService {
public:
    DocumentService(Session& session, const DocKind& kind);

    Session& session() const { return s_; }
    const DocKind& kind() const { return k_; }

    // Numbers ---------------------------------------------------------------
    // The provisional number of a new draft: the next one after the saved
    // headers of that day. An operator's unsaved lines under it reappear.
    QString newNumber(const QString& date) const;
    // Before a line is written, inside the write's transaction: when another
    // operator's lines already use `djh`, every line of this operator moves
    // to a fresh number, which is returned; when a header this operator saved
    // holds it (the same login saved the draft on another PC), the lines
    // under it are that document's and stay, and the new line starts a draft
    // under a fresh number; otherwise `djh` itself.
    QString takeOwnNumber(const QString& djh, const QString& date);
    // The entry tab's date changed: the draft moves to a number of that day.
    QString changeDate(const QString& djh, const QString& date);
    // Moves the operator's draft lines of `from` to `to`.
    void moveDraft(const QString& from, const QString& to);
    // The date-change question for a day after today; true to go on.
    static bool confirmFutureDate(Prompt& prompt, const QString& date, const QString& today);

    // Draft lines -----------------------------------------------------------
    // The operator's lines of `djh` joined with the goods, in entry order,
    // with the discounted price as `dj`.
    SqlQuery draftLinesQuery(const QString& djh) const;
    int draftLineCount(const QString& djh) const;
    // Every value of the operator's lines of `djh` but the number, in entry
    // order: equal stamps are the same lines, as written then.
    QString draftStamp(const QString& djh) const;
    // Sum of the line totals of `djh`, every operator's; the pseudo goods
    // line only when `withPseudo`.
    double linesTotal(const QString& djh, bool withPseudo) const;
    // No answers No to the close question: the operator's lines of `djh` go
    // (unless the draft was saved meanwhile: they are a document's then).
    void discardDraft(const QString& djh);
    // The draft `djh` was saved meanwhile: a header this operator saved holds
    // the number (the same login on another PC saved it), so the operator's
    // lines under it are that document's lines, no draft.
    bool draftSaved(const QString& djh) const;
    // Inside the caller's transaction: `djh` is still a draft of this
    // operator and `lineId` still its line (by id: a line deleted meanwhile,
    // or deleted and another added, is gone). Otherwise `prompt` (when
    // given) is told why, and the caller writes nothing.
    bool draftLineStillShown(const QString& djh, qint64 lineId, Prompt* prompt) const;
    // Inside the caller's transaction: `lineId` is still a line of the
    // document `djh`. Otherwise `prompt` (when given) is told kLineGone.
    bool lineStillShown(const QString& djh, qint64 lineId, Prompt* prompt) const;
    // How a deletion of a line ended. Refused: the document was approved,
    // deleted or saved meanwhile, or the line deleted (told); the window
    // re-reads. Document: the last line took the pending document with it.
    enum class LineDeleted { No, Line, Document, Refused };
    // Asks, then deletes one draft line of `djh` (No, Line or Refused).
    LineDeleted deleteDraftLine(Prompt& prompt, const QString& djh, qint64 lineId);
    // Writes one line under the draft (a fresh number first when another
    // operator uses it); returns the number the draft has now.
    // `extra` adds the kind's own columns to the line; `ownMarks`: they are
    // the kind's columns at the line's place, its marks included, so the
    // fixed marks of a line whose place is unknown are not added.
    QString insertLine(const QString& djh, const QString& date, const DocLineValues& v,
        const QList<QPair<QString, QVariant>>& extra = {}, bool ownMarks = false);
    // The common columns of a new line, for kinds that write lines their own
    // way; with `marks`, the kind's fixed marks of a new line too.
    QList<QPair<QString, QVariant>> lineColumns(const QString& djh, const DocLineValues& v, bool marks = true) const;
    // Writes one line under `djh` as it stands (the caller took the number),
    // with `extras` beyond the kind's columns (replacing one of the same name).
    void writeLine(const QString& djh, const DocLineValues& v, const QList<QPair<QString, QVariant>>& extras = {});
    // Grid editing of one line: field "dj", "sl", "taxdj", "tax" or "dzl".
    // Invalid values are replaced (negative prices and taxes by 0, quantities
    // and discounts of 0 or less by 1; a quantity below the line's serial
    // count by that count). A text that is no number, or a price of a kind
    // whose prices may not change, is refused (false). A discount below the
    // lowest one of kinds that keep it becomes 1 and `prompt` says so.
    // A figure the line cannot hold (of the typed one, or one it makes with
    // the line's others) is refused too, told through `prompt`.
    bool setChange(qint64 lineId, const QString& field, const QString& value, Prompt* prompt = nullptr);
    // As setChange, with the refusals told apart.
    CellEdit changeCell(qint64 lineId, const QString& field, const QString& value, Prompt* prompt = nullptr);
    // Grid editing of a line of the entry tab's draft `djh`. Invalid: the
    // text was refused as setChange refuses it. Refused: the draft was saved
    // or the line deleted meanwhile (told; nothing changes). Told: a figure
    // beyond what the line holds, refused and told; nothing changes.
    enum class LineEdit { Changed, Invalid, Refused, Told };
    LineEdit setDraftChange(
        const QString& djh, qint64 lineId, const QString& field, const QString& value, Prompt* prompt = nullptr);

    struct ScanOptions {
        bool noDuplicates = false; // "同一条码不能重复添加商品"
    };
    struct ScanResult {
        bool added = false;
        bool clearBox = false; // the barcode box is emptied
        QString djh; // the draft's number afterwards
        qint64 lineId = 0; // the line added or increased
    };
    // A barcode scanned into the entry tab; `party` is the document's (its prices).
    ScanResult scanBarcode(Prompt& prompt, const QString& djh, const QString& date, const QString& barcode,
        const QString& warehouse, const ScanOptions& options, const QString& party = {});

    // Adds the materials of kit `product` times `kits` as lines; returns the
    // number. `doc` is the document's party and warehouse (kinds whose kit
    // lines are priced for the party and costed in the warehouse).
    QString addKit(
        const QString& djh, const QString& date, const QString& product, double kits, const DocContext& doc = {});

    // Save ------------------------------------------------------------------
    // Approve on save: on unless the setting's text is "0" or "False".
    bool approveOnSave() const;
    struct SaveResult {
        bool saved = false;
        QString djh; // the number the document was saved under
        bool approvedOnSave = false;
        bool stockStopped = false; // the stock check refused or was answered No
        bool linesChanged = false; // refused: the lines were no longer those shown
        bool numberSaved = false; // refused: a document this operator saved holds the number
        bool totalChanged = false; // stopped: the lines moved to `djh` and came to another payable
        ApproveResult approval = ApproveResult::NotFound;
    };
    // The save of the entry tab: lines, header checks, stock check, question;
    // then in one transaction renumbering (a saved header or another
    // operator's drafts under the number move all of this operator's lines to
    // a fresh number), the header, the kind's after-header step and the log;
    // then the approval when approving on save. `questionsPassed` runs once
    // every check and question has let the save go on, before it writes.
    SaveResult save(Prompt& prompt, DocHeaderInput in, const std::function<void()>& questionsPassed = {});

    // Pending tab -------------------------------------------------------------
    SqlQuery pendingQuery(const PendingFilter& f) const;
    // Every line of a pending document, every operator's.
    SqlQuery pendingLinesQuery(const QString& djh) const;
    // The approval of the document the window showed: one deleted meanwhile
    // (its number perhaps taken by a newer document) is refused and told.
    ApproveResult approve(Prompt& prompt, const DocRef& doc);
    // "单据审核": asks first; then the date check with the stored date
    // `date` when the kind checks it for one document. Approved or deleted
    // by another PC meanwhile (while a question stood open): told so.
    ApproveResult approveSelected(Prompt& prompt, const DocRef& doc, const QString& date = {});
    struct Batch {
        int listed = 0;
        int done = 0;
    };
    // "审核全部" over the listed documents (dates beside them); asks first.
    Batch approveAll(Prompt& prompt, const QList<DocRef>& docs, const QStringList& dates);
    // One document of "审核全部" (asked already): the date check, then the
    // approval. True when posted.
    bool approveListed(Prompt& prompt, const DocRef& doc, const QString& date);
    // "审核全部" over a list whose documents may be of several kinds (`kindOf`
    // gives each one's), asked already with the list kind's question: each by
    // its own kind; refusals of kinds that gather them are shown once at the end.
    static Batch approveEach(Session& session, Prompt& prompt, const QList<DocRef>& docs, const QStringList& dates,
        const std::function<const DocKind&(const QString&)>& kindOf);
    // The "审核全部" question of the kind.
    static QString askApproveAllOf(const DocKind& kind);
    // "删除单据": asks, then deletes header and lines and logs. True when
    // deleted; a document approved or deleted meanwhile is refused and told.
    bool deletePending(Prompt& prompt, const DocRef& doc);
    // "删除商品" of the pending tab: the last line takes the document with it.
    // A document approved meanwhile keeps its lines.
    LineDeleted deletePendingLine(Prompt& prompt, const DocRef& doc, qint64 lineId);
    inline static const QString& kApprovedNoDelete = kDocApprovedNoDelete;
    inline static const QString& kApprovedNoChange = kDocApprovedNoChange;
    // What a window showed of an existing document. Every write into an
    // existing document re-checks it inside its own transaction with
    // stillShown: another PC may have approved, un-approved or deleted the
    // document since the window read it.
    using Shown = DocShown;
    // Inside the caller's transaction: `djh` is still a document of this kind
    // in the state `shown`. Otherwise `prompt` (when given) is told why and
    // false is returned, and the caller writes nothing: a pending document
    // approved meanwhile says `approvedText`, one deleted meanwhile kDocGone,
    // an approved one un-approved meanwhile kNoLongerApproved.
    // With the header row's identity (DocRef::id) the document must be that
    // row: a newer one under the same number is another document.
    bool stillShown(
        const DocRef& doc, Shown shown, Prompt* prompt, const QString& approvedText = kApprovedNoChange) const;
    static bool stillShown(Session& session, const DocKind& kind, const DocRef& doc, Shown shown, Prompt* prompt,
        const QString& approvedText = kApprovedNoChange);
    // The same for the document of any kind `doc` names (by its prefix).
    static bool numberStillShown(Session& session, const DocRef& doc, Shown shown, Prompt* prompt,
        const QString& approvedText = kApprovedNoChange);
    // The header row holding `djh` now (0: none), for windows that read a
    // document by its number.
    qint64 idOf(const QString& djh) const;
    static qint64 idOf(Session& session, const QString& djh);
    inline static const QString& kDocGone = kav::kDocGone;
    inline static const QString& kNoLongerApproved = kDocNoLongerApproved;
    inline static const QString& kChanged = kDocChanged;
    // A line another PC deleted from the document (or its draft) meanwhile.
    static const QString kLineGone;
    // The draft another copy of the operator saved meanwhile.
    static const QString kDraftSaved;
    // The pending document's amounts after its lines changed.
    void pendingTotals(const QString& djh);
    // Grid editing of a pending document's line, then its amounts. Invalid:
    // the text was refused as setChange refuses it. Refused: the document was
    // approved or deleted meanwhile; nothing changes, the refusal goes to
    // `prompt` when given, and the window re-reads its list.
    // Told: a figure beyond what the line holds, refused and told; nothing
    // changes.
    enum class PendingEdit { Changed, Invalid, Refused, Told };
    PendingEdit setPendingChange(
        const DocRef& doc, qint64 lineId, const QString& field, const QString& value, Prompt* prompt = nullptr);

    // Query tab ---------------------------------------------------------------
    SqlQuery docViewQuery(const QueryFilter& f) const;
    // Stock-ledger rows of one document (below the document view).
    SqlQuery docLedgerQuery(const QString& djh) const;
    SqlQuery summaryQuery(const QueryFilter& f) const;
    // Ledger rows of one goods item in the period (below the summary view).
    SqlQuery goodsLedgerQuery(const QString& goods, const QueryFilter& f) const;
    SqlQuery detailQuery(const QueryFilter& f) const;
    // The per-party view of the kinds that list one (nothing otherwise).
    SqlQuery partiesQuery(const QueryFilter& f) const;
    UnapproveResult unapprove(Prompt& prompt, const DocRef& doc);
    // "全部取消": asks, un-approves each without asking again, reports the
    // counts (without `report` the caller tells them, after reopening its list).
    Batch unapproveAll(Prompt& prompt, const QList<DocRef>& docs, bool report = true);
    // The same over any documents, each by `routine` (its kind's un-approval).
    static Batch unapproveEach(Session& session, Prompt& prompt, const QList<DocRef>& docs,
        const std::function<UnapproveResult(Session&, Prompt&, const QString&, const UnapproveOptions&)>& routine,
        bool report = true);

    // Texts shared by every kind.
    static const QString kAskDeleteLine;
    static const QString kAskDeletePending;
    static const QString kAskApproveOne;
    static const QString kAskApproveAll;
    static const QString kAskUnapproveAll;
    static const QString kOnlyDocViewUnapprove; // "批量取消只能在单据表进行！"
    static const QString kOnlyDocViewUnapproveAll; // "取消审核只能在单据表进行！"
    static const QString kAskSaveOnClose;
    static QString unapproveAllReport(const Batch& b);

private:
    QString op() const;
    // A header of `djh` saved by this operator.
    bool savedByOperator(const QString& djh) const;
    DocStateRow stateRow() const;
    // The kit lines of `djh` after id `after` priced for the party and costed at the place.
    void priceKitLines(const QString& djh, qint64 after, const DocContext& doc);
    // "and <alias>.ck_asn like ?" with its parameter under warehouse binding.
    QString warehouseScope(const QString& alias, Params& params) const;
    QString partyJoin(const QString& headerAlias, const QString& partyAlias) const;

    Session& s_;
    const DocKind& k_;
};

// The kind's fixed marks of a new line (DocKind::lines.ownColumns of a fresh,
// unplaced row; `kit`: of a kit's material) appended to an insert's column
// names, value marks and parameters, except those the statement names already.
void appendLineExtras(
    Session& session, const DocKind& kind, QStringList& names, QStringList& values, Params& params, bool kit = false);

// The lowest sale discount (cs_zdzk, 0 for none): is `d` below it? Its
// refusal names it; `restored` adds that the discount went back to none (the
// grids and the pickers put 1 in its place).
bool belowLowestDiscount(const Session& session, double d);
QString lowestDiscountText(const Session& session, bool restored = false);
// A kind's rules on a typed grid or staged cell before it is written: a
// price of a kind whose prices may not change is refused (false); a discount
// below the lowest one of a kind that keeps it becomes "1" in `value` and
// `prompt` (when given) says so.
bool lineCellAllowed(Session& session, const DocKind& kind, const QString& field, QString& value, Prompt* prompt);

// Cleaned list filters: trimmed and made safe.
QString cleanFilterText(const QString& text);

// Grid editing of one row of a line-shaped table (document lines or a
// picker's staging rows): field "dj", "sl", "taxdj", "tax" or "dzl" with the
// typed text, amounts recomputed by the database. `moveQty` gives the
// quantity that moves stock for a new quantity (nullptr: the quantity).
// `serialMinimum`: a quantity is kept at least the row's serial count.
// `unitCost`: the row's unit cost column whose product with the quantity is
// stored too (empty: none). A figure of the row the edit would leave beyond
// what its column holds refuses the edit (Refused, told through `prompt`);
// a text that is no number, or a row gone, is NotStored (not told).
CellEdit editLineCell(Session& session, const QString& table, const DocLineColumns& cols,
    const std::function<double(Session&, double)>& moveQty, qint64 id, const QString& field, const QString& value,
    bool serialMinimum = true, const QString& unitCost = {}, Prompt* prompt = nullptr);
// The amount update of one row after its price, quantity or discount changed
// (`withAmount` false: only the total and the tax amount).
void updateLineAmounts(
    Session& session, const QString& table, const DocLineColumns& cols, qint64 id, bool withAmount = true);

} // namespace kav
