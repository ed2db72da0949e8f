#pragma once

#include <QString>

namespace kav {

class Session;

// Whether a document would take any goods below the stock of its warehouse,
// for the kinds that name the quantity it takes out (PostingKind::shortageQty;
// stock-in documents check what their un-approval takes out). The document's base-unit quantities are summed per
// goods (pseudo goods left out) and compared with kc_sl; a goods item without a
// stock row in the warehouse has 0 in stock: passed over, a goods never
// stocked there would go out without a word even where negative stock is
// not allowed, leaving the warehouse below zero. Returns the message for the first
// such goods in code order (a question when negative stock is allowed, else a
// refusal), empty when stock suffices or for any other kind.
QString getKcbzMsg(Session& session, const QString& djh, const QString& warehouse, const QString& kind);

// Rebuilds the goods' stock row in the warehouse from its opening-stock ledger
// row: quantity and book quantity = opening quantity, cost = opening price,
// value = opening amount, sold 0. Without an opening row the stock row is only
// deleted.
void resetKcspFromQc(Session& session, const QString& goods, const QString& warehouse);

// First-in-first-out batch lists (qmv_rklist, qmv_cklist): nothing in the
// system fills them, so these give "0" / an empty text in practice.
QString getCklistIds(Session& session, const QString& djh, const QString& goods, qint64 lineId, const QString& flag);
QString getRklistIds(Session& session, const QString& djh, const QString& goods, qint64 lineId, const QString& flag);
QString getPcbzMsg(Session& session, const QString& djh, const QString& warehouse, const QString& kind);

} // namespace kav
