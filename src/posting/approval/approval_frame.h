#pragma once

#include "core/db/db.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace kav {

class Session;
class Prompt;

// Pieces shared by every approval and un-approval routine.
namespace approval {

// Today as the approval date text yyyy-MM-dd.
QString todayText();

// A number read from a stored text; empty and non-numbers count as 0.
double num(const QString& text);

// The answer to a stock-shortage text of getKcbzMsg: an empty text goes on;
// with negative stock allowed the text is asked (No declines), otherwise it
// is shown as a refusal.
enum class Go { On, Refused, Declined };
Go askShortage(Session& session, Prompt& prompt, const QString& shortage);

// Does `table` hold a row whose `column` equals `value`?
bool exists(Db& db, const QString& table, const QString& column, const QString& value);

// The first goods code (in line order) of the document's lines in `lineTable`
// that has no goods row; `lineCondition` narrows the lines ("b.pd_sl<>b.kc_sl").
// Empty when every goods exists.
QString missingGoods(Db& db, const QString& lineTable, const QString& djh, const QString& lineCondition = {});

// The refusals when a master row the posting joins is missing. A posting
// must not silently leave out a line or a whole header.
QString missingGoodsText(const QString& goods);
inline const QString kMissingHandler = QStringLiteral("单据的经办人在员工资料中不存在，不能审核！");
inline const QString kMissingWarehouse = QStringLiteral("单据的仓库在仓库资料中不存在，不能审核！");
inline const QString kMissingSupplier = QStringLiteral("单据的供货商在供货商资料中不存在，不能审核！");
inline const QString kMissingCustomer = QStringLiteral("单据的客户在客户资料中不存在，不能审核！");

// The document a window showed (`shownId`, ApproveOptions::shownId) still
// holds `djh` in `table`: a newer document saved under the number after the
// shown one was deleted is another document, which the window's command
// must not approve or take back. Otherwise `prompt` (when given) is told and
// false is returned. Before the questions and again inside the caller's
// transaction; always true without a shown row (0).
bool shownDocumentHolds(Session& session, Prompt* prompt, const QString& table, const QString& statusCol,
    const QString& djh, qint64 shownId);

// Thrown inside a posting's transaction when the document changed under it
// in a way the checks before the transaction had excluded; the transaction
// rolls back.
[[noreturn]] void postingChanged(const QString& djh, const QString& what);

// Balances to replay after rows were deleted: every party account, invoice
// register and cash account the deleted rows belonged to, each from the
// earliest date touched.
class BalanceReplays {
public:
    void party(const QString& code, const QString& type, const QString& date);
    void invoice(const QString& code, const QString& type, const QString& date);
    void cash(const QString& account, const QString& date);

    // Note the accounts of the rows that `where` (with its parameters) selects,
    // before they are deleted.
    void partiesOf(Db& db, const QString& where, const Params& params);
    void invoicesOf(Db& db, const QString& where, const Params& params);
    void cashOf(Db& db, const QString& where, const Params& params);

    void run(Session& session) const;

private:
    using Key = QPair<QString, QString>; // code, type
    static void keepEarliest(QMap<Key, QString>& map, const Key& key, const QString& date);
    QMap<Key, QString> parties_;
    QMap<Key, QString> invoices_;
    QMap<Key, QString> cash_; // account, ""
};

} // namespace approval
} // namespace kav
