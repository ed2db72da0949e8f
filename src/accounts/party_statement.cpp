/*
 * Builds the SQL text and bound values for the document, summary and detail views of a customer or
 * supplier account, replays running balances and decides whether a document may be settled. A
 * StatementKind supplies the codes and texts of one side, so both sides share one code path. The
 * query methods turn a Filter into date texts, take the parties from partySource and return text
 * and values together without running them. Placeholders are positional: a piece of text must
 * append its values where its question marks stand in the finished statement. Recomputing and the
 * settlement check do use the session's database.
 */
#include "accounts/party_statement.h"

#include "accounts/list_filters.h"
#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/running_balances.h"

namespace kav {

namespace {

// Fills either side from one flag, so a new field needs its value for both here. Besides window
// texts it sets values the queries bind: type is compared with k_type, registration and settlement
// with k_djlx, sale and saleReturn with gl_flag. Changing one of those changes which rows are
// found, not just a label.
StatementKind statement(bool receivable)
{
    StatementKind k;
    const QString side = receivable ? QStringLiteral("应收") : QStringLiteral("应付");
    const QString word = receivable ? QStringLiteral("收款") : QStringLiteral("付款");
    k.formName = receivable ? QStringLiteral("TF_Yskgl") : QStringLiteral("TF_Yfkgl");
    k.caption = side + QStringLiteral("款管理");
    k.recomputeCaption = QStringLiteral("重新计算") + side + QStringLiteral("款");
    k.party = receivable ? PartyKind::Customer : PartyKind::Supplier;
    k.type = receivable ? kCustomerAccount : kSupplierAccount;
    k.registration = receivable ? QStringLiteral("YS") : QStringLiteral("YF");
    k.settlement = receivable ? QStringLiteral("SK") : QStringLiteral("FK");
    k.registrationText = side + QStringLiteral("款");
    k.settlementText = word;
    k.sale = receivable ? QStringLiteral("xs") : QStringLiteral("cj");
    k.saleReturn = receivable ? QStringLiteral("xt") : QStringLiteral("ct");
    k.saleText = receivable ? QStringLiteral("商品销售") : QStringLiteral("采购进货");
    k.saleReturnText = receivable ? QStringLiteral("顾客退货") : QStringLiteral("采购退货");
    k.openingText = QStringLiteral("期初") + side;
    k.earlierText = QStringLiteral("上期") + side;
    k.closingText = QStringLiteral("期末") + side;
    k.allParties = receivable ? QStringLiteral("所有客户") : QStringLiteral("所有供货商");
    k.hideZeroCaption
        = receivable ? QStringLiteral("期末应收为零的客户不显示") : QStringLiteral("期末应付为零的供货商不显示");
    k.settleButton = receivable ? QStringLiteral("销售收款") : QStringLiteral("采购付款");
    k.settleItem = QStringLiteral("单据") + word + QStringLiteral("(&Z)");
    k.settleDialog = receivable ? QStringLiteral("TF_Yskgl_Sk") : QStringLiteral("TF_Yfkgl_Fk");
    k.settleOnlyDocView = word + QStringLiteral("只能在“单据表”进行！");
    k.settleOnlyKinds = receivable ? QStringLiteral("只能对销售单或退货单进行收款！")
                                   : QStringLiteral("只能对采购单或采购退货单进行付款！");
    k.notOwed = QStringLiteral("该单据不欠款，不需要") + word + QStringLiteral("！");
    k.askRecompute = QStringLiteral("重新计算可能会修改期末") + side
        + QStringLiteral("金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
    // The names build on one another, so the order of these assignments matters: the stem ysk
    // gives the data set yskmxb, which gives the template name. A template line moved above its
    // data set would yield the bare extension.
    const QString stem = receivable ? QStringLiteral("ysk") : QStringLiteral("yfk");
    k.docDataSet = stem + QStringLiteral("mxb");
    k.summaryDataSet = stem + QStringLiteral("glhzb");
    k.detailDataSet = stem + QStringLiteral("glmxb");
    k.docTemplate = k.docDataSet + QStringLiteral(".fr3");
    k.summaryTemplate = k.summaryDataSet + QStringLiteral(".fr3");
    k.detailTemplate = k.detailDataSet + QStringLiteral(".fr3");
    k.layoutName = stem + QStringLiteral("gl");
    k.partyCaption = receivable ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
    k.partyCodeCaption = receivable ? QStringLiteral("客户编号") : QStringLiteral("供货商编号");
    k.methodCaption = word + QStringLiteral("方式");
    k.openingCaption = k.openingText;
    k.dueCaption = QStringLiteral("本期") + side;
    k.paidCaption = QStringLiteral("本期已") + (receivable ? QStringLiteral("收") : QStringLiteral("付"));
    k.owedCaption = k.closingText;
    k.amountCaption = side + QStringLiteral("金额");
    return k;
}

// A balance that is not zero. Balances are stored rounded to 8 decimals and
// the summary's closing balance is rounded the same way, so a settled party's
// balance is exactly 0.
QString notZero(const QString& expr)
{
    return QStringLiteral("%1<>0").arg(expr);
}

} // namespace

const StatementKind& receivableStatement()
{
    // Built on the first call and kept until the program ends. PartyStatement holds a reference to
    // its kind, so the object must outlive the statements made from it.
    static const StatementKind k = statement(true);
    return k;
}

const StatementKind& payableStatement()
{
    static const StatementKind k = statement(false);
    return k;
}

// Stores references to all three arguments. They must outlive this object, and the kind must not
// be a temporary.
PartyStatement::PartyStatement(Session& session, Prompt& prompt, const StatementKind& kind)
    : s_(session)
    , prompt_(prompt)
    , k_(kind)
{ }

// Under warehouse binding the returned text holds placeholders, and their values are appended
// during this call. Call it where the source enters the statement: after the values of the text
// before it, and before those of the text behind it. The result is a table name or a bracketed
// select, to which the caller adds the alias.
QString PartyStatement::partySource(Params& params, bool enabledOnly) const
{
    return boundPartySource(s_, k_.party, params, enabledOnly);
}

// Decides more than the handler condition: the opening rows of the document view and the summary's
// parties without movement appear only when this is true, since a running balance covers the rows
// of all handlers.
bool PartyStatement::allHandlers(const Filter& f) const
{
    return f.handler == kExtraItemCode;
}

namespace {

// The parts every view needs, with their parameters appended in the order
// the text uses them.
struct Parts {
    const StatementKind& k;
    PartyTable p;
    QString from, to; // S and E

    // The id of the party's last row dated before `bound` (or up to it).
    QString lastRow(const QString& partyExpr, bool upTo, Params& params) const
    {
        // Dates are compared as text, which works because year, month and day stand first at fixed
        // width. The bare start date sorts before the same date followed by 08:00, so "<" leaves
        // out the whole first day. Among rows of equal time the highest id wins. A party without
        // such a row yields null.
        params << k.type << (upTo ? to : from);
        return QStringLiteral("(select z.id from qmv_ysyfk z where z.k_type=? and z.k_ghskh=%1 and z.k_rq%2? "
                              "order by z.k_rq desc,z.id desc limit 1)")
            .arg(partyExpr, upTo ? QStringLiteral("<=") : QStringLiteral("<"));
    }
    // A row of the party's latest day before the end of the period holds a
    // balance other than zero (whichever of that day's rows comes last).
    QString owedOnLastDay(const QString& partyExpr, Params& params) const
    {
        params << k.type << k.type << to;
        return QStringLiteral("exists (select 1 from qmv_ysyfk x where x.k_type=? and x.k_ghskh=%1 and "
                              "x.k_rq=(select max(w.k_rq) from qmv_ysyfk w where w.k_type=? and w.k_ghskh=%1 and "
                              "w.k_rq<?) and %2)")
            .arg(partyExpr, notZero(QStringLiteral("x.k_ljje")));
    }
    // The party's balance at the end of the period is not zero.
    QString owesAtEnd(const QString& partyExpr, Params& params) const
    {
        // The row is found by id first, then its running balance is read. A party with no row up
        // to the end gives 0 and fails the test.
        const QString row = lastRow(partyExpr, true, params);
        return notZero(QStringLiteral("ifnull((select x.k_ljje from qmv_ysyfk x where x.id=%1),0)").arg(row));
    }
    // A customer brings three columns, a supplier one. Selects joined by union need equal column
    // counts, so each of them has to take its party columns from here.
    QString partyColumns(const QString& alias) const
    {
        QString out = QStringLiteral("%1.%2").arg(alias, p.name);
        if (k.party == PartyKind::Customer)
            out += QStringLiteral(",%1.kh_tele,%1.kh_address").arg(alias);
        return out;
    }
};

// The typed text decides whether to filter, but the value compared is the picked code. Blank text,
// spaces included, adds no condition. The column is pasted into the SQL, so it must be a name from
// the code and not input.
void partyFilter(const PartyStatement::Filter& f, const QString& column, QString& sql, Params& params)
{
    if (f.partyText.trimmed().isEmpty())
        return;
    sql += QStringLiteral(" and %1=? ").arg(column);
    params << f.party;
}

} // namespace

// Joins up to two selects: one opening row per party, and the ledger rows of the period. Union
// pairs columns by position, so a column added to one select must be added at the same place in
// the other.
SqlQuery PartyStatement::documentQuery(const Filter& f) const
{
    const Parts parts { k_, partyTable(k_.party), periodFrom(f.from), periodTo(f.to) };
    const PartyTable& p = parts.p;
    const QString key = listKey(f.key);
    SqlQuery q;
    QStringList selects;
    // The opening row is the party's last ledger row before the start, its running balance shown
    // as both k_qcje and k_ljje and its amounts as 0. A party without an earlier row falls out at
    // the join on y.id, so it gets no opening row rather than one of 0.
    if (allHandlers(f)) {
        QString sql = QStringLiteral("select y.id,c.%1 as k_ghskh,'' as a_name,'' as u_sn,'' as u_name,? as k_fkfs,"
                                     "0 as k_sfje,0 as k_yhje,y.k_ljje as k_qcje,y.k_ljje as k_ljje,0 as k_yfje,"
                                     "'' as k_type,? as k_djlx,? as k_djtxt,'' as k_note,null as k_flag,? as k_rq,"
                                     "'' as gl_djh,%2,1 as dsort from ")
                          .arg(p.code, parts.partyColumns(QStringLiteral("c")));
        // The select list holds four question marks: three take the opening text, the fourth the
        // start date that serves as the row's k_rq.
        q.params << k_.openingText << k_.openingText << k_.openingText << parts.from;
        // Each piece appends its parameters: they are built in text order.
        sql += partySource(q.params) + QStringLiteral(" c join qmv_ysyfk y on y.id=");
        sql += parts.lastRow(QStringLiteral("c.") + p.code, false, q.params) + QStringLiteral(" where 1=1 ");
        partyFilter(f, QStringLiteral("c.") + p.code, sql, q.params);
        if (f.hideZero)
            sql += QStringLiteral(" and ") + parts.owedOnLastDay(QStringLiteral("c.") + p.code, q.params);
        selects << sql;
    }
    QString sql = QStringLiteral("select y.id,y.k_ghskh,y.a_name,y.u_sn,b.u_name,y.k_fkfs,y.k_sfje,y.k_yhje,y.k_qcje,"
                                 "y.k_ljje,y.k_yfje,y.k_type,y.k_djlx,y.k_djtxt,y.k_note,y.k_flag,y.k_rq,y.gl_djh,"
                                 "%1,2 as dsort from qmv_ysyfk y join qmv_user b on b.u_sn=y.u_sn join ")
                      .arg(parts.partyColumns(QStringLiteral("c")));
    sql += partySource(q.params)
        + QStringLiteral(" c on c.%1=y.k_ghskh where y.k_type=? and y.k_rq>=? and y.k_rq<=? ").arg(p.code);
    // These values come after those of partySource because the where clause stands behind the
    // joined source. Swapped, the ledger type could be bound to a placeholder of the warehouse
    // condition.
    q.params << k_.type << parts.from << parts.to;
    if (!allHandlers(f)) {
        sql += QStringLiteral(" and y.u_sn=? ");
        q.params << f.handler;
    }
    partyFilter(f, QStringLiteral("y.k_ghskh"), sql, q.params);
    sql += keyCondition({ QStringLiteral("y.gl_djh"), QStringLiteral("y.k_note") }, key, q.params);
    if (f.hideZero)
        sql += QStringLiteral(" and ") + parts.owesAtEnd(QStringLiteral("y.k_ghskh"), q.params);
    selects << sql;
    // Within a party the rows run by time. At equal time dsort puts an opening row (1) before a
    // ledger row (2), and id settles the rest. lastRow breaks ties by id too, so the row listed
    // last is the one whose balance counts.
    q.sql = QStringLiteral("select * from (") + selects.join(QStringLiteral(" union "))
        + QStringLiteral(") DERIVEDTBL order by k_ghskh,k_rq,dsort,id");
    return q;
}

// Works from the inside out: moved sums the period per party, t adds the party columns and the
// opening balance o, and the outer select derives the closing balance. An opening of 100 with 50
// due and 30 paid closes at 120. A party without a matching row in moved can appear only through
// the union further down.
SqlQuery PartyStatement::summaryQuery(const Filter& f) const
{
    const Parts parts { k_, partyTable(k_.party), periodFrom(f.from), periodTo(f.to) };
    const PartyTable& p = parts.p;
    SqlQuery q;
    // The opening balance: the party's last row before the start; with a
    // handler chosen, the last row of the day on which that handler's last
    // row before the start lies.
    QString opening = QStringLiteral("ifnull((select o.k_ljje from qmv_ysyfk o where o.k_type=? and o.k_ghskh=c.%1 "
                                     "and o.k_rq=(select max(w.k_rq) from qmv_ysyfk w where w.k_type=? and "
                                     "w.k_ghskh=c.%1 and w.k_rq<? ")
                          .arg(p.code);
    // Collected apart from q.params, like movedParams, until the order of the final text is known.
    // The type is bound twice, once for the balance row o and once for the search w for the latest
    // time.
    Params openingParams { k_.type, k_.type, parts.from };
    if (!allHandlers(f)) {
        opening += QStringLiteral(" and w.u_sn=? ");
        openingParams << f.handler;
    }
    opening += QStringLiteral(") order by o.id desc limit 1),0)");

    // What is due and paid in the period moves the opening balance; opening
    // amounts and discounts booked inside the period do not enter.
    QString moved = QStringLiteral("select y.k_ghskh,sum(y.k_yfje) as yfje,sum(y.k_sfje) as sfje "
                                   "from qmv_ysyfk y where y.k_type=? and y.k_rq>=? and y.k_rq<=? ");
    Params movedParams { k_.type, parts.from, parts.to };
    if (!allHandlers(f)) {
        moved += QStringLiteral(" and y.u_sn=? ");
        movedParams << f.handler;
    }
    partyFilter(f, QStringLiteral("y.k_ghskh"), moved, movedParams);
    moved += keyCondition({ QStringLiteral("y.gl_djh"), QStringLiteral("y.k_note") }, listKey(f.key), movedParams);
    moved += QStringLiteral(" group by y.k_ghskh");

    // The rounding matters for the zero test: in binary, 0.1+0.2-0.3 leaves a tiny remainder that
    // is not 0, while to 8 decimals it is exactly 0.
    QString sql = QStringLiteral("select k_ghskh,%1,numeric8(yfje) as yfje,numeric8(sfje) as sfje,"
                                 "numeric8(o) as qcje,numeric8(o+yfje-sfje) as wfje from (select c.%2 as "
                                 "k_ghskh,%3,m.yfje,m.sfje,")
                      .arg(parts.partyColumns(QStringLiteral("t")), p.code, parts.partyColumns(QStringLiteral("c")));
    sql += opening + QStringLiteral(" as o from (") + moved + QStringLiteral(") m join ");
    // The opening balance stands in the select list, moved in the from clause and the party source
    // in the join after it, so their values go in that order.
    q.params << openingParams << movedParams;
    sql += partySource(q.params) + QStringLiteral(" c on c.%1=m.k_ghskh) t").arg(p.code);

    // Adds the parties without a ledger row in the period: nothing due or paid, and the last
    // earlier balance as both opening and closing. The "not exists" keeps them apart from the
    // first half, so no party is listed twice. The columns need no aliases because a union takes
    // its names from the first select.
    if (f.allParties && allHandlers(f)) {
        QString rest = QStringLiteral(" union select c.%1 as k_ghskh,%2,0,0,y.k_ljje,y.k_ljje from ")
                           .arg(p.code, parts.partyColumns(QStringLiteral("c")));
        // Passing false lets disabled parties in, but only without warehouse binding: under
        // binding boundPartySource keeps to the enabled ones whatever is passed.
        rest += partySource(q.params, false) + QStringLiteral(" c join qmv_ysyfk y on y.id=");
        rest += parts.lastRow(QStringLiteral("c.") + p.code, false, q.params)
            + QStringLiteral(" where not exists (select 1 from qmv_ysyfk w where w.k_type=? and w.k_ghskh=c.%1 "
                             "and w.k_rq>=? and w.k_rq<=?) ")
                  .arg(p.code);
        q.params << k_.type << parts.from << parts.to;
        partyFilter(f, QStringLiteral("c.") + p.code, rest, q.params);
        sql += rest;
    }
    q.sql = QStringLiteral("select * from (") + sql + QStringLiteral(") DERIVEDTBL ");
    // Tested outside the derived table, so it covers both halves of the union.
    if (f.hideZero)
        q.sql += QStringLiteral("where ") + notZero(QStringLiteral("wfje"));
    q.sql += QStringLiteral(" order by k_ghskh");
    return q;
}

// Joins six selects of equal columns and keeps the parties that moved in the period. Each lambda
// below appends its text to selects and its values to q.params in the same call, so the order of
// the calls fixes both and keeps them in step. The values of the closing party condition must
// follow the last of these calls.
SqlQuery PartyStatement::detailQuery(const Filter& f) const
{
    const Parts parts { k_, partyTable(k_.party), periodFrom(f.from), periodTo(f.to) };
    const PartyTable& p = parts.p;
    const QString key = listKey(f.key);
    // Has the same form as the stored times. A movement booked at 23:59 then ties with the closing
    // row, and dsort lists the closing row after it.
    const QString closing = f.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59");
    // Fillers for rows that are not goods lines. Together with noPrices they must match, in number
    // and order, the columns goodsRows selects before and after gl_zje and fsje. The trailing
    // commas belong to the text.
    const QString noGoods = QStringLiteral("'' as g_sn,'' as g_name,'' as dw_name,'' as gg_name,'' as color_name,"
                                           "'' as gl_bz,0 as gl_sl,0 as gl_taxdj,");
    const QString noPrices = QStringLiteral("0 as gl_dzl,0 as gl_tax,0 as gl_dj,0 as gl_taxje,0 as gl_je,");
    const QString party = parts.partyColumns(QStringLiteral("c"));
    SqlQuery q;
    QStringList selects;

    // The balance before the start and at the end.
    auto balanceRow = [&](bool end) {
        QString sql = QStringLiteral("select 0 as id,c.%1 as k_ghskh,%2y.k_ljje as gl_zje,null as fsje,%3? as djlx,"
                                     "? as k_rq,'' as gl_djh,'' as a_name,'' as u_name,%4,? as dsort from ")
                          .arg(p.code, noGoods, noPrices, party);
        // Label, time and sort place: 1 and 3 put the balance rows before and after the movements,
        // which carry 2.
        q.params << (end ? k_.closingText : k_.earlierText) << (end ? closing : parts.from) << (end ? 3 : 1);
        sql += partySource(q.params) + QStringLiteral(" c join qmv_ysyfk y on y.id=");
        // The flag moves lastRow from "before the start" to "up to the end". The handler is not
        // tested here, so both rows show the party's whole balance even when one handler is
        // chosen.
        sql += parts.lastRow(QStringLiteral("c.") + p.code, end, q.params) + QStringLiteral(" where 1=1 ");
        partyFilter(f, QStringLiteral("c.") + p.code, sql, q.params);
        if (end)
            sql += keyCondition({ QStringLiteral("y.gl_djh"), QStringLiteral("y.k_note") }, key, q.params);
        selects << sql;
    };
    // Rows of the party ledger in the period that `kinds` (with its
    // parameters) chooses, labelled by the expression `label`.
    auto ledgerRows = [&](const QString& amount, const QString& label, const Params& labelParams, const QString& kinds,
                          const Params& kindParams) {
        // The amount is pasted twice, as gl_zje and as fsje, so it must be an expression without a
        // question mark. The label may hold one; its value goes in first because the label stands
        // in the select list, ahead of the party source.
        QString sql = QStringLiteral("select y.id,y.k_ghskh,%1%2 as gl_zje,%2 as fsje,%3%4 as djlx,y.k_rq,y.gl_djh,"
                                     "y.a_name,b.u_name,%5,2 as dsort from qmv_ysyfk y join qmv_user b on b.u_sn=y.u_sn "
                                     "join ")
                          .arg(noGoods, amount, noPrices, label, party);
        q.params << labelParams;
        sql += partySource(q.params)
            + QStringLiteral(" c on c.%1=y.k_ghskh where y.k_type=? and y.k_rq>=? and y.k_rq<=? and ").arg(p.code)
            + kinds;
        q.params << k_.type << parts.from << parts.to << kindParams;
        if (!allHandlers(f)) {
            sql += QStringLiteral(" and y.u_sn=? ");
            q.params << f.handler;
        }
        partyFilter(f, QStringLiteral("y.k_ghskh"), sql, q.params);
        sql += keyCondition({ QStringLiteral("y.gl_djh"), QStringLiteral("y.k_note") }, key, q.params);
        selects << sql;
    };
    // Goods lines of the trading documents, as the stock ledger holds them.
    auto goodsRows = [&](const QString& flag, const QString& text) {
        // The column ghs_sn is matched with the party code on both sides, customers included. No
        // ledger type is tested for these lines; gl_flag alone tells sales from purchases and
        // returns.
        QString sql = QStringLiteral("select g.id,g.ghs_sn as k_ghskh,g.g_sn,g.g_name,g.dw_name,g.gg_name,"
                                     "g.color_name,g.gl_bz,g.gl_sl,g.gl_taxdj,g.gl_zje,g.gl_zje as fsje,g.gl_dzl,"
                                     "g.gl_tax,g.gl_dj,"
                                     "g.gl_taxje,g.gl_je,? as djlx,g.gl_kdrq as k_rq,g.gl_djh,g.a_name,g.u_name,%1,"
                                     "2 as dsort from qmv_goodslist g join ")
                          .arg(party);
        q.params << text;
        sql += partySource(q.params)
            + QStringLiteral(" c on c.%1=g.ghs_sn where g.gl_flag=? and g.gl_kdrq>=? and g.gl_kdrq<=? ").arg(p.code);
        q.params << flag << parts.from << parts.to;
        // A receipt's or payment's rounding-off is booked twice: as a
        // registration in the party ledger, listed above, and as a
        // pseudo-goods line of the same number, which only carries it into
        // the profit figures. Listed again here it was counted twice, and the
        // rows no longer added up to the closing balance.
        sql += QStringLiteral(" and not exists (select 1 from qmv_ysyfk r where r.gl_djh=g.gl_djh and r.k_type=? "
                              "and r.k_djlx=?) ");
        q.params << k_.type << k_.registration;
        // Goods lines are matched by the handler's name, not by the code, so a caller that sets
        // handler must set handlerName as well.
        if (!allHandlers(f)) {
            sql += QStringLiteral(" and g.u_name=? ");
            q.params << f.handlerName;
        }
        partyFilter(f, QStringLiteral("g.ghs_sn"), sql, q.params);
        sql += keyCondition({ QStringLiteral("g.gl_djh"), QStringLiteral("g.gl_bz") }, key, q.params);
        selects << sql;
    };
    balanceRow(false);
    // Registrations and settlements.
    ledgerRows(QStringLiteral("y.k_yfje"), QStringLiteral("?"), { k_.registrationText }, QStringLiteral("y.k_djlx=? "),
        { k_.registration });
    // A settlement lowers the balance and is therefore listed as a negative amount: an earlier
    // 100, a registration of 50 and a receipt of 30, shown as -30, add up to 120.
    ledgerRows(QStringLiteral("-1*y.k_sfje"), QStringLiteral("?"), { k_.settlementText }, QStringLiteral("y.k_djlx=? "),
        { k_.settlement });
    goodsRows(k_.sale, k_.saleText);
    goodsRows(k_.saleReturn, k_.saleReturnText);
    balanceRow(true);

    // Only parties with goods lines, registrations or settlements in the period.
    QString moved = QStringLiteral("select g.ghs_sn from qmv_goodslist g where g.gl_flag in (?,?) and "
                                   "g.gl_kdrq>=? and g.gl_kdrq<=? ");
    // Handler and key are not tested in this condition: any movement of the listed kinds in the
    // period keeps a party, while balance rows alone do not.
    q.params << k_.sale << k_.saleReturn << parts.from << parts.to;
    partyFilter(f, QStringLiteral("g.ghs_sn"), moved, q.params);
    moved += QStringLiteral(" union select y.k_ghskh from qmv_ysyfk y where y.k_type=? and y.k_rq>=? and y.k_rq<=? "
                            "and y.k_djlx in (?,?) ");
    q.params << k_.type << parts.from << parts.to << k_.registration << k_.settlement;
    partyFilter(f, QStringLiteral("y.k_ghskh"), moved, q.params);
    q.sql = QStringLiteral("select * from (") + selects.join(QStringLiteral(" union "))
        + QStringLiteral(") DERIVEDTBL where k_ghskh in (") + moved
        + QStringLiteral(") order by k_ghskh,k_rq,dsort,id");
    return q;
}

bool PartyStatement::recompute(const QString& partyText, const QString& party, const QDate& from)
{
    // Asked before the transaction opens, so a No leaves the database untouched.
    if (!prompt_.ask(k_.askRecompute))
        return false;
    const PartyTable p = partyTable(k_.party);
    Db& db = s_.db();
    Transaction tx(db);
    QStringList parties;
    // The typed text chooses the branch, as in partyFilter. With a name typed but none picked the
    // list stays empty, and no balance is replayed.
    if (!partyText.trimmed().isEmpty()) {
        if (!party.isEmpty())
            parties << party;
    } else {
        // Read from the party table itself and not through partySource, so neither the disabled
        // flag nor warehouse binding narrows the list.
        const Rows all = db.rows(QStringLiteral("select %1 from %2 order by id").arg(p.code, p.table));
        for (int i = 0; i < all.size(); ++i)
            parties << all.text(i, 0);
    }
    const QString date = from.toString(QStringLiteral("yyyy-MM-dd"));
    for (const QString& code : parties)
        recalcYsyfkLjje(s_, code, k_.type, date);
    // Comes after the last party, so an exception during the replay skips both the commit and the
    // completion message.
    tx.commit();
    prompt_.info(QStringLiteral("重新计算完成！"));
    return true;
}

// Checks the view first, then the kind of document, then the amounts, which need a database read.
// Each refusal shows its own message, so the caller need not add one.
bool PartyStatement::maySettle(bool documentView, const QString& number, double paid, double due)
{
    if (!documentView) {
        prompt_.info(k_.settleOnlyDocView);
        return false;
    }
    // The first two characters of the number choose the kind. The null test must come before
    // payable and sales are read. The customer side accepts only sales kinds and the supplier side
    // only the others.
    const trade::TradeKind* t = trade::findTradeKind(number.left(2));
    if (!t || !t->payable || t->sales != (k_.party == PartyKind::Customer)) {
        prompt_.info(k_.settleOnlyKinds);
        return false;
    }
    const QString h = t->h;
    // The prefix h completes the column names. For a document that is not a return, 100 in yfje
    // less 30 in sfje, 5 in yhje and 20 in hkje leaves 45 open; a return has no yhje term. Only
    // the number is a bound value.
    const QString open = h + QStringLiteral("yfje-") + h + QStringLiteral("sfje")
        + (t->ret ? QString() : QStringLiteral("-") + h + QStringLiteral("yhje")) + QStringLiteral("-") + h
        + QStringLiteral("hkje");
    // As an amount: the binary difference of a document paid in full may be
    // a little above 0 and would offer it again.
    const double owed
        = s_.db()
              .value(QStringLiteral("select numeric8(%1) from %2 where gl_djh=?").arg(open, t->header), { number })
              .toDouble();
    // The amounts passed in and the stored open amount must both show a debt. For a return the
    // comparison of paid and due turns round: due -50 with paid 0 passes because 0 is above -50,
    // yet the stored amount must still be positive. A null from the query reads as 0 and refuses.
    const bool owes = t->ret ? (paid > due && owed > 0) : (paid < due && owed > 0);
    if (!owes)
        prompt_.info(k_.notOwed);
    return owes;
}

} // namespace kav
