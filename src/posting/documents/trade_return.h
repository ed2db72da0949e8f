#pragma once

#include "posting/documents/whole_return.h"
#include "posting/kinds/doc_kind.h"

#include <QString>

#include <functional>

namespace kav {

class Session;

// Keys of DocHeaderInput::extra a return's header reads.
namespace return_keys {
inline const QString paid = QStringLiteral("paid"); // the amount paid back as typed (positive)
inline const QString account = QStringLiteral("kmmc"); // payment account text
inline const QString invoiceNo = QStringLiteral("fpno");
inline const QString invoiceAmount = QStringLiteral("fpje");
inline const QString source = QStringLiteral("zdth"); // the document a whole return was copied from
inline const QString sourceId = QStringLiteral("zdth_id"); // its header row (WholeReturnHeader::id)
} // namespace return_keys

// A return of goods to a supplier or from a customer. Its lines keep positive
// figures and its header stores the amounts negative; a whole approved source
// document (a receipt, a sales bill) can come back at once and is marked for
// it. Both returns are this one rule; what tells them apart is described here.
struct TradeReturnTraits {
    QString code; // number prefix ("CT"); its ledger rows carry it in lower case
    QString context; // picker context, print head kind and template names ("cgth")
    QString headerTable, lineTable;
    QString dateCol; // th_thrq
    PartyKind party = PartyKind::None;
    QString rightModule; // "cggl"
    QString title; // "采购退货": the log texts and the document list's title
    // The setting under which a pending return that goes on account (th_jsfs
    // 1) keeps its paid amount when its lines change ("cs_cgje").
    QString paidKeptSetting;
    // The document view's type text (empty: the title) and the columns of its
    // own it adds (",a.th_lr as lr"; alias a).
    QString docViewType = {}, docViewExtra = {};
    // The amount due of a draft (positive); the save stores it negated.
    std::function<double(Session&, const QString& djh)> payable = {};
    // The amount due a pending document stores after its lines changed (as
    // stored, negative); unset: the negated `payable`.
    std::function<double(Session&, const QString& djh)> pendingDue = {};
    // The whole-document return of this kind.
    std::function<WholeReturn(Session&)> wholeReturn = {};
};

// The part of a return kind both returns share: identity, tables, header and
// line columns, rights, texts, templates, the header row the save writes, the
// amounts of a pending return, and the marks of a whole return on its source
// (set at save, taken back when the pending return is deleted). The kind file
// adds its checks, prices, picker, lines and print.
DocKind tradeReturnKind(const TradeReturnTraits& traits);

} // namespace kav
