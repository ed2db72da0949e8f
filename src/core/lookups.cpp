/*
 * Reads default records, sale prices, unit factors, barcodes and stock for forms and postings,
 * bumps two staff counters and builds the supplier and customer lists. Nothing is kept here
 * between calls. Prices and barcodes fall through a chain of sources in which an empty text means
 * "try the next one", so a stored 0 ends the chain while a blank column does not. A customer's
 * grade selects the price column, and both price functions finish in roundedPrice. The lists are
 * built as a SqlQuery first, text and parameters together, and then run.
 */
#include "core/lookups.h"

#include "core/codes.h"
#include "core/combo_lists.h"
#include "core/rounding.h"
#include "core/session.h"

namespace kav {

using codes_detail::identifier;

namespace {

// The second statement runs only when the first gives empty text, which covers a row whose column
// is blank as well as no row.
QString firstOf(Db& db, const QString& sql1, const QString& sql2)
{
    const QString v = db.value(sql1);
    return v.isEmpty() ? db.value(sql2) : v;
}

// `column` of the first usable row (by id) marked default, else of the first
// usable row; `usable` is the condition of rows that may be offered.
QString defaultRowValue(Db& db, const char* table, const char* column, const char* defaultColumn, const char* usable)
{
    // %3 is either the default condition with its trailing "and" or nothing, so `usable` must
    // always be a complete condition. All four parts are pasted into the SQL and have to be fixed
    // names from the code.
    const QString sql = QStringLiteral("select %1 from %2 where %3%4 order by id limit 1");
    const QString v = db.value(sql.arg(QString::fromUtf8(column), QString::fromUtf8(table),
        QString::fromUtf8(defaultColumn) + "<>0 and ", QString::fromUtf8(usable)));
    return v.isEmpty()
        ? db.value(sql.arg(QString::fromUtf8(column), QString::fromUtf8(table), QString(), QString::fromUtf8(usable)))
        : v;
}

const QString kRetailGrade = QStringLiteral("1000");

// The price column of a grade: g_sj for retail, g_sj<n> for level n (the
// fourth character of the grade code).
QString gradeColumn(const QString& grade)
{
    // Grade "1003" gives g_sj3. An empty grade has no fourth character and so leaves plain g_sj,
    // the retail column. A column name cannot be bound as a parameter, hence the pass through
    // identifier.
    if (grade == kRetailGrade)
        return QStringLiteral("g_sj");
    return identifier(QStringLiteral("g_sj") + grade.mid(3, 1));
}

// Unlike getKhType, this returns empty text for an unknown customer or a blank grade; gradeColumn
// turns that into the retail column.
QString customerGrade(Session& session, const QString& customer)
{
    if (!session.settings.cs_cs013())
        return kRetailGrade;
    return session.db().value(QStringLiteral("select kt_sn from qmv_khxx where kh_sn=?"), { customer });
}

QString roundedPrice(Session& session, const QString& price)
{
    if (price.isEmpty())
        return QStringLiteral("0");
    return numberText(roundTo(price.toDouble(), session.settings.amountDecimals));
}

} // namespace

// A staff row with a blank name is preferred; only without one does the first row by id count.
QString getDefaultUserSn(Session& session)
{
    return firstOf(session.db(),
        QStringLiteral("select u_sn from qmv_user where u_name='' or u_name is null order by id limit 1"),
        QStringLiteral("select u_sn from qmv_user order by id limit 1"));
}

QString getDefaultUserName(Session& session)
{
    return session.db().value(QStringLiteral("select u_name from qmv_user order by id limit 1"));
}

QString getDefaultGhsSn(Session& session)
{
    return defaultRowValue(session.db(), "qmv_ghsxx", "ghs_sn", "ghs_default", "ghs_forbid=0");
}

QString getDefaultGhsName(Session& session)
{
    return defaultRowValue(session.db(), "qmv_ghsxx", "ghs_name", "ghs_default", "ghs_forbid=0");
}

QString getDefaultKhSn(Session& session)
{
    return defaultRowValue(session.db(), "qmv_khxx", "kh_sn", "kh_default", "kh_forbid=0");
}

QString getDefaultKhName(Session& session)
{
    return defaultRowValue(session.db(), "qmv_khxx", "kh_name", "kh_default", "kh_forbid=0");
}

// Warehouses are offered without a forbidden check; "1=1" just completes the where clause that
// defaultRowValue builds.
QString getDefaultCkSn(Session& session)
{
    return defaultRowValue(session.db(), "qmv_ckxx", "ck_sn", "ck_default", "1=1");
}

QString getDefaultCkName(Session& session)
{
    return defaultRowValue(session.db(), "qmv_ckxx", "ck_name", "ck_default", "1=1");
}

QString getKhType(Session& session, const QString& customer)
{
    if (!session.settings.cs_cs013())
        return kRetailGrade;
    const QString t
        = session.db().value(QStringLiteral("select kt_sn from qmv_khxx where kh_sn=? limit 1"), { customer });
    return t.isEmpty() ? kRetailGrade : t;
}

// The customer's own price list wins under every setting. Mode 1 then tries the last sale and the
// grade price, mode 0 the grade price alone, and any other mode goes straight to retail. With mode
// 0 and grade "1002", g_sj2 is read and g_sj only if that is blank.
QString getKhXsj(Session& session, const QString& customer, const QString& goods)
{
    Db& db = session.db();
    const int mode = session.settings.cs_xsdj();
    auto gradePrice = [&](const QString& grade) {
        return db.value(QStringLiteral("select %1 from qmv_goods where g_sn=?").arg(gradeColumn(grade)), { goods });
    };

    QString p = db.value(QStringLiteral("select kb_bj from qmv_khbj where g_sn=? and kh_sn=? order by id desc limit 1"),
        { goods, customer });
    if (p.isEmpty() && mode == 1) {
        // The last approved sale to this customer in the goods' base unit.
        p = db.value(QStringLiteral("select a.ls_dj from qmv_lsxssp a,qmv_lsxsd b,qmv_goods c "
                                    "where a.gl_djh=b.gl_djh and a.g_sn=c.g_sn and a.dw_name=c.dw_name "
                                    "and b.ls_status=1 and b.kh_sn=? and a.g_sn=? order by a.id desc limit 1"),
            { customer, goods });
        if (p.isEmpty())
            p = gradePrice(customerGrade(session, customer));
    }
    if (p.isEmpty() && mode == 0) {
        const QString grade = customerGrade(session, customer);
        // Retail is skipped here because the final fallback reads the same column.
        if (grade != kRetailGrade)
            p = gradePrice(grade);
    }
    if (p.isEmpty())
        p = gradePrice(kRetailGrade);
    return roundedPrice(session, p);
}

// There is no retail fallback here: a unit without a price in the customer's grade column yields
// "0". The latest sale is chosen by sale date, with the higher line id deciding between sales of
// the same date.
QString getKhDwXsj(Session& session, const QString& customer, const QString& goods, const QString& unit)
{
    Db& db = session.db();
    QString p;
    if (session.settings.cs_xsdj() == 1)
        p = db.value(QStringLiteral("select a.ls_dj from qmv_lsxssp a,qmv_lsxsd b "
                                    "where a.gl_djh=b.gl_djh and a.dw_name=? and b.ls_status=1 and b.kh_sn=? "
                                    "and a.g_sn=? order by b.ls_xsrq desc,a.id desc limit 1"),
            { unit, customer, goods });
    if (p.isEmpty())
        p = db.value(QStringLiteral("select %1 from qmv_goodsdw where g_sn=? and dw_name=?")
                         .arg(gradeColumn(customerGrade(session, customer))),
            { goods, unit });
    return roundedPrice(session, p);
}

double getDwZhxs(Session& session, const QString& goods, const QString& unit)
{
    const QString v = session.db().value(
        QStringLiteral("select g_zhxs from qmv_goodsdw where g_sn=? and dw_name=?"), { goods, unit });
    // Only a missing or blank factor becomes 1; a stored 0 is returned as 0.
    return v.isEmpty() ? 1.0 : v.toDouble();
}

QString getSpTm(Session& session, const QString& goods, const QString& unit)
{
    Db& db = session.db();
    const QString base = QStringLiteral("select g_sptm from qmv_goods where g_sn=?");
    // With auxiliary units off, `unit` is ignored and the additional barcodes in qmv_goodstm are
    // not consulted.
    if (!session.settings.cs_fzdw())
        return db.value(base, { goods });
    QString tm = db.value(QStringLiteral("select g_sptm from qmv_goodsdw where g_sn=? and dw_name=?"), { goods, unit });
    if (tm.isEmpty())
        tm = db.value(base, { goods });
    if (tm.isEmpty())
        tm = db.value(QStringLiteral("select g_sptm from qmv_goodstm where g_sn=? order by id limit 1"), { goods });
    return tm;
}

QString getKcsl(Session& session, const QString& warehouse, const QString& goods)
{
    const QString v = session.db().value(
        QStringLiteral("select kc_sl from qmv_kcsp where g_sn=? and ck_sn=?"), { goods, warehouse });
    return v.isEmpty() ? QStringLiteral("0") : v;
}

// The placeholders take the table first and the caption second, the reverse of the argument order.
QString getImportFieldId(Session& session, const QString& caption, const QString& table)
{
    return session.db().value(
        QStringLiteral("select i_fieldid from qmv_import where i_tablename=? and i_fieldname=?"), { table, caption });
}

// `table`, `column` and `also` become part of the SQL text, so they must come from code; only
// `text` and `alsoParams` are bound. `also` is joined by a bare "and", so an "or" inside it needs
// its own parentheses.
bool holdsExactly(Db& db, const QString& table, const QString& column, const QString& text, const QString& also,
    const Params& alsoParams)
{
    // `text` goes first because its placeholder precedes those of `also`.
    Params params { text };
    params.insert(params.end(), alsoParams.begin(), alsoParams.end());
    const Rows rows = db.rows(QStringLiteral("select %1 from %2 where %1=?%3")
                                  .arg(column, table, also.isEmpty() ? QString() : QStringLiteral(" and ") + also),
        params);
    // If the column holds "AB" and "ab", a search for "ab" may fetch both, and only the second
    // passes this comparison.
    for (int i = 0; i < rows.size(); ++i)
        if (rows.text(i, 0) == text)
            return true;
    return false;
}

// The addition happens inside the statement, so two simultaneous postings do not overwrite each
// other's count as a read followed by a write could.
void addUserCgpl(Session& session, const QString& staff)
{
    session.db().exec(QStringLiteral("update qmv_user set u_cgpl=u_cgpl+1 where u_sn=?"), { staff });
}

void addUserXspl(Session& session, const QString& staff)
{
    session.db().exec(QStringLiteral("update qmv_user set u_xspl=u_xspl+1 where u_sn=?"), { staff });
}

namespace {

// Anything but "1" sorts ascending, so the caller's text itself never enters the SQL.
QString directionText(const QString& direction)
{
    return direction == QLatin1String("1") ? QStringLiteral("desc") : QStringLiteral("asc");
}

} // namespace

SqlQuery ghsListQuery(Session& session, const QString& direction)
{
    SqlQuery q;
    // The scope's values are collected in q.params while its condition goes into q.sql; the two
    // must stay together when the query is run.
    const QString scope = warehouseScope(session, QStringLiteral("ck_sn"), q.params);
    q.sql = QStringLiteral("select * from qmv_ghsxx where ghs_forbid=0 %1order by id %2")
                .arg(scope.isEmpty() ? QString() : QStringLiteral("and ") + scope, directionText(direction));
    return q;
}

// The join drops a customer whose kt_sn has no row in qmv_khtype. Columns carry the alias "a."
// because two tables are read.
SqlQuery khListQuery(Session& session, const QString& direction)
{
    SqlQuery q;
    const QString scope = warehouseScope(session, QStringLiteral("a.ck_sn"), q.params);
    q.sql = QStringLiteral("select a.*,b.kt_name as ktname from qmv_khxx a,qmv_khtype b "
                           "where a.kt_sn=b.kt_sn and a.kh_forbid=0 %1order by a.id %2")
                .arg(scope.isEmpty() ? QString() : QStringLiteral("and ") + scope, directionText(direction));
    return q;
}

Rows openGhsList(Session& session, const QString& direction)
{
    const SqlQuery q = ghsListQuery(session, direction);
    return session.db().rows(q.sql, q.params);
}

Rows openKhList(Session& session, const QString& direction)
{
    const SqlQuery q = khListQuery(session, direction);
    return session.db().rows(q.sql, q.params);
}

} // namespace kav
