#pragma once

#include "core/combo_lists.h"

#include <QDate>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The cash and bank accounts (qmv_yhzh). The journal knows an account only by
// its name; every account has one opening row "期初金额" in the journal that
// starts its balance chain.
class CashAccounts {
public:
    CashAccounts(Session& session, Prompt& prompt);

    struct Fields {
        QString type;
        QString name;
        QString note;
        double amount = 0; // opening amount
        QDate date; // opening date, when adding
    };

    // Does the account have any journal row other than its opening row
    // (pending or approved)?
    bool hasBusiness(const QString& name) const;
    // The account names by id, for the account lists.
    ComboList names() const;

    // "保存(F5)" of "增加银行账户"; false when refused.
    bool add(const Fields& f);
    // May the account be modified at all ("现金" may not)?
    bool mayModify(qint64 id);
    // "保存(F5)" of "修改银行账户"; the opening amount changes only while the
    // account has no business.
    bool modify(qint64 id, const Fields& f);
    // "删除" after its checks and question.
    bool remove(qint64 id);
    // The question before "期初金额" of an account with business; false when
    // the operator declines.
    bool confirmOpeningChange(qint64 id);
    // "确定(F5)" of "期初金额": the new opening amount, carried through every
    // later balance of the account.
    void setOpeningAmount(qint64 id, double amount);

    static inline const QString kCash = QStringLiteral("现金");
    static inline const QString kOpeningKind = QStringLiteral("期初金额");

private:
    bool checkFields(const Fields& f, qint64 exceptId);
    void renameInPendingDocuments(const QString& oldName, const QString& newName);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
