/*
 * Builds the SQL behind the quote and sales history lists. Nothing is run here: each function
 * returns statement text with its bound values, in the order of the question marks. Quotes come
 * through inner joins, so one whose goods or staff row is missing is not listed.
 */
#include "posting/documents/goods_quotes.h"

namespace kav {

namespace {

// A customer's quotes of a goods item: ten of them, newest or first first.
SqlQuery customerQuotes(const QString& goods, const QString& customer, bool newestFirst)
{
    // Only the sort direction is put into the text; the codes are bound. Order follows the row id,
    // not the quote date kb_bjrq: of ids 1 to 12, newest first gives 12 down to 3, otherwise 1 to
    // 10.
    return { QStringLiteral(
                 "select a.g_jj,a.g_sj,b.kb_bjrq,b.kb_bj,b.kb_note,c.u_name from qmv_goods a join qmv_khbj b "
                 "on a.g_sn=b.g_sn join qmv_user c on b.u_sn=c.u_sn where b.g_sn=? and b.kh_sn=? "
                 "order by b.id%1 limit 10")
                 .arg(newestFirst ? QStringLiteral(" desc") : QString()),
        { goods, customer } };
}

} // namespace

SqlQuery goodsQuotes(const QString& goods, const QString& customer)
{
    return customerQuotes(goods, customer, true);
}

SqlQuery goodsFirstQuotes(const QString& goods, const QString& customer)
{
    return customerQuotes(goods, customer, false);
}

SqlQuery supplierQuotes(const QString& goods, const QString& supplier)
{
    return { QStringLiteral("select a.g_jj,a.g_sj,b.gb_bjrq as kb_bjrq,b.gb_bj as kb_bj,b.gb_note as kb_note,c.u_name "
                            "from qmv_goods a join qmv_ghsbj b on a.g_sn=b.g_sn join qmv_user c on b.u_sn=c.u_sn "
                            "where b.g_sn=? and b.ghs_sn=? order by b.id limit 10"),
        { goods, supplier } };
}

SqlQuery goodsSalesLines(const QString& goods)
{
    // The header is joined only for its date ls_xsrq; the limit counts lines, so one document can
    // fill several of the ten rows.
    return { QStringLiteral("select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje from qmv_lsxssp a join qmv_lsxsd b "
                            "on a.gl_djh=b.gl_djh where a.g_sn=? order by a.id desc limit 10"),
        { goods } };
}

} // namespace kav
