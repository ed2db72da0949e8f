#pragma once

#include <QString>

namespace kav {

class Prompt;
class Session;

// What a window showed of an existing document: pending (status 0) or
// approved (status 1). Every write a window makes into an existing document
// re-checks it inside its own transaction: another PC may have approved,
// un-approved or deleted the document since the window read it.
enum class DocShown { Pending, Approved };

inline const QString kDocApprovedNoChange = QStringLiteral("该单据已审核，不能修改！");
inline const QString kDocApprovedNoDelete = QStringLiteral("该单据已审核，不能删除！");
inline const QString kDocGone = QStringLiteral("该单据已经不存在！");
inline const QString kDocNoLongerApproved = QStringLiteral("该单据已被取消审核！");

// Where a document's state is stored: its header table, the status column
// (1 approved, anything else pending) and the column holding its number.
// With `openValue`, a document is pending exactly while its status holds that
// value and settled (shown as approved) with any other.
struct DocStateRow {
    QString table;
    QString statusCol;
    QString keyCol = QStringLiteral("gl_djh");
    QString openValue = QString();
};

// Inside the caller's transaction: `key` is still a row of `where` in the
// state `shown`. Otherwise `prompt` (when given) is told why and false is
// returned, and the caller writes nothing: a pending document approved
// meanwhile says `approvedText`, one deleted meanwhile `goneText`, an
// approved one un-approved meanwhile kDocNoLongerApproved.
// The same without telling: the refusal's text, empty while `key` is still shown.
QString docStateRefusal(Session& session, const DocStateRow& where, const QString& key, DocShown shown,
    const QString& approvedText = kDocApprovedNoChange, const QString& goneText = kDocGone);
bool docStillShown(Session& session, const DocStateRow& where, const QString& key, DocShown shown, Prompt* prompt,
    const QString& approvedText = kDocApprovedNoChange, const QString& goneText = kDocGone);

} // namespace kav
