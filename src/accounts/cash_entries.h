#pragma once

#include "core/db/shown_row.h"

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
    // Changes the pending payment row the editor read (`shown`, by its id)
    // in place (number, kind and operator stay), while it is still that row,
    // pending and as read; false when refused (told why).
    bool modifyPayment(const ShownRow& shown, const Payment& p);
    // The same on row `id` as it is now.
    bool modifyPayment(qint64 id, const Payment& p);
    // The first row the last add of this object wrote.
    qint64 addedId() const { return addedId_; }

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
    qint64 addedId_ = 0;
};

} // namespace kav
