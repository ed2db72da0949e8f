#pragma once

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "posting/kinds/doc_kind.h"

#include <QDate>
#include <QString>

namespace kav {

class Prompt;
class Session;

// One side of the running accounts of the trading partners: receivables of
// customers or payables of suppliers. Everything in which the two statement
// windows differ is here.
struct StatementKind {
    QString formName; // TF_Yskgl
    QString caption; // 应收款管理
    QString recomputeCaption; // 重新计算应收款
    PartyKind party = PartyKind::Customer;
    QString type; // kh / ghs
    QString registration, settlement; // YS, SK
    QString registrationText, settlementText; // 应收款, 收款
    QString sale, saleReturn; // gl_flag of the goods lines: xs, xt
    QString saleText, saleReturnText; // 商品销售, 顾客退货
    QString openingText, earlierText, closingText; // 期初应收, 上期应收, 期末应收
    QString allParties; // 所有客户
    QString hideZeroCaption;
    QString settleButton, settleItem; // 销售收款, 单据收款(&Z)
    QString settleDialog; // TF_Yskgl_Sk
    QString settleOnlyDocView, settleOnlyKinds, notOwed;
    QString askRecompute;
    QString docTemplate, summaryTemplate, detailTemplate; // yskmxb.fr3 ...
    QString docDataSet, summaryDataSet, detailDataSet; // yskmxb ...
    QString layoutName; // yskgl
    QString partyCaption, partyCodeCaption, methodCaption; // 客户名称, 客户编号, 收款方式
    QString openingCaption, dueCaption, paidCaption, owedCaption, amountCaption; // 期初应收 ...
};

const StatementKind& receivableStatement();
const StatementKind& payableStatement();

// The three views of a statement and its recomputation. The views only
// read; every party condition is a bound parameter.
class PartyStatement {
public:
    PartyStatement(Session& session, Prompt& prompt, const StatementKind& kind);

    const StatementKind& kind() const { return k_; }

    struct Filter {
        QDate from, to;
        // The party box as typed; when not empty the views show the party
        // last taken from the picker (`party`).
        QString partyText;
        QString party;
        // Staff code; "-1" every handler. An empty code is no one's: the list
        // of an operator bound to warehouses without staff offers no one, and
        // he sees no one's rows.
        QString handler = kExtraItemCode;
        QString handlerName; // the goods lines' handler, by name
        QString key;
        bool hideZero = false;
        bool allParties = false; // the summary's "所有客户"
    };

    // 单据表: per party the opening balance at the start (without a handler
    // filter) and the ledger rows of the period with their running balance.
    // Hide-zero keeps the parties whose balance after their last row up to
    // the end of the period is not zero, for opening and period rows alike:
    // not any row of that last minute, since a bill and its payment in one
    // minute would show a party whose closing balance is zero.
    SqlQuery documentQuery(const Filter& f) const;
    // 汇总表: per party the opening balance, the period's amounts due and paid
    // and the balance they leave. Opening amounts (k_qcje) and discounts
    // booked inside the period enter neither.
    SqlQuery summaryQuery(const Filter& f) const;
    // 明细表: per party the earlier balance, the registrations, settlements and
    // goods lines of the period, and the closing balance. A rounding-off
    // shows once, as its registration. What was paid at once on a trading
    // document is not a row (its goods lines are), so only without such
    // payments do the earlier balance and the rows give the closing one. The
    // rows of the period carry their amount also as `fsje`, the balance rows
    // none: the print totals the movements, not the balances.
    SqlQuery detailQuery(const Filter& f) const;

    // 重新计算: the question, then the balance replay from `from`, in one
    // transaction: with an empty party box (`partyText`) of every party,
    // disabled ones included; else of the party last taken from the picker
    // (`party`) alone, never of the others, also when a name was typed
    // without picking one. False when the operator said No.
    bool recompute(const QString& partyText, const QString& party, const QDate& from);

    // 销售收款 / 采购付款 on a row of the document view: true when the
    // document may be settled, else false after the refusal was shown.
    bool maySettle(bool documentView, const QString& number, double paid, double due);

private:
    QString partySource(Params& params, bool enabledOnly = true) const;
    bool allHandlers(const Filter& f) const;

    Session& s_;
    Prompt& prompt_;
    const StatementKind& k_;
};

} // namespace kav
