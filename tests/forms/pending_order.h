#pragma once

#include "core/prompt.h"
#include "core/session.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgjh.h"

namespace kavtest {

// A pending order of `kind` saved by the order's own routines: a line of
// goods A as its line editor writes it (2 at 5), then the header as its
// window saves it, for the party 100001. Its number, "" when it was not saved.
inline QString pendingOrder(kav::Session& s, kav::ScriptedPrompt& prompt, const kav::DocKind& kind, const QString& partyName,
    const QString& today)
{
    kav::DocumentService orders(s, kind);
    kav::LineEditor line(
        s, kind, { kav::LineEditMode::New, "A", 0, orders.newNumber(today), today, "100001", "100001" });
    line.priceChanged(5);
    line.quantityChanged(2);
    if (!line.confirm(prompt))
        return {};
    kav::DocHeaderInput in;
    in.djh = line.djh();
    in.date = today;
    in.party = in.warehouse = in.handler = QStringLiteral("100001");
    in.partyName = partyName;
    // The order keys of both kinds: paid or received, settlement, account.
    in.extra.insert(kav::cgjh_keys::paid, 0);
    in.extra.insert(kav::cgjh_keys::jsfs, 1);
    in.extra.insert(kav::cgjh_keys::account, QStringLiteral("现金"));
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto saved = orders.save(prompt, in);
    return saved.saved ? saved.djh : QString();
}

} // namespace kavtest
