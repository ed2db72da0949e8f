// The statements of the query tab's views, and un-approval from them.
#include "posting/documents/doc_service.h"
#include "posting/documents/doc_service_detail.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "posting/approval/approval_frame.h"
#include "posting/documents/lines_gone.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"

namespace kav {

using docservice::freshNumber;
using docservice::goodsName;

// --------------------------------------------------------------- query tab

namespace {

// Expects a plain date. "2024-05-31" becomes "2024-05-31 23:59:00", so that a row of that day at
// 14:20 still falls inside the period; compared with the bare date it would lie after the end and
// be left out.
QString periodEnd(const QString& to)
{
    return to + QStringLiteral(" 23:59:00");
}

// The party list (alias p) beside ledger rows (alias a), when the searched
// columns read it.
QString partyListJoin(const PartyTable& p, const QStringList& columns)
{
    // The first column read from alias p is enough to add the join, and returning there keeps it
    // from being added twice. The join is inner, so ledger rows whose party is not in the list
    // drop out, but only for searches that read the list.
    for (const QString& c : columns)
        if (c.startsWith(QLatin1String("p.")) && !p.table.isEmpty())
            return QStringLiteral(" join %1 p on a.ghs_sn=p.%2").arg(p.table, p.code);
    return {};
}

} // namespace

SqlQuery DocumentService::docViewQuery(const QueryFilter& f) const
{
    // A kind with its own statement replaces everything below, including the period, party and
    // warehouse conditions, so its function has to apply those itself.
    if (k_.lists.docView)
        return k_.lists.docView(s_, f);
    const PartyTable p = partyTable(k_.party);
    const QString party = cleanFilterText(f.party);
    const QString key = cleanFilterText(f.key);
    // The period's two values come first because its ? marks are the first in the text; the
    // approved status is written in as a literal 1 and takes no value.
    Params params { f.from, periodEnd(f.to) };
    QString sql = QStringLiteral("select a.*");
    if (!k_.docViewExtraSelect.isEmpty())
        sql += QLatin1Char(',') + k_.docViewExtraSelect;
    if (!p.table.isEmpty())
        sql += QStringLiteral(",b.%1,b.%2").arg(p.name, p.shortCode);
    sql += QStringLiteral(",c.ck_name,d.u_name from %1 a").arg(k_.headerTable)
        + partyJoin(QStringLiteral("a"), QStringLiteral("b"))
        + QStringLiteral(" join qmv_ckxx c on a.%1=c.ck_sn join qmv_user d on a.%2=d.u_sn where a.%3=1 and a.%4>=? "
                         "and a.%4<=?")
              .arg(k_.warehouseCol, k_.handlerCol, k_.statusCol, k_.dateCol);
    // This branch returns early with its own order, so the party text in the filter plays no part
    // for these kinds.
    if (!k_.query.docSearch.isEmpty()) {
        // One search box: its text in the kind's own columns, nothing else.
        sql += likeAny(k_.query.docSearch, key, params);
        sql += warehouseScope(QStringLiteral("a"), params);
        const QString order = k_.query.docOrder.isEmpty() ? QStringLiteral("a.%1 desc,a.gl_djh desc").arg(k_.dateCol)
                                                          : k_.query.docOrder;
        return { sql + QStringLiteral(" order by ") + order, params };
    }
    // No condition is added for an empty party, unlike in the pending list, where the party test
    // is there whenever the kind has a party list.
    if (!party.isEmpty() && !p.table.isEmpty()) {
        sql += QStringLiteral(" and (b.%1 like ? escape '\\' or b.%2 like ? escape '\\' or b.%3 like ? escape '\\')")
                   .arg(p.code, p.name, p.shortCode);
        params.insert(params.end(), { likeContaining(party), likeContaining(party), likeContaining(party) });
    }
    if (!key.isEmpty()) {
        QStringList ors;
        // These are bare header column names, as the alias a is put in front below; a name that
        // already had an alias would break the statement. The pending list's key columns are the
        // opposite case.
        const QStringList cols = k_.docViewKeyColumns.isEmpty()
            ? QStringList { QStringLiteral("gl_djh"), QStringLiteral("gl_djh2"), k_.noteCol }
            : k_.docViewKeyColumns;
        for (const QString& c : cols) {
            // A NULL column does not match here, but it does not hide the row either: the tests
            // are joined by "or", so a match in another column still finds it.
            ors << QStringLiteral("a.%1 like ? escape '\\'").arg(c);
            params.push_back(likeContaining(key));
        }
        sql += QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    sql += warehouseScope(QStringLiteral("a"), params);
    sql += QStringLiteral(" order by a.%1 desc,a.gl_djh desc").arg(k_.dateCol);
    return { sql, params };
}

SqlQuery DocumentService::docLedgerQuery(const QString& djh) const
{
    if (k_.lists.docLines)
        return k_.lists.docLines(s_, djh);
    return { QStringLiteral("select * from qmv_goodslist where gl_djh=? order by id"), { djh } };
}

namespace {

// The party condition on ledger rows (alias a). With `byList` the party is
// found in its list by its code, name or short code as it is named now (a
// party renamed since is found by its new name); else by the ledger row's own
// code and name (and, with `shortCode`, the list's short code when the kind
// has a list).
QString ledgerParty(const PartyTable& p, const QString& party, bool byList, Params& params, bool shortCode = true)
{
    const QString like = likeContaining(party);
    // Without a party list there is nothing to look in, so byList has no effect and the row's own
    // code and name are searched. Each branch must push as many patterns as its text has ? marks:
    // two here, three in the two below.
    if (p.table.isEmpty() || (!byList && !shortCode)) {
        params.insert(params.end(), { like, like });
        return QStringLiteral(" and (a.ghs_sn like ? escape '\\' or a.ghs_name like ? escape '\\')");
    }
    params.insert(params.end(), { like, like, like });
    if (byList)
        return QStringLiteral(
            " and a.ghs_sn in (select %1 from %2 where %1 like ? escape '\\' or %3 like ? escape '\\' "
            "or %4 like ? escape '\\')")
            .arg(p.code, p.table, p.name, p.shortCode);
    // The short code is looked up through the list, and the codes found there are matched to the
    // row. A row is thus found by its party's short code as well as by the code and name it was
    // booked with.
    return QStringLiteral(" and (a.ghs_sn like ? escape '\\' or a.ghs_name like ? escape '\\' or a.ghs_sn in (select "
                          "%1 from %2 where %3 like ? escape '\\'))")
        .arg(p.code, p.table, p.shortCode);
}

// Party and keyword conditions on ledger rows (alias a), each when given.
QString ledgerFilters(
    const PartyTable& p, const QString& party, const QString& key, bool byList, Params& params, bool shortCode = true)
{
    // The party's patterns are pushed before the keyword's, in the order of their conditions. With
    // both texts empty the result is empty and params stay as they were, so the caller's statement
    // is still valid.
    QString sql;
    if (!party.isEmpty())
        sql += ledgerParty(p, party, byList, params, shortCode);
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (a.g_sn like ? escape '\\' or a.g_name like ? escape '\\' or a.g_jm like ? escape "
                              "'\\' or a.gl_bz like ? escape '\\')");
        params.insert(
            params.end(), { likeContaining(key), likeContaining(key), likeContaining(key), likeContaining(key) });
    }
    return sql;
}

} // namespace

SqlQuery DocumentService::summaryQuery(const QueryFilter& f) const
{
    if (k_.lists.summary)
        return k_.lists.summary(s_, f);
    Params params { k_.ledgerFlag, f.from, periodEnd(f.to) };
    // The category is joined left, not inner: an inner join drops from the
    // sums every goods item whose category row is gone, so its movements
    // would silently be missing from the summary.
    QString sql = QStringLiteral(
        "select a.g_sn,b.g_name,b.dw_name,sum(a.gl_sl) as sl,sum(a.gl_je) as je,sum(a.gl_taxje) as taxje,"
        "sum(a.gl_zje) as zje,b.g_kc,b.gg_name,b.color_name,b.g_sccs,c.gc_name,b.g_bz from qmv_goodslist a "
        "join qmv_goods b on a.g_sn=b.g_sn left join qmv_goodsclass c on b.gc_sn=c.gc_sn");
    const QStringList& searched = k_.query.summarySearch;
    // The party join has to stand before "where", and it holds no ? mark, so the flag and the
    // period remain the first three values.
    sql += partyListJoin(partyTable(k_.party), searched)
        + QStringLiteral(" where a.gl_flag=? and a.gl_kdrq>=? and a.gl_kdrq<=?");
    // A kind with its own searched columns takes the keyword alone; the party text counts only in
    // the other branch.
    if (!searched.isEmpty())
        sql += likeAny(searched, cleanFilterText(f.key), params);
    else
        sql += ledgerFilters(
            partyTable(k_.party), cleanFilterText(f.party), cleanFilterText(f.key), k_.ledgerByPartyList, params);
    sql += warehouseScope(QStringLiteral("a"), params);
    // Rows of one goods item are added up: two movements of 3 and 5 come out as one row with sl 8.
    // The selected columns that are not sums must be repeated here, and b.id is grouped too
    // because the order uses it. A column added to the select belongs in this list as well.
    sql += QStringLiteral(" group by a.g_sn,b.id,b.g_name,b.dw_name,b.g_kc,b.gg_name,b.color_name,b.g_sccs,c.gc_name,"
                          "b.g_bz order by b.id");
    return { sql, params };
}

SqlQuery DocumentService::goodsLedgerQuery(const QString& goods, const QueryFilter& f) const
{
    if (k_.lists.goodsLines)
        return k_.lists.goodsLines(s_, goods, f);
    // The goods code comes first because a.g_sn=? is the first mark in each of the statements
    // below.
    Params params { goods, k_.ledgerFlag, f.from, periodEnd(f.to) };
    if (!k_.query.goodsLinesSearch.isEmpty()) {
        const QStringList& searched = k_.query.goodsLinesSearch;
        // Goods and category are joined left, so a movement stays listed when its goods item or
        // category row is gone; the category name is then empty.
        QString sql = QStringLiteral("select a.*,d.gc_name from qmv_goodslist a left join qmv_goods c on a.g_sn=c.g_sn "
                                     "left join qmv_goodsclass d on c.gc_sn=d.gc_sn")
            + partyListJoin(partyTable(k_.party), searched)
            + QStringLiteral(" where a.g_sn=? and a.gl_flag=? and a.gl_kdrq>=? and a.gl_kdrq<=?");
        sql += likeAny(searched, f.key.trimmed(), params);
        sql += warehouseScope(QStringLiteral("a"), params);
        const QString order = k_.query.goodsLinesOrder.isEmpty() ? QStringLiteral("a.id") : k_.query.goodsLinesOrder;
        return { sql + QStringLiteral(" order by ") + order, params };
    }
    // Kinds that find parties in their list name each row's goods category too.
    QString sql = k_.ledgerByPartyList
        ? QStringLiteral("select a.*,d.gc_name from qmv_goodslist a left join qmv_goods c on a.g_sn=c.g_sn left join "
                         "qmv_goodsclass d on c.gc_sn=d.gc_sn where a.g_sn=? and a.gl_flag=? and a.gl_kdrq>=? "
                         "and a.gl_kdrq<=?")
        : QStringLiteral("select a.* from qmv_goodslist a where a.g_sn=? and a.gl_flag=? and a.gl_kdrq>=? "
                         "and a.gl_kdrq<=?");
    if (k_.ledgerByPartyList) {
        // Always the party's condition, an empty text matching every party of the list.
        sql += ledgerParty(partyTable(k_.party), cleanFilterText(f.party), true, params);
    } else {
        // These kinds search the code and name kept in the ledger row itself, so a renamed party
        // is found here by the name it was booked under. The filter's keyword is not applied.
        const QString party = f.party.trimmed();
        sql += QStringLiteral(" and (a.ghs_sn like ? escape '\\' or a.ghs_name like ? escape '\\')");
        params.insert(params.end(), { likeContaining(party), likeContaining(party) });
    }
    sql += warehouseScope(QStringLiteral("a"), params);
    return { sql
            + (k_.ledgerByPartyList ? QStringLiteral(" order by a.gl_djh,a.id") : QStringLiteral(" order by a.id")),
        params };
}

SqlQuery DocumentService::partiesQuery(const QueryFilter& f) const
{
    if (k_.lists.parties)
        return k_.lists.parties(s_, f);
    // A kind without a parties view gets a valid statement that returns no rows, so the caller can
    // run it like the others.
    return { QStringLiteral("select 1 where 1>2"), {} };
}

SqlQuery DocumentService::detailQuery(const QueryFilter& f) const
{
    if (k_.lists.detail)
        return k_.lists.detail(s_, f);
    Params params { k_.ledgerFlag, f.from, periodEnd(f.to) };
    const QString extra = k_.detailExtraSelect.isEmpty() ? QString() : QLatin1Char(',') + k_.detailExtraSelect;
    const QStringList& searched = k_.query.detailSearch;
    using GoodsJoin = DocKind::QueryTab::GoodsJoin;
    // The choice decides which movements survive missing master rows. Left keeps a row whose goods
    // item is gone; Inner needs both goods and category; otherwise the goods item must exist but
    // its category may be missing.
    const GoodsJoin goodsJoin = k_.query.detailGoodsJoin;
    // One arg call fills all six places in a single pass, so a percent sign inside a piece is not
    // taken for a place marker. detailJoin follows the category join directly and must begin with
    // a blank. Neither it nor the extra columns may hold a ? mark, which would shift the values
    // after it.
    QString sql = QStringLiteral("select a.*,c.gc_name%1 from qmv_goodslist a %2 qmv_goods b on a.g_sn=b.g_sn "
                                 "%3 qmv_goodsclass c on b.gc_sn=c.gc_sn%4%5 where a.gl_flag=?%6 "
                                 "and a.gl_kdrq>=? and a.gl_kdrq<=?")
                      .arg(extra, goodsJoin == GoodsJoin::Left ? QStringLiteral("left join") : QStringLiteral("join"),
                          goodsJoin == GoodsJoin::Inner ? QStringLiteral("join") : QStringLiteral("left join"),
                          k_.detailJoin, partyListJoin(partyTable(k_.party), searched),
                          k_.query.detailNumberedOnly ? QStringLiteral(" and a.gl_djh<>''") : QString());
    if (!searched.isEmpty())
        sql += likeAny(searched, cleanFilterText(f.key), params);
    else
        // The detail finds the party by the row's own code and name only.
        sql += ledgerFilters(partyTable(k_.party), cleanFilterText(f.party), cleanFilterText(f.key),
            k_.ledgerByPartyList, params, false);
    sql += warehouseScope(QStringLiteral("a"), params);
    QString order = k_.query.detailOrder;
    // The kind's own order wins. Otherwise kinds that find parties in their list show rows as they
    // were entered, by id, and the others by date, then number, with the id to settle ties.
    if (order.isEmpty())
        order = k_.ledgerByPartyList ? QStringLiteral("a.id") : QStringLiteral("a.gl_kdrq,a.gl_djh,a.id");
    return { sql + QStringLiteral(" order by ") + order, params };
}

UnapproveResult DocumentService::unapprove(Prompt& prompt, const DocRef& doc)
{
    // As with approval, the id tells the routine which document was shown, in case its number now
    // belongs to another one.
    UnapproveOptions o;
    o.shownId = doc.id;
    return k_.save.unapprove(s_, prompt, doc.number, o);
}

DocumentService::Batch DocumentService::unapproveAll(Prompt& prompt, const QList<DocRef>& docs, bool report)
{
    return unapproveEach(s_, prompt, docs, k_.save.unapprove, report);
}

DocumentService::Batch DocumentService::unapproveEach(Session& session, Prompt& prompt, const QList<DocRef>& docs,
    const std::function<UnapproveResult(Session&, Prompt&, const QString&, const UnapproveOptions&)>& routine,
    bool report)
{
    Batch b;
    if (docs.isEmpty() || !prompt.ask(kAskUnapproveAll))
        return b;
    // Counted after the question, so the number covers documents really attempted, not a batch the
    // operator declined.
    b.listed = int(docs.size());
    // One options object serves the whole loop: batch stays set and shownId is replaced before
    // each call. It must be set anew each time, or a document would be checked against the id of
    // the one before.
    UnapproveOptions o;
    o.batch = true;
    for (const DocRef& d : docs) {
        // Each the document listed: a newer one under a listed number is not taken back.
        o.shownId = d.id;
        // Results other than Done are not counted and do not end the loop, so one refused document
        // leaves the rest to be taken back.
        if (routine(session, prompt, d.number, o) == UnapproveResult::Done)
            ++b.done;
    }
    if (report)
        prompt.info(unapproveAllReport(b));
    return b;
}

QString DocumentService::unapproveAllReport(const Batch& b)
{
    // The first number is the documents listed, the second those taken back: with 5 listed and 3
    // done, the operator sees that 2 are left to be handled singly.
    return QStringLiteral("取消审核完成，共 %1 个单据，\r\n\r\n取消审核 %2 个单据，\r\n\r\n如果有未取消审核的单据，"
                          "\r\n\r\n请单独取消审核！")
        .arg(b.listed)
        .arg(b.done);
}

} // namespace kav
