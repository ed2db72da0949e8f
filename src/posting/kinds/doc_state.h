#pragma once

#include "core/db/shown_row.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// What a window showed of an existing document: pending (status 0) or
// approved (status 1); Any where the write does not depend on the state (an
// approval, which itself tells a document approved meanwhile from a pending
// one). Every write a window makes into an existing document re-checks it
// inside its own transaction: another PC may have approved, un-approved,
// changed or deleted the document since the window read it.
enum class DocShown { Pending, Approved, Any };

inline const QString kDocApprovedNoChange = QStringLiteral("该单据已审核，不能修改！");
inline const QString kDocApprovedNoDelete = QStringLiteral("该单据已审核，不能删除！");
inline const QString kDocGone = QStringLiteral("该单据已经不存在！");
inline const QString kDocNoLongerApproved = QStringLiteral("该单据已被取消审核！");
inline const QString kDocChanged = QStringLiteral("该单据已被其他操作员修改，本次操作没有保存！");
// 审核 of a document another operator approved after the window showed it
// pending: the command approves or refuses, it never takes the approval back.
inline const QString kDocAlreadyApproved = QStringLiteral("该单据已审核，不能重复审核！");
// The same text where an entry or a document of a list is approved.
inline const QString& kAlreadyApproved = kDocAlreadyApproved;

// The document a window read: its number and the identity of its header row
// (`id`). A number is reused: deleted, the newest document of a day gives its
// number to the next one saved, which is another document with another
// header row. A window that read the row's id acts on that row only; one
// that knows the number alone (id 0) acts on whatever document holds it.
struct DocRef {
    QString number;
    qint64 id = 0;

    DocRef() = default;
    // Known by its number alone.
    DocRef(const QString& n) // NOLINT(google-explicit-constructor): a number is such a reference
        : number(n)
    { }
    DocRef(const QString& n, qint64 headerId)
        : number(n)
        , id(headerId)
    { }
    bool isEmpty() const { return number.isEmpty(); }
};

// Where a document's state is stored: its header table, the status column
// (1 approved, anything else pending) and the column holding its number.
// With `openValue`, a document is pending exactly while its status holds that
// value and settled (shown as approved) with any other. A header table whose
// rows have no `id` is known by its number (`identified` off).
struct DocStateRow {
    QString table;
    QString statusCol;
    QString keyCol = QStringLiteral("gl_djh");
    QString openValue = QString();
    bool identified = true;
};

// Inside the caller's transaction: `doc` is still a row of `where` in the
// state `shown` (with its identity: that very header row, still under the
// number the window showed). Otherwise `prompt` (when given) is told why and
// false is returned, and the caller writes nothing: a pending document
// approved meanwhile says `approvedText`, one deleted meanwhile (or deleted
// and its number taken by a newer one) `goneText`, an approved one
// un-approved meanwhile kDocNoLongerApproved, one moved to another number
// kDocChanged.
// The same without telling: the refusal's text, empty while `doc` is still shown.
QString docStateRefusal(Session& session, const DocStateRow& where, const DocRef& doc, DocShown shown,
    const QString& approvedText = kDocApprovedNoChange, const QString& goneText = kDocGone);
bool docStillShown(Session& session, const DocStateRow& where, const DocRef& doc, DocShown shown, Prompt* prompt,
    const QString& approvedText = kDocApprovedNoChange, const QString& goneText = kDocGone);

// The identity of the header row that holds `number` now (the first one,
// as every reader by number takes it); 0 when none does.
qint64 docIdOf(Session& session, const DocStateRow& where, const QString& number);

// A header change (the date and header dialogs) writes `values` into the
// header row the dialog read (`shown`), only the columns the operator
// changed. Inside its transaction it goes on only while another PC changed
// none of those columns (written, the other PC's change would be lost), nor,
// when the operator changed the paid amount or the settlement, the amount
// due, paid amount and settlement they were chosen beside, which decide how
// the lines are balanced. Otherwise `prompt` (when given) is told
// kDocChanged and false is returned.
struct SettlementColumns {
    QString due, paid, settlement; // empty: the header has none
};
bool headerEditHolds(Session& session, Prompt* prompt, const ShownRow& shown, const ColumnValues& values,
    const SettlementColumns& settlement = {});

} // namespace kav
