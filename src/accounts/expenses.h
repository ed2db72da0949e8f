#pragma once

#include "accounts/voucher.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "posting/kinds/doc_state.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace kav {

class Prompt;
class Session;

// Other expenses ("FY", stored negative) and other income ("SR", positive)
// as entries of qmv_yyfy: saved pending, approved into the cash journal on
// their account (unless "不记入账户"), un-approved back. The approved list
// also shows the cost and gain entries other postings write. Every command
// that writes is one transaction.
class Expenses {
public:
    Expenses(Session& session, Prompt& prompt);

    enum class Kind { Expense, Income };
    struct Entry {
        Kind kind = Kind::Expense;
        QString type; // type name
        double amount = 0; // as typed, positive
        QString handlerSn;
        QString deptSn; // "-1" for the item that adds a department
        QString account; // account name or "不记入账户"
        QString note;
        QDate date;
    };
    // "确定(F5)" of a new entry: its number, or nothing when refused.
    std::optional<QString> add(const Entry& e);
    // The row the last add of this object wrote.
    qint64 addedId() const { return addedId_; }
    // The columns a write re-checks (what the lists and the editor show and
    // what the approval reads), read by the row's `id`.
    static const QStringList& shownColumns();
    // The entry row `id`, or the entry of `number`, as a window reads it at
    // this moment; null when there is none.
    ShownRow shown(qint64 id) const;
    ShownRow shownByNumber(const QString& number) const;

    // "确定(F5)" on the pending entry the editor read (`shown`): changed in
    // place while it is still that entry, pending and as read; otherwise told
    // why, and nothing is written.
    bool modify(const ShownRow& shown, const Entry& e);
    bool modify(const QString& number, const Entry& e) { return modify(shownByNumber(number), e); }

    // Approves a pending entry; an approved one is left as it is.
    void checkDj(const QString& number);
    // The same for the entry a window saved or listed (`shown`), while it is
    // still that entry, pending and as read; otherwise told why.
    bool checkDj(const ShownRow& shown);
    // "审核(&Z)" on the listed pending entry: the question, then its
    // approval. One approved meanwhile is told so, never taken back.
    bool approve(const ShownRow& listed);
    bool approve(const QString& number) { return approve(shownByNumber(number)); }
    // "审核全部": the question, then the approval of every entry still
    // pending as listed.
    bool approveAll(const std::vector<ShownRow>& listed);
    bool approveAll(const QStringList& numbers);
    // "取消审核" of an approved entry of this window, while it is still the
    // approved entry listed.
    bool unapprove(const ShownRow& listed);
    bool unapprove(const QString& number) { return unapprove(shownByNumber(number)); }
    // "删除" of a pending entry, while it is still the pending entry listed.
    bool remove(const ShownRow& listed);
    bool remove(const QString& number) { return remove(shownByNumber(number)); }

    struct Filter {
        QDate from;
        QDate to;
        QString type; // "全部项目" for all
        QString deptSn; // "-1" for all
        QString key;
    };
    SqlQuery pendingQuery(const Filter& f) const;
    SqlQuery detailQuery(const Filter& f) const;
    SqlQuery summaryQuery(const Filter& f) const;

    Voucher voucher(qint64 id) const;
    qint64 idOf(const QString& number) const;

    void setClock(QTime now) { clock_ = now; }

    static inline const QString kNoAccount = QStringLiteral("不记入账户");
    static inline const QString kAllTypes = QStringLiteral("全部项目");
    static inline const QString kAllDepartments = QStringLiteral("所有部门");

private:
    bool check(const Entry& e);
    // Inside the caller's transaction: the cash row of the pending entry row
    // `id`, which turns approved.
    void post(qint64 id);
    QString when(const QDate& date) const;
    QString filterSql(const Filter& f, const QString& approved, Params& params) const;

    Session& session_;
    Prompt& prompt_;
    std::optional<QTime> clock_;
    qint64 addedId_ = 0;
};

} // namespace kav
