#pragma once

#include "core/lookups.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/whole_return.h"
#include "posting/kinds/approval_types.h"
#include "posting/kinds/doc_kind.h"
#include "posting/kinds/trade_kinds.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kav {

class Prompt;
class Session;

// One kind of document a query of approved trading documents lists beside
// another (receipts beside purchase returns, sales bills beside sales
// returns): a trading kind, whose header table, column prefix, date column
// and ledger flag the lists read, the type its rows show and its print.
struct TradeQueryBranch {
    QString code; // the trading kind: "CJ"
    QString typeText; // "单据类型" of its rows: "采购进货"
    QString printKind; // setPrinDjHead: "cgjh"

    const trade::TradeKind& kind() const { return trade::tradeKind(code); }
    // Its ledger flag, also the kind filter: "cj".
    QString flag() const { return kind().flag; }
};

// How a saved document of the query is printed. Its trading kind (by the
// same code) says whether it is paid later, and by which rule.
struct TradeQueryDoc {
    QString code; // number prefix and the print's lines kind: "CJ", "XH"
    QString headerKind; // setPrinDjHead: "cgjh"
    QString templateFile; // "" = the settings' choice for the kind
};

// A query window of approved trading documents: its two branches, the
// party's extra column, search columns, prints and whole-document return.
// Tables and columns come from the trading kinds; the purchase and sales
// query windows name theirs.
struct TradeQueryKind {
    TradeQueryBranch first, second; // first: the kind returned whole
    // The party's telephone column, listed and searched beside its name and
    // short code ("" = none).
    QString partyPhone;
    // Documents of other kinds the first kind's table holds (exchanges).
    std::vector<TradeQueryDoc> otherDocs;
    // Columns the search text matches in the document list (its own column
    // names) and in the detail table (ledger a, party e). The summary and the
    // ledger rows of one goods item match the number, the party's name, short
    // code, telephone and code, and the note.
    QStringList docSearch, detailSearch;
    // Extra columns of the lines list (ledger a, goods b) and of the detail
    // table (ledger a, goods b, party e).
    QString linesExtra, detailExtra;
    // The lines list takes only ledger rows whose goods are still listed
    // (joined with qmv_goods as b); otherwise the ledger rows alone.
    bool linesOfListedGoods = false;
    // The detail table leaves out ledger rows without a number.
    bool detailNumberedOnly = true;
    // Whether an absolute open amount decides that a first-kind document
    // still owes (sales bills) or the plain one (receipts).
    bool absoluteOpen = false;
    // The whole-document return of the first kind.
    std::function<WholeReturn(Session&)> wholeReturn;
    // The window's word for a later payment: "付款", "收款".
    QString payWord;

    // Customers for sales documents, else suppliers.
    PartyKind party() const { return first.kind().sales ? PartyKind::Customer : PartyKind::Supplier; }
};

// What the query bar and the advanced search set.
struct TradeQueryFilter {
    QString from, to; // yyyy-MM-dd
    QString key; // the search box as typed
    bool byApprovalDate = false; // "审核日期" instead of "开单日期"
    bool ascending = false; // "顺序"
    QString kind; // "", the flag of a branch, or kOwing
    QString warehouse; // code; "" = every warehouse
    QString operatorName; // "" = every operator
    QString category; // goods category code prefix; "" = every category

    // The kind filter of the first kind's documents that still owe something.
    static inline const QString kOwing = QStringLiteral("qk");
    bool owing() const { return kind == kOwing; }
};

// The headless half of the query windows of approved purchase and sales
// documents: the three lists, the lines of a document, the ledger rows of
// one goods item, un-approval, payment checks and the whole-document return.
class TradeDocQuery {
public:
    TradeDocQuery(Session& session, const TradeQueryKind& kind);

    const TradeQueryKind& kind() const { return k_; }

    // "单据表": the two kinds together (number column `djh`, also `gl_djh`).
    SqlQuery documents(const TradeQueryFilter& f) const;
    // The ledger rows of one document.
    SqlQuery lines(const QString& number) const;
    // "汇总表": one row per goods item.
    SqlQuery summary(const TradeQueryFilter& f) const;
    // The ledger rows of one goods item below the summary.
    SqlQuery goodsRows(const QString& goods, const TradeQueryFilter& f) const;
    // "明细表": one row per ledger row.
    SqlQuery detail(const TradeQueryFilter& f) const;

    // How one saved document of the list is printed; nothing for an unknown prefix.
    std::optional<TradeQueryDoc> doc(const QString& number) const;
    // "付款只能在“单据表”进行！"
    QString payOnlyDocView() const;

    // The payment or collection of one listed document: "" when the
    // document owes something, else the refusal; `skip` is set for documents
    // without payments (exchanges), which are passed over in silence.
    QString paymentRefusal(
        const QString& number, double due, double paid, double discount, double later, bool* skip = nullptr) const;
    // The test behind it: whether a document of the kind still owes
    // something (`absolute`: the sales query compares the amounts' sizes).
    // The payment dialog makes it again when it writes.
    static bool owes(const trade::TradeKind& k, bool absolute, double due, double paid, double discount, double later);

    // "取消审核" of one listed document by its kind's routine. The document
    // list carries each row's header id as `doc_id`.
    UnapproveResult unapprove(Prompt& prompt, const DocRef& doc) const;
    // "全部取消": asks once, then un-approves each without asking again and
    // reports the counts.
    DocumentService::Batch unapproveAll(Prompt& prompt, const QList<DocRef>& docs) const;

    // "整单退货": whether `doc` may become a whole-document return; a
    // refusal is told. False without a message when no approved document
    // has that number.
    bool takeForReturn(Prompt& prompt, const DocRef& doc) const;

private:
    // The warehouse binding on a warehouse alias (its ck_asn).
    QString binding(const QString& warehouseAlias, Params& params) const;
    // The search text over columns (OR), when there is one.
    QString search(const QStringList& columns, const QString& key, Params& params) const;
    // The ledger rows of the chosen kind (flag column of alias `a`).
    QString kindCondition(const QString& alias, const TradeQueryFilter& f, Params& params) const;
    // The number, the party (alias `party`) and the note of ledger rows
    // (alias `ledger`) the summary and the goods rows search.
    QStringList ledgerSearch(const QString& ledger, const QString& party) const;
    // The advanced search's warehouse, operator and category conditions.
    QString filters(const QString& ledger, const QString& goods, const TradeQueryFilter& f, Params& params) const;
    // The document list's columns of one branch (the first kind's or the return's).
    QString listColumns(bool first) const;
    QString branch(bool first, Params& params) const;

    Session& s_;
    const TradeQueryKind& k_;
};

// End of a query period as the stored date-time texts compare.
QString queryPeriodEnd(const QString& to);

} // namespace kav
