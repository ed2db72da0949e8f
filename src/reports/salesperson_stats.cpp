/*
 * Composes the statements behind the salesperson reports and picks the preview settings for a
 * document number. The queries are only built and returned here, with their parameters in the
 * order of the placeholders. Document lists read the bill and return headers, while the goods
 * reports read qmv_goodslist rows of kinds xs and xt. The reports filtered by period also pass
 * through bind, which narrows them to the operator's warehouses, so a new report of that sort
 * needs the same call.
 */
#include "reports/salesperson_stats.h"

#include "core/session.h"

namespace kav {

namespace {

// The two values docType is compared with; an empty docType stands for both.
const QString kBill = QStringLiteral("销售单");
const QString kReturn = QStringLiteral("退货单");

} // namespace

// Adds one condition and one parameter, or nothing when binding is off. The alias must name
// qmv_ckxx, because ck_asn is read from it, and the call must come where the next placeholder
// belongs.
void SalespersonStats::bind(SqlQuery& q, const QString& warehouseAlias) const
{
    if (!reportsBindWarehouses(s_))
        return;
    q.sql += QStringLiteral(" and %1.ck_asn like ?").arg(warehouseAlias);
    q.params.push_back(QStringLiteral("%") + s_.login.a_sn + QStringLiteral("%"));
}

SqlQuery SalespersonStats::documents(const SalespersonFilter& f) const
{
    SqlQuery q;
    // Runs once for each select that is added, since each has its own placeholders. With a
    // salesperson and a customer set and no binding or warehouse, each run pushes four values, so
    // bills and returns together carry eight.
    auto conditions = [&](const QString& date) {
        q.sql += QStringLiteral(" and a.%1>=? and a.%1<=?").arg(date);
        q.params.push_back(f.period.fromText());
        q.params.push_back(f.period.toText());
        bind(q, QStringLiteral("d"));
        // Tests whether a name is set, not whether it is filled: an empty name still adds the
        // condition, whereas an empty customer or warehouse adds none.
        if (f.salesperson) {
            q.sql += QStringLiteral(" and c.u_name=?");
            q.params.push_back(*f.salesperson);
        }
        if (!f.customer.isEmpty()) {
            q.sql += QStringLiteral(" and a.kh_sn=?");
            q.params.push_back(f.customer);
        }
        if (!f.warehouseName.isEmpty()) {
            q.sql += QStringLiteral(" and d.ck_name=?");
            q.params.push_back(f.warehouseName);
        }
    };
    QStringList parts;
    q.sql = QStringLiteral("select * from (");
    if (f.docType != kReturn) {
        // The open amount wfje is worked out per bill: ls_yfje 1000 less ls_sfje 800, ls_yhje 50
        // and ls_hkje 100 leaves 50.
        q.sql += QStringLiteral(
            "select a.gl_djh as djh,a.ls_xsrq as rq,c.u_name as uname,d.ck_name as ckname,'销售付款' as fktype,"
            "a.ls_yfje as yfje,a.ls_sfje as sfje,a.ls_lr as lr,a.a_name as aname,b.kh_name as khname,"
            "a.ls_note as dnote,a.kh_sn as khsn,a.ck_sn as ck_sn,a.ls_yfje-a.ls_sfje-a.ls_yhje-a.ls_hkje as wfje,"
            "a.ls_yhje as yhje,a.u_sn as u_sn,a.gl_djh2 as gl_djh2,a.ls_th as ls_th,b.kh_jm as kh_jm,"
            "b.kh_tele as kh_tele,'1' as dsort,a.ht_sn as ht_sn,a.ls_checker as checker,a.ls_chkrq as chkrq,"
            "a.ls_hkje as hkje,a.ls_yf as ls_yf,a.ls_bzf as ls_bzf,a.ls_yffs as ls_yffs "
            "from qmv_lsxsd a,qmv_khxx b,qmv_user c,qmv_ckxx d where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn "
            "and a.ck_sn=d.ck_sn and a.ls_status=1");
        conditions(QStringLiteral("ls_xsrq"));
    }
    // Both selects are added only when docType is empty, so only then is a union needed. This
    // relies on docType being empty or one of the two constants.
    if (f.docType.isEmpty())
        q.sql += QStringLiteral(" union ");
    if (f.docType != kBill) {
        // A union matches columns by position, so this list must keep the order and number of the
        // bill columns; what is not read from a return is filled with 0 or ''. The differing dsort
        // keeps a bill and a return from merging as duplicates.
        q.sql += QStringLiteral(
            "select a.gl_djh as djh,a.th_xsrq as rq,c.u_name as uname,d.ck_name as ckname,'退货支出' as fktype,"
            "a.th_yfje as yfje,a.th_sfje as sfje,a.th_lr as lr,a.a_name as aname,b.kh_name as khname,"
            "a.th_note as dnote,a.kh_sn as khsn,a.ck_sn as ck_sn,a.th_yfje-a.th_sfje-a.th_hkje as wfje,"
            "0 as yhje,a.u_sn as u_sn,'' as gl_djh2,0 as ls_th,b.kh_jm as kh_jm,b.kh_tele as kh_tele,"
            "'2' as dsort,'' as ht_sn,a.th_checker as checker,a.th_chkrq as chkrq,a.th_hkje as hkje,"
            "0 as ls_yf,0 as ls_bzf,'' as ls_yffs from qmv_xsthd a,qmv_khxx b,qmv_user c,qmv_ckxx d "
            "where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn and a.th_status=1");
        conditions(QStringLiteral("th_xsrq"));
    }
    q.sql += QStringLiteral(") DERIVEDTBL order by rq desc,djh desc");
    return q;
}

// The join leaves out ledger rows whose g_sn is not in qmv_goods.
SqlQuery SalespersonStats::documentLines(const QString& number) const
{
    return { QStringLiteral("select a.g_sn as g_sn,a.gl_sl as sl,a.gl_dj as dj,a.gl_zje as zje,a.gl_tax as tax,"
                            "a.gl_je as je,a.gl_taxdj as taxdj,a.gl_taxje as taxje,b.g_name as g_name,"
                            "b.dw_name as dw_name,b.gg_name as gg_name,b.color_name as color_name,a.gl_cbj as cbj,"
                            "a.gl_zcb as zcb from qmv_goodslist a,qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=? "
                            "order by a.id"),
        { number } };
}

SqlQuery SalespersonStats::goodsSummary(const SalespersonFilter& f) const
{
    SqlQuery q;
    // The inner select sums per goods item and name before qmv_goods is joined for the descriptive
    // columns. Amounts of xs and xt rows are added as stored, with no change of sign here.
    q.sql = QStringLiteral("select x.g_sn as g_sn,b.g_name as g_name,x.u_name as u_name,b.dw_name as dw_name,"
                           "x.sl as sl,x.je as je,x.taxje as taxje,x.zje as zje,x.lr as lr,b.g_kc as g_kc,"
                           "b.gg_name as gg_name,b.color_name as color_name,b.g_bz as g_bz,b.g_sccs as g_sccs from "
                           "(select x.g_sn as g_sn,x.u_name as u_name,sum(x.gl_sl) as sl,sum(x.gl_zje) as zje,"
                           "sum(x.gl_lr) as lr,sum(x.gl_je) as je,sum(x.gl_taxje) as taxje from qmv_goodslist x,"
                           "qmv_ckxx y where x.ck_sn=y.ck_sn and ")
        + kindIn(QStringLiteral("x.gl_flag"), { "xs", "xt" }) + QStringLiteral(" and x.gl_kdrq>=? and x.gl_kdrq<=?");
    q.params = { f.period.fromText(), f.period.toText() };
    bind(q, QStringLiteral("y"));
    if (f.salesperson) {
        q.sql += QStringLiteral(" and x.u_name=?");
        q.params.push_back(*f.salesperson);
    }
    // Closes the inner select, so every condition above limits the rows before they are summed.
    q.sql += QStringLiteral(" group by x.g_sn,x.u_name) x,qmv_goods b where b.g_sn=x.g_sn order by x.g_sn,x.u_name");
    return q;
}

// Uses the same kinds, period, binding and salesperson test as goodsSummary, so the rows explain
// its figures; change the conditions in both together. Without a salesperson it returns the item's
// rows for all names.
SqlQuery SalespersonStats::goodsRows(const SalespersonFilter& f, const QString& goods) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select x.* from qmv_goodslist x,qmv_ckxx y where x.ck_sn=y.ck_sn and ")
        + kindIn(QStringLiteral("x.gl_flag"), { "xs", "xt" })
        + QStringLiteral(" and x.g_sn=? and x.gl_kdrq>=? and x.gl_kdrq<=?");
    // The goods code comes first because its placeholder stands before the two dates.
    q.params = { goods, f.period.fromText(), f.period.toText() };
    bind(q, QStringLiteral("y"));
    if (f.salesperson) {
        q.sql += QStringLiteral(" and x.u_name=?");
        q.params.push_back(*f.salesperson);
    }
    q.sql += QStringLiteral(" order by x.gl_djh");
    return q;
}

SqlQuery SalespersonStats::detail(const SalespersonFilter& f) const
{
    SqlQuery q;
    // The rate is gl_lr as a percentage of gl_je: 25 on 200 gives 12.5. Rows with gl_je 0 get 0
    // instead of a division by zero.
    q.sql = QStringLiteral("select a.*,iif(a.gl_je<>0,round(a.gl_lr*100/a.gl_je,2),0) as lrl from qmv_goodslist a,"
                           "qmv_ckxx b where a.ck_sn=b.ck_sn and ")
        + kindIn(QStringLiteral("a.gl_flag"), { "xs", "xt" }) + QStringLiteral(" and a.gl_kdrq>=? and a.gl_kdrq<=?");
    q.params = { f.period.fromText(), f.period.toText() };
    bind(q, QStringLiteral("b"));
    if (f.salesperson) {
        q.sql += QStringLiteral(" and a.u_name=?");
        q.params.push_back(*f.salesperson);
    }
    if (!f.customer.isEmpty()) {
        q.sql += QStringLiteral(" and a.ghs_sn=?");
        q.params.push_back(f.customer);
    }
    // The name is compared with the one on the ledger row; the joined qmv_ckxx serves the
    // existence check and the binding.
    if (!f.warehouseName.isEmpty()) {
        q.sql += QStringLiteral(" and a.ck_name=?");
        q.params.push_back(f.warehouseName);
    }
    // Narrows the two kinds already selected; an empty docType leaves both in.
    if (f.docType == kBill)
        q.sql += QStringLiteral(" and lower(a.gl_flag)='xs'");
    else if (f.docType == kReturn)
        q.sql += QStringLiteral(" and lower(a.gl_flag)='xt'");
    // The key is cleaned first, so one that comes out empty adds no condition.
    addSearch(q, { "a.g_sn", "a.g_jm", "a.g_name" }, cleanSearchKey(f.key));
    q.sql += QStringLiteral(" order by a.gl_kdrq desc,a.gl_djh");
    return q;
}

// Chooses by the first two characters, ignoring case, but hands the number on as given. On false,
// out is left untouched, so callers must check the result before using it. XS and XT take their
// template from the settings, XH a fixed one.
bool SalespersonStats::documentFor(const QString& number, ReportDocument& out) const
{
    const QString prefix = number.left(2).toUpper();
    if (prefix == QLatin1String("XS"))
        out = { number, QStringLiteral("spxs"), QStringLiteral("XS"), s_.settings.reportFiles.spxs };
    else if (prefix == QLatin1String("XT"))
        out = { number, QStringLiteral("xsth"), QStringLiteral("XT"), s_.settings.reportFiles.xsth };
    else if (prefix == QLatin1String("XH"))
        out = { number, QStringLiteral("xshh"), QStringLiteral("XH"), QStringLiteral("xshh.fr3") };
    else
        return false;
    return true;
}

} // namespace kav
