#pragma once

#include "accounts/voucher.h"
#include "core/lookups.h"
#include "posting/kinds/doc_state.h"

#include <QDate>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The cash and bank journal (qmv_xjyh): its pending entries (payments out
// "XC", payments in "XJ" and transfers "XZ"), their approval and
// un-approval, the approved rows with their running balances and the
// recomputation of those balances. Every command that writes runs in one
// transaction.
class CashJournal {
public:
    CashJournal(Session& session, Prompt& prompt);

    // The filters of either page; an account of "全部账户" is no filter.
    struct Filter {
        QDate from;
        QDate to;
        QString account;
        QString key;
    };
    SqlQuery pendingQuery(const Filter& f) const;
    // Approved rows account by account in the order of the balance chain.
    SqlQuery detailQuery(const Filter& f) const;
    // One row per account with approved rows in the range: their sum (sfje)
    // and the account's balance at the end of the range (ljje).
    SqlQuery summaryQuery(const Filter& f) const;

    // "审核": the question, then checkDj. False when declined.
    bool approve(const QString& number);
    // Approves every row of the entry and replays the accounts it moves.
    void checkDj(const QString& number);
    // "取消审核" of an approved entry (only the journal's own entries).
    bool unapprove(const QString& number);
    // "删除" of a pending entry (both rows of a transfer).
    bool remove(const QString& number);
    // Inside the caller's transaction: the entry is still in the state the
    // window showed; otherwise `prompt` (when given) is told why.
    bool stillShown(const QString& number, DocShown shown, Prompt* prompt = nullptr,
        const QString& approvedText = kDocApprovedNoChange) const;
    // May the entry be modified (payments out and in only)? Tells why not.
    bool mayModify(const QString& number);
    // "重新计算": every account (or the one named) replayed from `from`.
    bool recompute(const QString& account, const QDate& from);

    // The voucher of the row with this id.
    Voucher voucher(qint64 id) const;

    static inline const QString kAllAccounts = QStringLiteral("全部账户");

private:
    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
