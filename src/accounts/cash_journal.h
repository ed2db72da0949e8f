#pragma once

#include "accounts/voucher.h"
#include "core/db/shown_row.h"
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

    // The columns a write re-checks (what the lists and the editor show),
    // read by the row's `id`.
    static const QStringList& shownColumns();
    // The entry row `id`, or the first row of the entry `number`, as a window
    // reads it at this moment; null when there is none.
    ShownRow shown(qint64 id) const;
    ShownRow shownByNumber(const QString& number) const;

    // "审核" on the listed pending row: the question, then the approval of its
    // entry while it is still the pending entry listed. One approved
    // meanwhile is told so (never taken back); one changed or deleted
    // meanwhile is told. False when declined or refused.
    bool approve(const ShownRow& listed);
    bool approve(const QString& number) { return approve(shownByNumber(number)); }
    // Approves every row of the entry and replays the accounts it moves.
    void checkDj(const QString& number);
    // The same for the entry of a row a window saved or listed, while it is
    // still that entry, pending and as read; otherwise told why.
    bool checkDj(const ShownRow& shown);
    // "取消审核" of an approved entry (only the journal's own entries), while
    // it is still the approved entry listed.
    bool unapprove(const ShownRow& listed);
    bool unapprove(const QString& number) { return unapprove(shownByNumber(number)); }
    // "删除" of a pending entry (both rows of a transfer), while it is still
    // the pending entry listed.
    bool remove(const ShownRow& listed);
    bool remove(const QString& number) { return remove(shownByNumber(number)); }
    // May the entry be modified (payments out and in only)? Tells why not.
    bool mayModify(const QString& number);
    // "重新计算": every account (or the one named) replayed from `from`.
    bool recompute(const QString& account, const QDate& from);

    // The voucher of the row with this id.
    Voucher voucher(qint64 id) const;

    static inline const QString kAllAccounts = QStringLiteral("全部账户");

private:
    // Inside the caller's transaction: every row of entry `number` approved
    // and its accounts replayed.
    void post(const QString& number);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
