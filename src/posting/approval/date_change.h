#pragma once

#include "core/combo_lists.h"
#include "posting/kinds/doc_state.h"

#include <QString>

#include <optional>

namespace kav {

class Prompt;
class Session;
struct PostingKind;

// Moving a pending stock document to another day gives it a number of that
// day. Approved documents are never moved: their ledger rows would keep the
// old number.

// The warehouses a date-change dialog offers: all, or under the warehouse
// binding (outside the administrator role) those the operator is listed in.
ComboList dateChangeWarehouses(Session& session);

// A stock shortage found by getKcbzMsg before a document changes warehouse:
// none goes on; with negative stock allowed the operator is asked; else it is
// shown and refused.
bool shortageAllows(Session& session, Prompt& prompt, const QString& message);

// The line table a document of `prefix` is numbered in ("DB" -> qmv_dbsp);
// empty for a kind that is never moved to another day (PostingKind::dateChange).
QString dateChangeLineTable(const QString& prefix);

// The date picker of the date-change dialogs: each change of the day proposes
// the next free number of that day, or the initial number again on the
// initial day. A day after today must be confirmed first.
class DocumentDateStep {
public:
    // `lineTable` empty: the number is never changed.
    DocumentDateStep(Session& session, Prompt& prompt, const QString& initialNumber, const QString& initialDay,
        const QString& lineTable);

    // The picker moved to `day` (yyyy-MM-dd). False when the operator did not
    // confirm a day after `today` (default: the current date); the picker
    // then goes back to the initial day and the number to the initial number.
    bool dateChanged(const QString& day, const QString& today = QString());

    const QString& number() const { return number_; }
    const QString& day() const { return day_; }
    const QString& initialNumber() const { return initialNumber_; }
    const QString& initialDay() const { return initialDay_; }
    bool dayChanged() const { return day_ != initialDay_; }

private:
    Session& s_;
    Prompt& prompt_;
    QString initialNumber_, initialDay_, lineTable_, number_, day_;
};

// Applies the answer of the plain date-change dialog to a pending transfer
// (DB), loss (BS), overflow (BY) or stocktake (PD): a still newer number when
// another operator took the proposed one, then the header gets the number, the
// day with the current time and the cleaned note, and the lines the number,
// all in one transaction. Returns the number the document has now; empty
// when it is no longer the pending one shown (approved or deleted by another
// copy meanwhile, or deleted and its number taken by a newer one; with
// `shownNote`, the note as the list showed it, also when another copy changed
// the note this one changes): nothing is written and `prompt`, when given, is
// told why. An unchanged note is not written.
// Throws std::invalid_argument for another kind of number.
QString moveStockDocument(Session& session, const DocRef& old, const QString& newNumber, const QString& day,
    const QString& note, Prompt* prompt = nullptr, const std::optional<QString>& shownNote = std::nullopt);
// What a date change of a pending document says when another copy approved
// it while the dialog was open.
inline const QString& kApprovedMeanwhile = kDocApprovedNoChange;

// The date-change dialog of requisitions (LY), department returns (LT),
// production receipts (SC) and production returns (ST), which also changes the
// warehouse, department and handler and writes everything itself.
class ModiDateLy {
public:
    // `docId`: the header row as the opener's list read it (0: the number's).
    ModiDateLy(Session& session, Prompt& prompt, const QString& number, qint64 docId = 0);

    // The document as it stands (codes and shown names).
    struct Header {
        QString number, kind, day, dateTime;
        QString ckSn, ckName, deSn, deName, uSn, uName, note;
    };
    const Header& header() const { return head_; }
    bool found() const { return found_; }

    ComboList warehouses() const;
    ComboList departments() const;
    ComboList handlers() const;

    DocumentDateStep& dateStep() { return step_; }

    struct Result {
        bool close = false; // false: refused, the dialog stays open
        QString number; // the document's number after a save; empty when nothing was written
    };
    // Saves with the number and day of the date step. The note is trimmed and
    // cleaned. Only what the operator changed is written; a document another
    // PC approved, deleted or changed in one of those columns is refused.
    Result save(const QString& warehouse, const QString& department, const QString& handler, const QString& note);

    // The longest note the dialog takes.
    static constexpr int kNoteLength = 100;

private:
    bool stockAllows(const PostingKind& kind, const QString& warehouse);

    Session& s_;
    Prompt& prompt_;
    // What the dialog read of the header row (filled as head_ is read).
    ShownRow shown_;
    Header head_;
    bool found_ = false;
    DocumentDateStep step_;
};

} // namespace kav
