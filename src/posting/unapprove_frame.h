#pragma once

#include "core/db/db.h"
#include "posting/approval.h"

#include <QString>

#include <functional>

namespace kav {

class Session;
class Prompt;

// The one frame of every un-approval; each kind supplies the fields and hooks.
namespace unapproval {

// The approved document as the kind reads its header.
struct Doc {
    QString djh;
    QString header; // the kind's header table
    Rows head; // the approved header row
    QString date; // D
    QString warehouse; // W
    QString party; // P
    QString approver; // A
};

enum class Step { Go, Refused, Declined };
using Check = std::function<Step(Session&, Prompt&, const Doc&)>;
using Reversal = std::function<void(Session&, const Doc&, bool keepApproved)>;

struct Kind {
    QString code;
    QString header; // header table
    QString status; // status column
    QString dateCol, warehouseCol, partyCol, approverCol;
    QString rightModule; // the un-approve right
    int rightPos = 0;
    QString noRightText;
    bool rightSkippedWhenKeepingApproval = false;
    int approverRightPos = 0; // 0: no approver rule; else the approver's right in rightModule
    bool honoursKeepApproved = false;
    bool hook = true; // the checkUnShDj hook
    QString confirmText; // %1 number
    Check blocking; // refusals before the header is read
    Check beforeConfirm; // checks and questions before the confirmation
    Check afterConfirm; // ... and after it
    QString logText; // %1 number
    Reversal reverse; // inside the transaction, after the log and the pending duplicates
};

// Right, blocking check, approved header, approver rule, hook, questions; then
// in one transaction: the header still approved, log, pending duplicates,
// reversal. Refusals and No write nothing.
UnapproveResult run(
    Session& session, Prompt& prompt, const Kind& kind, const QString& djh, const UnapproveOptions& options);

// The texts shared by the kinds.
QString confirmText(const QString& djh);
Step shortage(Session& session, Prompt& prompt, const QString& message);

// Replays the stock card of ledger row `id` without the rows of its document
// (before they are deleted).
void replayWithout(Session& session, qint64 id);
// kc_sl and kc_zsl of the stock row change by `d` (no row is created).
void moveStock(Db& db, const QString& goods, const QString& warehouse, double d);
// g_kc changes by `d`.
void moveGoods(Db& db, const QString& goods, double d);

// The kinds.
const Kind& tradeKind(const QString& code); // CJ CT XS XT XH
const Kind& stockKind(const QString& code); // DB PD BS BY CF KB JH HH SC ST LY LT

} // namespace unapproval
} // namespace kav
