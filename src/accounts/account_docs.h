#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "posting/kinds/doc_kind.h"
#include "posting/kinds/doc_state.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <utility>
#include <vector>

namespace kav {

class Prompt;
class Session;

// One kind of the documents of qmv_ysyfk_dj that the accounts windows keep:
// the receivable (YS) and payable (YF) registrations and the customer
// receipts (SK) and supplier payments (FK). The four share one list window
// and one editor; everything in which they differ is here.
struct AccountDocKind {
    QString code; // number prefix and k_djlx
    QString caption; // the list window
    QString addCaption, modiCaption; // the editor
    PartyKind party = PartyKind::Customer;
    QString type; // k_type: kh / ghs
    bool payment = false; // money moved: k_sfje, an account and a rounding-off
    QString fixedAccount; // k_fkfs of a registration ("应收款")
    QString docText; // k_djtxt
    int flag = 1; // k_flag
    int rightApprove = 0; // wlzk position of approval and un-approval
    QString amountCaption; // 应收金额, 收款金额 ...
    QString accountCaption; // 收款账户 (payments)
    QString methodCaption; // 收款方式 (list column of payments)
    QString partyCaption; // 客户名称 / 供货商名称
    QString balanceCaption; // the editor's label of the party's balance
    bool keepKeyOnActivate = false; // the keyword box keeps its text
    QString choosePartyText, zeroText;
    QString askApprove, askUnapprove, askDelete;
    QString addLog, modiLog; // followed by the party name, "，金额：" and the amount
    QString listTemplate, listDataSet, docTemplate;

    // "取消审核..." log of document `number` of party `name` and amount `amount`.
    QString unapproveLog(const QString& number, const QString& name, const QString& amount) const;
    // The stored column of the document's amount.
    QString amountColumn() const;
};

const AccountDocKind& receivableKind(); // YS, TF_Yskdj
const AccountDocKind& payableKind(); // YF, TF_Yfkdj
const AccountDocKind& receiptKind(); // SK, TF_Ysksk
const AccountDocKind& paymentKind(); // FK, TF_Yfkfk

// The commands of the list windows and editors of one AccountDocKind. Every
// command that writes is one transaction; questions and refusals go through
// the prompt with the documented texts.
class AccountDocs {
public:
    AccountDocs(Session& session, Prompt& prompt, const AccountDocKind& kind);

    const AccountDocKind& kind() const { return k_; }

    struct Filter {
        QDate from, to;
        // The party box as typed: when it is not empty the list shows the
        // party last taken from the picker (`party`), whatever is typed.
        QString partyText;
        QString party;
        QString key;
    };
    // The documents of the kind in the period, newest first, joined with
    // their handler and party (under warehouse binding only the operator's
    // enabled parties).
    SqlQuery listQuery(const Filter& f) const;

    // The editor's lists and proposals.
    ComboList handlers() const;
    ComboList accounts() const;
    QString newNumber(const QDate& day) const;
    QString partyBalance(const QString& party) const;
    // A receipt's or payment's date may be chosen only with wlzk 11.
    bool canChangeDate() const;

    // The columns a write re-checks (what the list and the editor show and
    // what the posting reads), read by the row's `id`.
    static const QStringList& shownColumns();
    // The document row `id`, or the document of `number` of this kind, as a
    // window reads it at this moment; null when there is none.
    ShownRow shown(qint64 id) const;
    ShownRow shownByNumber(const QString& number) const;

    struct Input {
        QString number; // empty: a new document
        QString party, partyName;
        QDate day;
        QString handler; // staff code
        double amount = 0;
        double rounding = 0; // payments
        QString account; // payments: the account's name
        QString note;
    };
    // "确定(F5)": the number saved, or nothing when refused. A modification
    // keeps number and party; without the date right a receipt or payment
    // keeps its day (a new one is dated today). A modification writes only
    // while the document is still the one the editor read (`shown`; read now
    // when null), pending and as read; otherwise it is told why and nothing
    // is written.
    std::optional<QString> save(const Input& in, const ShownRow& shown = {});
    // The row the last save of this object wrote.
    qint64 savedId() const { return savedId_; }

    // The posting of one document by its number (checkDJ); an approved one is
    // left as it is. True when it was posted now.
    bool checkDj(const QString& number);
    // After a save: with approve-on-save the document just saved is posted,
    // without a rights test, when the list re-read with its filter `listed`
    // holds it; one the filter does not show stays pending.
    void afterSave(const QString& number, const Filter& listed);
    // The pop-up's 审核(&Z) on the listed document `listed`: the right, the
    // question, then the posting, while it is still the pending document
    // listed. One approved meanwhile is told so (never taken back), one
    // deleted or changed meanwhile is told and left alone.
    bool approve(const ShownRow& listed);
    bool approve(const QString& number) { return approve(shownByNumber(number)); }
    // 审核全部 over the documents listed: the question, the posting of each
    // one still pending as listed, and the count.
    bool approveAll(const std::vector<ShownRow>& listed);
    bool approveAll(const QStringList& numbers);
    // The pop-up's 取消审核(&Z): the right, the question, and the reversal of
    // everything the approval posted, while it is still the approved
    // document listed (never an approval). False when nothing changed.
    bool unapprove(const ShownRow& listed);
    bool unapprove(const QString& number) { return unapprove(shownByNumber(number)); }
    // 删除 of a pending document; a receipt or payment made against a trading
    // document gives the amount back to that document's later-paid total.
    bool remove(const ShownRow& listed);
    bool remove(const QString& number) { return remove(shownByNumber(number)); }
    // The refusal of 修改 for a document approved or deleted (as listed or
    // since); true when the editor may open on it.
    bool canModify(const ShownRow& listed);
    bool canModify(const QString& number) { return canModify(shownByNumber(number)); }

    bool isApproved(const QString& number) const;
    Rows document(const QString& number) const;
    Rows document(qint64 id) const;

    // The one-document print: its row (data set ysyfkd) and the variables.
    struct Print {
        Rows rows;
        std::vector<std::pair<QString, QString>> variables;
    };
    Print documentPrint(const QString& number) const;

    void setClock(QTime now) { clock_ = now; }

private:
    QString partySource(Params& params) const;
    QString when(const QDate& day) const;
    bool mayApprove() const;
    // Inside the caller's transaction: the posting of `listed` while it is
    // still the pending document listed; `told` hears why not.
    bool post(const ShownRow& listed, Prompt* told);

    Session& s_;
    Prompt& prompt_;
    const AccountDocKind& k_;
    std::optional<QTime> clock_;
    qint64 savedId_ = 0;
};

} // namespace kav
