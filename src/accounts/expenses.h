#pragma once

#include "accounts/voucher.h"
#include "core/lookups.h"
#include "posting/kinds/doc_state.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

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
    // "确定(F5)" on the pending entry `number`: changed in place.
    bool modify(const QString& number, const Entry& e);

    // Approves a pending entry; an approved one is left as it is.
    void checkDj(const QString& number);
    // "审核(&Z)": the question, then checkDj.
    bool approve(const QString& number);
    // "审核全部": the question, then checkDj of every number.
    bool approveAll(const QStringList& numbers);
    // "取消审核" of an approved entry of this window.
    bool unapprove(const QString& number);
    // "删除" of a pending entry.
    bool remove(const QString& number);
    // Inside the caller's transaction: the entry is still in the state the
    // window showed; otherwise `prompt` (when given) is told why.
    bool stillShown(const QString& number, DocShown shown, Prompt* prompt = nullptr,
        const QString& approvedText = kDocApprovedNoChange) const;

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
    QString when(const QDate& date) const;
    QString filterSql(const Filter& f, const QString& approved, Params& params) const;

    Session& session_;
    Prompt& prompt_;
    std::optional<QTime> clock_;
};

} // namespace kav
