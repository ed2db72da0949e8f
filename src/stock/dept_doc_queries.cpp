/*
 * Composes the SQL of the department documents' query views, together with the parameters in the
 * order of their question marks. DeptDocTables supplies the table and column names, so one set of
 * functions serves kinds that share tables, and the flag picks the kind. The helpers append a
 * condition and push its values in the same call; a caller must therefore add their text in the
 * order it calls them. Apart from headerRefusal, which only checks input, the public functions
 * return statement text or a finished SqlQuery and leave running it to the caller.
 */
#include "stock/dept_doc_queries.h"

#include "core/like_pattern.h"
#include "core/text_clean.h"
#include "stock/stock_scope.h"

namespace kav::deptdoc {

namespace {

// The end date comes without a time. Compared as it stands, it would shut out rows of the last day
// that carry a time of day.
QString periodEnd(const QString& to)
{
    return to + QStringLiteral(" 23:59:00");
}

// Text and parameter go together: a blank department gives no condition and pushes nothing, so the
// count of question marks still matches.
QString departmentName(const QString& column, const QueryFilter& f, Params& params)
{
    const QString dept = f.party.trimmed();
    if (dept.isEmpty())
        return {};
    params.push_back(likeContaining(dept));
    return QStringLiteral(" and %1 like ? escape '\\'").arg(column);
}

// The header of line x, its department and its warehouse.
QString joins(const DeptDocTables& t)
{
    return QStringLiteral(" join %1 y on x.gl_djh=y.gl_djh join qmv_dept c on y.de_sn=c.de_sn join qmv_ckxx z on "
                          "y.ck_sn=z.ck_sn")
        .arg(t.header);
}

} // namespace

QString headerRefusal(const DocHeaderInput& in, const QString& noDepartment)
{
    if (in.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (in.warehouse.isEmpty())
        return QStringLiteral("请选择仓库！");
    // Both the code and the name must be present; a name of blanks only counts as missing. The
    // text comes from the caller because the party is named differently by kind.
    if (in.party.isEmpty() || in.partyName.trimmed().isEmpty())
        return noDepartment;
    return {};
}

// Relies on the aliases y for the header and c for the department in the statement it is added to.
// Its parameters are flag, period start, period end, then those of the warehouse binding, then the
// department name.
QString approvedScope(Session& session, const DeptDocTables& t, const QueryFilter& f, int flag, Params& params)
{
    QString sql = QStringLiteral(" and y.%1=? and y.%2=1 and y.%3>=? and y.%3<=?")
                      .arg(t.col("flag"), t.col("status"), t.col("rq"));
    params.insert(params.end(), { flag, f.from, periodEnd(f.to) });
    sql += boundWarehouseCondition(session, QStringLiteral("y.ck_sn"), params);
    return sql + departmentName(QStringLiteral("c.de_name"), f, params);
}

QString goodsKey(const QString& alias, const QString& key, Params& params)
{
    // Tested for empty after cleaning, since a key may have nothing left to search for; then
    // neither a condition nor a parameter is added.
    const QString k = toSafeText(key.trimmed());
    if (k.isEmpty())
        return {};
    return likeAny({ alias + QStringLiteral(".g_sn"), alias + QStringLiteral(".g_name"),
                       alias + QStringLiteral(".g_jm"), alias + QStringLiteral(".gg_name") },
        k, params);
}

// The quantity comes from a subselect, not a join to the lines, so each header stays one row and
// its total is not repeated: a document with three lines is listed once. A document without lines
// has a null zsl. The handler is an inner join here, so a header whose handler is not found is
// left out.
SqlQuery docView(Session& session, const DeptDocTables& t, const QueryFilter& f, int flag, const QString& extra)
{
    Params params;
    QString sql = QStringLiteral("select y.*,c.de_name,%1 as zje,z.ck_name,u.u_name,(select sum(%2) from %3 x where "
                                 "x.gl_djh=y.gl_djh) as zsl%4 from %5 y join qmv_dept c on y.de_sn=c.de_sn join "
                                 "qmv_ckxx z on y.ck_sn=z.ck_sn join qmv_user u on y.u_sn=u.u_sn where 1=1")
                      .arg(t.total, t.qty, t.lines, extra.isEmpty() ? QString() : QLatin1Char(',') + extra, t.header)
        + approvedScope(session, t, f, flag, params);
    // The key's question mark stands after those of approvedScope, so its value is pushed last.
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and y.gl_djh like ? escape '\\'");
        params.push_back(likeContaining(key));
    }
    return { sql + QStringLiteral(" order by y.gl_djh desc"), params };
}

SqlQuery docLines(const DeptDocTables& t, const QString& djh, const QString& extra)
{
    // Where the lines keep their own unit, a.* already brings it; the goods' unit is selected only
    // when they do not, so that it does not appear twice.
    return { QStringLiteral("select a.*,b.g_name,%1b.gg_name,b.color_name%2 from %3 a,qmv_goods b where a.g_sn=b.g_sn "
                            "and a.gl_djh=? order by a.id")
                 .arg(t.linesHaveUnit ? QString() : QStringLiteral("b.dw_name,"),
                     extra.isEmpty() ? QString() : QLatin1Char(',') + extra, t.lines),
        { djh } };
}

// Groups by the department's code as well as its name, so two departments of the same name keep
// separate rows, and de_sn is there to open the lines behind a row through goodsLines.
SqlQuery summary(Session& session, const DeptDocTables& t, const QueryFilter& f, int flag)
{
    Params params;
    // The handler plays no part: a document whose handler is no longer
    // listed is summed too.
    // One statement per condition: the order of the operands of "+" is not
    // the order their parameters are pushed in.
    QString sql = QStringLiteral("select g.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs,c.de_name,y.de_sn,"
                                 "sum(%1) as zsl,sum(%2) as zje from %3 x")
                      .arg(t.qty, t.amount, t.lines)
        + joins(t) + QStringLiteral(" join qmv_goods g on x.g_sn=g.g_sn where 1=1");
    sql += approvedScope(session, t, f, flag, params);
    sql += goodsKey(QStringLiteral("g"), f.key, params);
    sql += QStringLiteral(" group by g.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs,c.de_name,y.de_sn "
                         "order by y.de_sn,g.g_sn");
    return { sql, params };
}

SqlQuery goodsLines(Session& session, const DeptDocTables& t, const QString& goods, const QueryFilter& f, int flag,
    bool approvedOnly, const QString& extra)
{
    // The goods code goes in first because its question mark, in the where clause, precedes those
    // of the conditions added below.
    Params params { goods };
    QString sql = QStringLiteral("select x.*,y.%1,y.%2,c.de_name,y.%3,y.%4,z.ck_name,u.u_name,g.g_name,g.gg_name,"
                                 "g.color_name%5%6 from %7 x")
                      .arg(t.col("rq"), t.col("note"), t.col("checker"), t.col("chkrq"),
                          t.linesHaveUnit ? QString() : QStringLiteral(",g.dw_name"),
                          extra.isEmpty() ? QString() : QLatin1Char(',') + extra, t.lines)
        + joins(t)
        + QStringLiteral(" join qmv_user u on y.u_sn=u.u_sn join qmv_goods g on x.g_sn=g.g_sn where x.g_sn=?");
    if (approvedOnly) {
        // The same scope as in summary, including approval, period, warehouse binding and
        // department name. The goods key is not applied in either branch, as the goods are already
        // fixed.
        sql += approvedScope(session, t, f, flag, params);
    } else {
        // Without approvedOnly the status is not tested, so unapproved documents are listed too.
        // The date column is named once and used for both ends of the period.
        sql += QStringLiteral(" and y.%1=? and y.%2>=? and y.%2<=?").arg(t.col("flag"), t.col("rq"));
        params.insert(params.end(), { flag, f.from, periodEnd(f.to) });
        // The binding goes by the operator list of the header's warehouse.
        // A department return's header has no operator list of its own: a
        // condition on one would make the statement fail for every operator
        // bound to warehouses, who would then see no lines at all.
        sql += boundWarehouseCondition(session, QStringLiteral("y.ck_sn"), params);
        sql += departmentName(QStringLiteral("c.de_name"), f, params);
    }
    // Below a summary row of one department: that department's lines only.
    if (!f.partyCode.isEmpty()) {
        // The name filter matches any department containing the text; the code narrows it to
        // exactly one.
        sql += QStringLiteral(" and y.de_sn=?");
        params.push_back(f.partyCode);
    }
    return { sql + QStringLiteral(" order by x.id"), params };
}

// Reads the stock ledger alone, with no join to headers or lines, so the kind is chosen by the
// ledger's text flag instead of the header's number. The three starting parameters match the fixed
// conditions; the binding, goods key and department name follow in the order they are added.
SqlQuery detail(Session& session, const QueryFilter& f, const QString& ledgerFlag, const QString& extra)
{
    Params params { ledgerFlag, f.from, periodEnd(f.to) };
    QString sql = QStringLiteral("select a.*%1 from qmv_goodslist a where a.gl_flag=? and a.gl_kdrq>=? and "
                                 "a.gl_kdrq<=?")
                      .arg(extra.isEmpty() ? QString() : QLatin1Char(',') + extra);
    sql += boundWarehouseCondition(session, QStringLiteral("a.ck_sn"), params);
    sql += goodsKey(QStringLiteral("a"), f.key, params);
    sql += departmentName(QStringLiteral("a.ghs_name"), f, params);
    return { sql + QStringLiteral(" order by a.id desc"), params };
}

} // namespace kav::deptdoc
