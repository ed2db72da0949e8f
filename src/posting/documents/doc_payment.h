#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"
#include "core/rounding.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// Money paid or collected after the fact for one approved trading document:
// a supplier payment (FK) for a purchase receipt (CJ) or return (CT), a
// customer receipt (SK) for a sales bill (XS) or return (XT). The
// registration in qmv_ysyfk_dj points back to the document (gl_djh2); it is
// approved at once when documents are approved on saving; the document's
// later-paid total (j_hkje, th_hkje, ls_hkje) grows by the amount and its
// remark gains a line about it. All of it is one transaction.
//
// The amount is not limited to the open amount; returns propose and take
// negative amounts (money coming back).
class DocPayment {
public:
    // `docId`: the header row as the opener's list read it (0: the number's).
    DocPayment(Session& session, Prompt& prompt, const QString& number, qint64 docId = 0);

    struct Document {
        QString number, kind;
        QString partySn, partyName, uName, account, note;
        double due = 0, paid = 0, later = 0;
        double discount = 0; // not kept by returns
        // Due less paid and paid later as the stored amounts stand, only
        // without the binary remainder of the subtraction (100.3 - 100.1 is
        // 0.2, not 0.20000000000000284). Not at the amount decimals: those
        // are how the box shows it, and a document of more decimals than the
        // set has now, due 100.005, paid 100.01 would owe -0.005, one due
        // 19.1235 paid 19.12 would keep 0.0035 open that no later collection
        // could take. So save() stores this amount whole when it is left as
        // proposed, and a typed amount at the amount decimals.
        double open() const { return numeric8(due - paid - later); }
    };
    const Document& document() const { return doc_; }
    bool found() const { return found_; }
    bool sales() const;

    // The party's current balance as shown ("0" without rows).
    QString partyBalance() const;
    // Staff not disabled, by id.
    ComboList handlers() const;
    ComboList accounts() const;
    // The payment date may be chosen (wlzk 11); else it is always today.
    bool canChangeDate() const;

    struct Input {
        double amount = 0;
        QString handler; // staff code
        QString account; // the account's shown name, may be empty
        QString day; // yyyy-MM-dd; ignored without canChangeDate()
        QString remark;
    };
    struct Result {
        bool saved = false;
        QString number; // the FK / SK number
        QString amountText; // what the opener finds in dlgResultText
        bool gone = false; // the document is no longer the approved one shown: the dialog closes
    };
    // The amount is stored as storedFigure() gives it. An amount of 0 there
    // and a missing handler are refused with a message and write nothing;
    // so does a registration the approval refuses.
    Result save(const Input& in);

    static constexpr int kRemarkLength = 64;
    // The document was gone when the payment came to be written (%1 number,
    // %2 "付款" or "收款").
    inline static const QString kDocumentGone
        = QStringLiteral("单据【%1】已不存在（帐套数据可能刚被恢复），本次%2没有保存！");
    // Another PC settled the document in full while the dialog was open (%1
    // number, %2 "付款" or "收款").
    inline static const QString kSettledMeanwhile = QStringLiteral("单据【%1】已被其他操作员结清，本次%2没有保存！");

private:
    // Reads the document's header row into doc_ (the one of `id` when it is
    // known); false when there is none.
    bool read();
    // Inside the save's transaction: the header row the dialog read is still
    // there, approved, under the party it showed, and, when the operator left
    // the proposed open amount (`proposalTaken`), with the amounts it was
    // proposed from (told otherwise).
    bool stillAsRead(bool proposalTaken);

    Session& s_;
    Prompt& prompt_;
    Document doc_;
    bool found_ = false;
    // What the dialog read of the header row.
    ShownRow shown_;
};

} // namespace kav
