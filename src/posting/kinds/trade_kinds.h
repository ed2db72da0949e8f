#pragma once

#include "core/db/db.h"

#include <QString>

namespace kav {

struct PostingKind;
class Session;
struct DiscountBalanceResult;

// The trading documents (purchase receipts and returns, sales bills and
// returns, and the goods exchange the date change shows): their approval,
// un-approval, payment and header change are one routine each over these
// fields, which each kind sets in its descriptor (PostingKind::trade), and
// none of them asks for a kind's code.
namespace trade {

// What a posted line does to its serial numbers.
enum class SerialMove { AddNew, Out, In };

struct TradeKind {
    QString code; // number prefix and stock-check kind: CJ CT XS XT
    QString header; // header table
    QString lines; // line table
    QString h; // header column prefix
    QString l; // line column prefix
    QString dateCol; // header date
    QString flag; // stock-ledger kind
    bool sales = false; // customer documents (else supplier documents)
    bool ret = false; // a return: negative header amounts, no settlement mode
    QString cashKind; // xj_dlx
    QString docText; // k_djtxt, fp_djtxt
    QString logText; // followed by the number, "，共", n and "种商品"
    SerialMove serials = SerialMove::Out;
    QString lineMarks; // set clause written on the lines before the ledger insert
    QString profit; // expression summed over the lines into <h>lr; empty for none
    QString freightDoc; // document word of freight notes; empty when the kind has no freight
    int counter = 0; // change of the goods' purchase or sales count per posted row
    bool counterBack = false; // an un-approval takes that count back
    QString posFlag; // header flag of a point-of-sale document; empty for purchases
    bool posFlagIsOne = false; // the flag marks a POS document at 1 only (else at any value but 0)

    // Where the shared routines differ, as fields of the kind.
    bool payable = true; // payments and collections are registered against it
    bool exchange = false; // the goods exchange: shown by the header change, never posted here
    bool shortageAtFirstApproval = false; // a first approval asks about stock it takes out
    bool checksPrepaid = false; // a bill on account asks when the prepayments do not cover it
    bool roundingLineProfit = false; // the rounding line counts in full as profit or loss
    bool handlerCountedLast = false; // the handler's count comes after the stock, not first
    bool setsLastPurchase = false; // the goods' last purchase price and supplier
    bool invoiceCheckDay = false; // the invoice row's check date is the day without the time
    bool posVoucher = false; // a point-of-sale voucher may stand for it (qmv_pzzc)

    // The date and header change (TradeHeaderChange).
    // A refused or declined stock check or un-approval closes the dialog.
    bool changeRefusalCloses = false;
    // A header settled by the amount paid spreads the difference over the
    // lines (posting/ledger/discount_balance.h); null: the kind has no settlement.
    DiscountBalanceResult (*balance)(Session&, const QString& djh, double paid, double due) = nullptr;

    QString status() const { return h + QStringLiteral("status"); }
    QString partyCol() const;
    QString partyTable() const;
    QString partyName() const;
    QString partyType() const;
    QString counterCol() const { return sales ? QStringLiteral("g_xspl") : QStringLiteral("g_cgpl"); }
    // Stock moves into the warehouse for purchases, out of it for sales.
    double stockSign() const { return sales ? -1.0 : 1.0; }
    // The document takes goods out of its warehouse (a sale, a return to the supplier).
    bool takesStockOut() const { return sales != ret; }
    // What later registrations against a document are: "付款", "收款".
    QString laterMoneyWord() const { return sales ? QStringLiteral("收款") : QStringLiteral("付款"); }
};

// The trading rules of the registered kind of `code` (PostingKind::trade);
// tradeKind throws for a kind without them, findTradeKind gives nullptr.
const TradeKind& tradeKind(const QString& code);
const TradeKind* findTradeKind(const QString& code);

// The rules' part that is the kind's own tables and columns: code, header and
// line tables, header column prefix, date column and ledger flag of `kind`;
// `linePrefix` is the prefix of the line columns ("jh_").
TradeKind tradeRules(const PostingKind& kind, const QString& linePrefix, bool sales, bool ret);

// The document's ledger rows that moved stock, by id, with the base-unit
// quantity each took into or out of the stock quantity kc_sl as "moved": a
// receipt or bill line received or delivered as 0 moved none and their
// pseudo-goods rows move nothing; returns move every row. Columns id, g_sn,
// gl_sl, gl_dj, gl_cbj, g_xlh, moved.
Rows stockRows(Db& db, const TradeKind& k, const QString& djh);

} // namespace trade
} // namespace kav
