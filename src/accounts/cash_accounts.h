#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"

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

    // The windows act on an account as they read it (by id: type, name, note
    // and opening amount). Another PC may have deleted it (and made another
    // under its code), renamed it, or booked on it since: inside the write's
    // transaction the account is read again, and the write is refused with
    // the reason, writing nothing, unless it is still the account shown, as
    // shown in what the write depends on. The overloads by id read it at
    // the call.
    ShownRow shownAccount(qint64 id) const;

    // "保存(F5)" of "修改银行账户": writes only what the operator changed;
    // the opening amount changes only while the account has no business
    // (`amountShown`: the dialog offered it).
    bool modify(const ShownRow& account, const Fields& f, bool amountShown);
    bool modify(qint64 id, const Fields& f);
    // "删除" after its checks and question, looked at again after it. An
    // account a pending document names is in use too.
    bool remove(const ShownRow& account);
    bool remove(qint64 id) { return remove(shownAccount(id)); }
    // The question before "期初金额" of an account with business; false when
    // the operator declines.
    bool confirmOpeningChange(qint64 id);
    // "确定(F5)" of "期初金额": the new opening amount, carried through every
    // later balance of the account. `asked`: the operator was asked the
    // question of an account with business (business that came meanwhile,
    // unasked, refuses).
    bool setOpeningAmount(const ShownRow& account, double amount, bool asked);
    void setOpeningAmount(qint64 id, double amount) { setOpeningAmount(shownAccount(id), amount, true); }
    // The last write was refused because of another PC's change: the dialog
    // closes and the list reads the accounts again.
    bool reread() const { return reread_; }

    static inline const QString kCash = QStringLiteral("现金");
    static inline const QString kOpeningKind = QStringLiteral("期初金额");
    // The opening amount an entry saved meanwhile has made part of a chain.
    static inline const QString kOpeningLocked
        = QStringLiteral("该账户已有业务发生，期初金额本次没有保存，请重新打开后再操作！");

private:
    bool checkFields(const Fields& f, qint64 exceptId);
    void renameInPendingDocuments(const QString& oldName, const QString& newName);
    bool namedByPendingDocument(const QString& name) const;
    bool refuseStale(const QString& text);

    Session& session_;
    Prompt& prompt_;
    bool reread_ = false;
};

} // namespace kav
