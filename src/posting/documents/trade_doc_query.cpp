/*
 * Turns one filter into the SQL for a pair of trade document kinds, the first kind and its
 * returns, and decides whether a listed document can be paid, unapproved or taken for a return.
 * documents() unions one branch per kind over the header tables, while summary(), goodsRows() and
 * detail() read the ledger qmv_goodslist. The helpers return a piece of SQL and push its values
 * onto a shared Params. Placeholders are positional, so a piece must join the text in the same
 * order in which its values were pushed. The queries are only built here; the actions at the end
 * work through the session at once.
 */
#include "posting/documents/trade_doc_query.h"

#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/doc_service.h"

#include <cmath>

namespace kav {

namespace {

// The pattern is bound as a parameter, and each condition using it names the backslash as its
// escape character; the two belong together.
QString contains(const QString& text)
{
    return likeContaining(text);
}

// What a document still owes over its header columns (prefix `h`, alias
// `a` with its dot or ""): due less paid and later payments, and the
// discount where the kind grants one. As an amount: the binary difference of
// a document paid in full may be a little above 0 (471.386 - 436.02 -
// 35.366 is 4e-14), which would list it among those that owe.
QString openAmount(const QString& a, const QString& h, bool discount)
{
    // With "a.", "j_" and the discount this gives numeric8(a.j_yfje-a.j_sfje-a.j_yhje-a.j_hkje).
    // An empty alias serves a select over a single table.
    QString sql = QStringLiteral("numeric8(%1%2yfje-%1%2sfje").arg(a, h);
    if (discount)
        sql += QStringLiteral("-%1%2yhje").arg(a, h);
    return sql + QStringLiteral("-%1%2hkje)").arg(a, h);
}

} // namespace

// The period includes its last day: 2024-05-31 becomes 2024-05-31 23:59:00. Compared with the bare
// day, rows stamped later on that day would fall out.
QString queryPeriodEnd(const QString& to)
{
    return to + QStringLiteral(" 23:59:00");
}

TradeDocQuery::TradeDocQuery(Session& session, const TradeQueryKind& kind)
    : s_(session)
    , k_(kind)
{ }

namespace {

// The order of ledger rows (alias a) by the date column `d`.
QString ledgerOrder(const QString& d, bool ascending)
{
    // Date, number and id turn round with the direction, but gl_flag stays ascending, so the kinds
    // keep their sequence within one date. The id settles ties between lines of the same document.
    return ascending ? QStringLiteral(" order by a.%1,a.gl_flag,a.gl_djh,a.id").arg(d)
                     : QStringLiteral(" order by a.%1 desc,a.gl_flag,a.gl_djh desc,a.id desc").arg(d);
}

} // namespace

QString TradeDocQuery::binding(const QString& warehouseAlias, Params& params) const
{
    // Administrators, and everyone while the setting is off, see all warehouses: no condition is
    // added and no value is pushed.
    if (!s_.settings.warehouseBinding() || s_.isAdminRole())
        return {};
    // A warehouse qualifies when its ck_asn contains the login's a_sn. The alias must be the one
    // the calling query gave to qmv_ckxx, which differs from query to query.
    params.push_back(contains(s_.login.a_sn));
    return QStringLiteral(" and %1.ck_asn like ? escape '\\'").arg(warehouseAlias);
}

QString TradeDocQuery::search(const QStringList& columns, const QString& key, Params& params) const
{
    const QString k = cleanFilterText(key);
    // A key with nothing left after cleaning means no search, not a search that finds nothing.
    if (k.isEmpty() || columns.isEmpty())
        return {};
    QStringList ors;
    for (const QString& c : columns) {
        ors << c + QStringLiteral(" like ? escape '\\'");
        // Each column has its own placeholder, so the same pattern is pushed once per column:
        // three columns, three values.
        params.push_back(contains(k));
    }
    // Without the parentheses the "or" would bind more loosely than the conditions before it, and
    // a hit in one column would bypass the period and the warehouse.
    return QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString TradeDocQuery::kindCondition(const QString& alias, const TradeQueryFilter& f, Params& params) const
{
    const QString flag = alias + QStringLiteral(".gl_flag");
    // Tested before the kind, so the owing filter takes the first kind whatever kind is chosen.
    if (f.owing()) {
        // Only the rows of documents that still owe something.
        const trade::TradeKind& first = k_.first.kind();
        params.push_back(first.flag);
        // The ledger rows carry no open amount, so the documents are found by number among the
        // approved headers (status 1). The flag is the only placeholder in this piece.
        return QStringLiteral(" and %1=? and %2.gl_djh in (select gl_djh from %3 where %4=1 and %5>0)")
            .arg(flag, alias, first.header, first.status(), openAmount(QString(), first.h, true));
    }
    if (!f.kind.isEmpty()) {
        params.push_back(f.kind);
        return QStringLiteral(" and %1=?").arg(flag);
    }
    // No kind chosen means both kinds of the pair, not every flag in the ledger.
    params.push_back(k_.first.flag());
    params.push_back(k_.second.flag());
    return QStringLiteral(" and (%1=? or %1=?)").arg(flag);
}

QStringList TradeDocQuery::ledgerSearch(const QString& ledger, const QString& party) const
{
    // The caller passes its own aliases for the ledger and the party table. The phone is searched
    // only where the kind names a phone column.
    const PartyTable p = partyTable(k_.party());
    QStringList c { ledger + QStringLiteral(".gl_djh"), party + QLatin1Char('.') + p.name,
        party + QLatin1Char('.') + p.shortCode };
    if (!k_.partyPhone.isEmpty())
        c << party + QLatin1Char('.') + k_.partyPhone;
    return c << party + QLatin1Char('.') + p.code << ledger + QStringLiteral(".gl_note");
}

QString TradeDocQuery::filters(
    const QString& ledger, const QString& goods, const TradeQueryFilter& f, Params& params) const
{
    QString sql;
    // "-1" is treated like an empty code: no warehouse condition.
    if (!f.warehouse.isEmpty() && f.warehouse != QLatin1String("-1")) {
        sql += QStringLiteral(" and %1.ck_sn=?").arg(ledger);
        params.push_back(f.warehouse);
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and %1.a_name=?").arg(ledger);
        params.push_back(f.operatorName);
    }
    // An empty goods alias tells that the calling query has no goods table to test the category
    // on; the category is then left to the caller.
    if (!f.category.isEmpty() && !goods.isEmpty()) {
        sql += QStringLiteral(" and %1.gc_sn like ? escape '\\'").arg(goods);
        // Categories match by the start of their code: 01 becomes 01% and also finds 0102.
        params.push_back(f.category + QLatin1Char('%'));
    }
    return sql;
}

QString TradeDocQuery::listColumns(bool first) const
{
    // Both branches list the same names, the first kind's; what a return
    // lacks is a constant (null, not '', for the returned mark: it is a
    // number column). Kinds that keep a margin list it.
    const trade::TradeKind& own = (first ? k_.first : k_.second).kind();
    // h is the branch's own column prefix with its alias, for reading; f is the first kind's bare
    // prefix, for naming. The names must also hold when the second branch is listed alone.
    const QString h = QStringLiteral("a.") + own.h, f = k_.first.kind().h;
    const PartyTable p = partyTable(k_.party());
    // A union matches columns by position, so a column added here needs a counterpart at the same
    // place in the other branch.
    QStringList c { QStringLiteral("a.gl_djh as djh"), QStringLiteral("a.id as doc_id"), QStringLiteral("a.gl_djh"),
        QStringLiteral("a.") + p.code, QStringLiteral("a.ck_sn"), QStringLiteral("a.u_sn"), QStringLiteral("a.a_name"),
        QStringLiteral("a.%1 as rq").arg(own.dateCol), h + QStringLiteral("yfje as yfje"),
        h + QStringLiteral("sfje as sfje"), openAmount(QStringLiteral("a."), own.h, first) + QStringLiteral(" as wfje"),
        first ? h + QStringLiteral("yhje as yhje") : QStringLiteral("0 as yhje"),
        QStringLiteral("'%1' as gtype").arg((first ? k_.first : k_.second).typeText),
        h + QStringLiteral("note as dnote"), first ? QStringLiteral("a.gl_djh2") : QStringLiteral("'' as gl_djh2"),
        first ? QStringLiteral("a.%1th").arg(f) : QStringLiteral("null as %1th").arg(f), QStringLiteral("b.") + p.name,
        QStringLiteral("b.") + p.shortCode };
    if (!k_.partyPhone.isEmpty())
        c << QStringLiteral("b.") + k_.partyPhone;
    // dsort puts the first kind before its returns where the dates are equal; documents() orders
    // by it.
    c << QStringLiteral("c.u_name") << QStringLiteral("d.ck_name")
      << (first ? QStringLiteral("'1' as dsort") : QStringLiteral("'2' as dsort"))
      << (first ? QStringLiteral("a.ht_sn") : QStringLiteral("'' as ht_sn")) << h + QStringLiteral("checker as checker")
      << h + QStringLiteral("chkrq as chkrq") << h + QStringLiteral("hkje as hkje");
    for (const QString& fee : { QStringLiteral("yf"), QStringLiteral("bzf") })
        c << (first ? QStringLiteral("a.") + f + fee : QStringLiteral("0 as ") + f + fee);
    c << (first ? QStringLiteral("a.%1yffs").arg(f) : QStringLiteral("'' as %1yffs").arg(f));
    // Both branches ask the first kind whether there is a margin, never their own; otherwise their
    // column counts could differ and the union would fail.
    if (!k_.first.kind().profit.isEmpty())
        c << (first ? QStringLiteral("a.%1lr").arg(f) : QStringLiteral("%1lr as %2lr").arg(h, f));
    return c.join(QLatin1Char(','));
}

QString TradeDocQuery::branch(bool first, Params& params) const
{
    const trade::TradeKind& k = (first ? k_.first : k_.second).kind();
    const PartyTable p = partyTable(k_.party());
    // Only approved headers (status 1) are listed. The joins are inner ones, so a document without
    // its party, user or warehouse row is not listed. Each branch pushes its own binding value,
    // the first branch's before the second's.
    return QStringLiteral("select %1 from %2 a join %3 b on a.%4=b.%4 join qmv_user c on a.u_sn=c.u_sn join qmv_ckxx d "
                          "on a.ck_sn=d.ck_sn where a.%5=1")
               .arg(listColumns(first), k.header, p.table, p.code, k.status())
        + binding(QStringLiteral("d"), params);
}

SqlQuery TradeDocQuery::documents(const TradeQueryFilter& f) const
{
    Params params;
    QStringList parts;
    // A kind filter of one branch leaves the other out; the owing filter lists the first
    // kind only, since returns never owe (their open amount is negative).
    if (f.kind != k_.second.flag())
        parts << branch(true, params);
    if (f.kind != k_.first.flag() && !f.owing())
        parts << branch(false, params);
    // These are the aliases from listColumns, not table columns. That is why the filters stand on
    // the outer select, where one condition covers both branches.
    const QString d = f.byApprovalDate ? QStringLiteral("chkrq") : QStringLiteral("rq");
    QString sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union "))
        + QStringLiteral(") DERIVEDTBL where %1>=? and %1<=?").arg(d);
    params.push_back(f.from);
    params.push_back(queryPeriodEnd(f.to));
    sql += search(k_.docSearch, f.key, params);
    // wfje is already rounded, so a document paid in full gives exactly 0 and stays out.
    if (f.owing())
        sql += QStringLiteral(" and wfje>0");
    if (!f.warehouse.isEmpty() && f.warehouse != QLatin1String("-1")) {
        sql += QStringLiteral(" and ck_sn=?");
        params.push_back(f.warehouse);
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and a_name=?");
        params.push_back(f.operatorName);
    }
    // The category narrows the goods views only: a document is listed whatever goods it holds.
    sql += f.ascending ? QStringLiteral(" order by %1,dsort,djh").arg(d)
                       : QStringLiteral(" order by %1 desc,dsort,djh desc").arg(d);
    return { sql, params };
}

SqlQuery TradeDocQuery::lines(const QString& number) const
{
    QString sql = QStringLiteral("select a.*");
    if (!k_.linesExtra.isEmpty())
        sql += QLatin1Char(',') + k_.linesExtra;
    // The join also drops lines whose goods no longer have a row in qmv_goods; the other form
    // keeps them.
    sql += k_.linesOfListedGoods
        ? QStringLiteral(" from qmv_goodslist a join qmv_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id")
        : QStringLiteral(" from qmv_goodslist a where a.gl_djh=? order by a.id");
    return { sql, { number } };
}

SqlQuery TradeDocQuery::summary(const TradeQueryFilter& f) const
{
    const PartyTable p = partyTable(k_.party());
    const QString d = f.byApprovalDate ? QStringLiteral("gl_chkrq") : QStringLiteral("gl_kdrq");
    Params params;
    // The ledger holds the party's code in ghs_sn for either kind of party, hence the join to the
    // party table's own code column. "where 1=1" lets every following piece begin with " and".
    QString inner = QStringLiteral("select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,"
                                   "sum(c.gl_taxje) as taxje from qmv_goodslist c join %1 d on c.ghs_sn=d.%2 join "
                                   "qmv_ckxx e on c.ck_sn=e.ck_sn where 1=1")
                        .arg(p.table, p.code);
    inner += binding(QStringLiteral("e"), params);
    inner += kindCondition(QStringLiteral("c"), f, params);
    inner += QStringLiteral(" and c.%1>=? and c.%1<=?").arg(d);
    params.push_back(f.from);
    params.push_back(queryPeriodEnd(f.to));
    inner += search(ledgerSearch(QStringLiteral("c"), QStringLiteral("d")), f.key, params);
    // The category is tested on qmv_goods in the outer select, so the inner one gets neither a
    // category nor a goods alias.
    TradeQueryFilter noCategory = f;
    noCategory.category.clear();
    inner += filters(QStringLiteral("c"), QString(), noCategory, params);
    inner += QStringLiteral(" group by c.g_sn");
    // The sums are grouped by goods code inside, so the goods columns can be selected outside
    // without grouping by them. The inner text comes before the category condition, just as its
    // values were pushed first.
    QString sql = QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,s.sl,"
                                 "s.zje,s.je,s.taxje,g.gc_name from qmv_goods a join (")
        + inner + QStringLiteral(") s on a.g_sn=s.g_sn left join qmv_goodsclass g on a.gc_sn=g.gc_sn where 1=1");
    if (!f.category.isEmpty()) {
        sql += QStringLiteral(" and a.gc_sn like ? escape '\\'");
        params.push_back(f.category + QLatin1Char('%'));
    }
    return { sql + QStringLiteral(" order by a.id"), params };
}

SqlQuery TradeDocQuery::goodsRows(const QString& goods, const TradeQueryFilter& f) const
{
    const PartyTable p = partyTable(k_.party());
    const QString d = f.byApprovalDate ? QStringLiteral("gl_chkrq") : QStringLiteral("gl_kdrq");
    // The goods code goes in first because a.g_sn=? is the first placeholder in the text.
    Params params { goods };
    QString sql
        = QStringLiteral("select a.*,d.gc_name from qmv_goodslist a join %1 b on a.ghs_sn=b.%2 join qmv_goods c "
                         "on a.g_sn=c.g_sn left join qmv_goodsclass d on c.gc_sn=d.gc_sn join qmv_ckxx e on "
                         "a.ck_sn=e.ck_sn where a.g_sn=?")
              .arg(p.table, p.code);
    sql += binding(QStringLiteral("e"), params);
    sql += kindCondition(QStringLiteral("a"), f, params);
    sql += search(ledgerSearch(QStringLiteral("a"), QStringLiteral("b")), f.key, params);
    sql += QStringLiteral(" and a.%1>=? and a.%1<=?").arg(d);
    params.push_back(f.from);
    params.push_back(queryPeriodEnd(f.to));
    // Here the goods table is joined as c, so filters() can apply the category itself.
    sql += filters(QStringLiteral("a"), QStringLiteral("c"), f, params);
    return { sql + ledgerOrder(d, f.ascending), params };
}

SqlQuery TradeDocQuery::detail(const TradeQueryFilter& f) const
{
    const PartyTable p = partyTable(k_.party());
    const QString d = f.byApprovalDate ? QStringLiteral("gl_chkrq") : QStringLiteral("gl_kdrq");
    Params params;
    QString sql = QStringLiteral("select a.*,c.gc_name");
    if (!k_.detailExtra.isEmpty())
        sql += QLatin1Char(',') + k_.detailExtra;
    // The party is a left join here, unlike in goodsRows(): rows without a party remain.
    // detailExtra and detailSearch are inserted as they stand, so their columns must fit these
    // aliases: a ledger, b goods, c category, d warehouse, e party.
    sql += QStringLiteral(" from qmv_goodslist a join qmv_goods b on a.g_sn=b.g_sn left join qmv_goodsclass c on "
                          "b.gc_sn=c.gc_sn join qmv_ckxx d on a.ck_sn=d.ck_sn left join %1 e on a.ghs_sn=e.%2 "
                          "where 1=1")
               .arg(p.table, p.code);
    sql += binding(QStringLiteral("d"), params);
    sql += kindCondition(QStringLiteral("a"), f, params);
    if (k_.detailNumberedOnly)
        sql += QStringLiteral(" and a.gl_djh<>''");
    sql += search(k_.detailSearch, f.key, params);
    sql += QStringLiteral(" and a.%1>=? and a.%1<=?").arg(d);
    params.push_back(f.from);
    params.push_back(queryPeriodEnd(f.to));
    sql += filters(QStringLiteral("a"), QStringLiteral("b"), f, params);
    return { sql + ledgerOrder(d, f.ascending), params };
}

std::optional<TradeQueryDoc> TradeDocQuery::doc(const QString& number) const
{
    // The kind is read from the start of the number, and the first match wins: the pair itself is
    // tried before the other documents.
    for (const TradeQueryBranch* b : { &k_.first, &k_.second })
        if (number.startsWith(b->code))
            return TradeQueryDoc { b->code, b->printKind, QString() };
    for (const TradeQueryDoc& d : k_.otherDocs)
        if (number.startsWith(d.code))
            return d;
    return std::nullopt;
}

QString TradeDocQuery::payOnlyDocView() const
{
    return k_.payWord + QStringLiteral("只能在“单据表”进行！");
}

QString TradeDocQuery::paymentRefusal(
    const QString& number, double due, double paid, double discount, double later, bool* skip) const
{
    // Set on every call, so the caller never reads an old value. An empty result alone does not
    // mean the document can be paid; *skip tells a document that takes no payment from one that
    // still owes.
    if (skip)
        *skip = false;
    const std::optional<TradeQueryDoc> d = doc(number);
    const trade::TradeKind* k = d ? trade::findTradeKind(d->code) : nullptr;
    if (!k || !k->payable) {
        if (skip)
            *skip = true;
        return {};
    }
    return owes(*k, k_.absoluteOpen, due, paid, discount, later) ? QString()
                                                                  : QStringLiteral("该单据不需要%1！").arg(k_.payWord);
}

bool TradeDocQuery::owes(const trade::TradeKind& k, bool absolute, double due, double paid, double discount, double later)
{
    // Compared as the amounts stand, not as their binary sums: a document
    // paid in full by the amount the dialog offered may add up to a hair
    // below its due (436.02 + 35.366 < 471.386 in binary), and would be
    // offered again for an amount of 0 that the dialog refuses.
    const double settled = numeric8(paid + discount + later);
    // With due -100 and paid -60 the return is still open, as -60 > -100; at -100 it is settled.
    // The discount is not counted.
    if (k.ret)
        return numeric8(paid + later) > due; // amounts of returns are negative
    // Sizes are compared so that a negative due counts as well: due -50 with -20 settled is open
    // (50 > 20), while the plain test below would call it settled.
    if (absolute)
        return std::fabs(due) > std::fabs(settled);
    return settled < due;
}

UnapproveResult TradeDocQuery::unapprove(Prompt& prompt, const DocRef& doc) const
{
    UnapproveOptions o;
    // The row id goes along with the number, so the document meant is the one the list showed.
    o.shownId = doc.id;
    return unCheckByNumber(s_, prompt, doc.number, o);
}

DocumentService::Batch TradeDocQuery::unapproveAll(Prompt& prompt, const QList<DocRef>& docs) const
{
    return DocumentService::unapproveEach(s_, prompt, docs, unCheckByNumber);
}

bool TradeDocQuery::takeForReturn(Prompt& prompt, const DocRef& doc) const
{
    const QString& number = doc.number;
    if (number.isEmpty())
        return false;
    const WholeReturn whole = k_.wholeReturn(s_);
    // The kind's own reasons against a return come first; the check against the database follows
    // only for a number that passes them.
    const QString refusal = whole.refusal(number);
    if (!refusal.isEmpty()) {
        prompt.warn(refusal);
        return false;
    }
    // Taken back or deleted by another PC since the list was read: told, and
    // the opener reads its list again.
    if (!DocumentService::numberStillShown(s_, doc, DocumentService::Shown::Approved, &prompt))
        return false;
    // Only the header's presence counts here; its contents are not passed on.
    return whole.header(number).has_value();
}

} // namespace kav
