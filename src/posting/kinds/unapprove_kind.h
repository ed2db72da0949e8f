#pragma once

#include "core/db/db.h"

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

} // namespace unapproval

} // namespace kav
