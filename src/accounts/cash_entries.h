#pragma once

#include "posting/kinds/doc_state.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace kav {

class Prompt;
class Session;

// The journal's own entries as the editors save them: a payment out of an
// account ("XC", "现金银行付款"), a payment into one ("XJ", "现金银行收款")
// and a transfer between two ("XZ", two rows under one number). Entries are
// saved pending; each save is one transaction.
class CashEntries {
public:
    CashEntries(Session& session, Prompt& prompt);

    enum class Direction { Out, In };
    struct Payment {
        Direction direction = Direction::Out;
        QString account;
        double amount = 0; // as typed; a payment out is stored negative
        QString handler; // staff name
        QDate date;
        QString note;
    };
    // A new payment: its number, or nothing when refused.
    std::optional<QString> addPayment(const Payment& p);
    // Changes the pending payment row `id` in place (number, kind and
    // operator stay); false when refused.
    bool modifyPayment(qint64 id, const Payment& p);
    // The entry row `id` is still pending (approved or deleted meanwhile by
    // another copy otherwise; `prompt`, when given, is told why).
    bool stillPending(qint64 id, Prompt* prompt = nullptr) const;

    struct Transfer {
        QString from;
        QString to;
        double amount = 0;
        QString handler;
        QDate date;
        QString note;
    };
    // A new transfer: its number, or nothing when refused.
    std::optional<QString> addTransfer(const Transfer& t);

    // The clock the entry times come from (tests set it).
    void setClock(QTime now) { clock_ = now; }

    static QString kindText(Direction d);

private:
    bool checkPayment(const Payment& p);
    QString when(const QDate& date) const;

    Session& session_;
    Prompt& prompt_;
    std::optional<QTime> clock_;
};

} // namespace kav
