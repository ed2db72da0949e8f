/*
 * Describes the query over sales bills and sales returns, and builds the SQL behind a chart of
 * sales per day. dailySales and chartGoods run nothing themselves: they hand back a statement with
 * its parameters in placeholder order. The rows of dailySales go to chartValues, which picks one
 * sum by column alias, so both statements of dailySales must keep the aliases ls_xsrq, xssl, xsje
 * and xslr.
 */
#include "sales/xsdjcx.h"

#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/session.h"
#include "posting/documents/doc_service.h"
#include "sales/xsth.h"

namespace kav {

namespace {

TradeQueryKind makeKind()
{
    TradeQueryKind k;
    k.first = { QStringLiteral("XS"), QStringLiteral("商品销售"), QStringLiteral("spxs") };
    k.second = { QStringLiteral("XT"), QStringLiteral("顾客退货"), QStringLiteral("xsth") };
    k.partyPhone = QStringLiteral("kh_tele");
    k.otherDocs = { { QStringLiteral("XH"), QStringLiteral("xshh"), QStringLiteral("xshh.fr3") } };
    k.docSearch = { QStringLiteral("kh_sn"), QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
        QStringLiteral("kh_tele"), QStringLiteral("gl_djh"), QStringLiteral("dnote") };
    k.detailSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("e.kh_name"), QStringLiteral("e.kh_sn"),
        QStringLiteral("e.kh_jm"), QStringLiteral("e.kh_tele"), QStringLiteral("a.gl_note") };
    k.linesExtra = QStringLiteral("a.gl_dj*a.gl_dzl as sj");
    k.linesOfListedGoods = true;
    // The margin percentage is worked out only on a non-zero amount and is 0 otherwise: a margin
    // of 25 on an amount of 200 gives 12.5.
    k.detailExtra = QStringLiteral("a.gl_lr as lr,case when a.gl_je<>0 then a.gl_lr*100.0/a.gl_je else 0 end as lrl,"
                                   "e.kh_address,e.kh_lxr,e.kh_tele");
    k.detailNumberedOnly = false;
    k.absoluteOpen = true;
    // The kind is one static object shared by its callers, so it holds no session: the return is
    // built for whichever session is passed in.
    k.wholeReturn = [](Session& s) { return xsth::wholeReturn(s); };
    k.payWord = QStringLiteral("收款");
    return k;
}

} // namespace

const TradeQueryKind& salesQueryKind()
{
    static const TradeQueryKind kind = makeKind();
    return kind;
}

namespace xsdjcx {

QString chartContentText(ChartContent c)
{
    switch (c) {
    case ChartContent::Amount:
        return QStringLiteral("销售总金额");
    case ChartContent::Quantity:
        return QStringLiteral("销售总数量");
    case ChartContent::Profit:
        return QStringLiteral("销售总毛利");
    }
    // Reached only by a value outside the enumeration, which gets an empty text.
    return {};
}

SqlQuery dailySales(Session& session, const TradeQueryFilter& f, const QString& goods)
{
    if (!goods.isEmpty()) {
        // One goods item: the lines of every sales bill, pending ones too, by
        // the bill's stored sale time, the margin against the preset purchase
        // price.
        return { QStringLiteral("select sum(a.ls_sl) as xssl,sum(a.ls_zje) as xsje,b.ls_xsrq,max(c.g_sn) as gsn,"
                                "sum(a.ls_zje-a.ls_sl*c.g_jj) as xslr from qmv_lsxssp a join qmv_lsxsd b on "
                                "a.gl_djh=b.gl_djh join qmv_goods c on a.g_sn=c.g_sn where b.ls_xsrq>=? and "
                                "b.ls_xsrq<=? and a.g_sn=? group by b.ls_xsrq order by b.ls_xsrq"),
            { f.from, queryPeriodEnd(f.to), goods } };
    }
    // Sales rows of the ledger carry the sold figures, returns the same negative:
    // a day's sums are its net sales.
    Params params;
    // Grouping by the first ten characters of gl_kdrq puts all times of a day into one row: a sale
    // of 300 and a return of -50 give xsje 250. The inner joins drop ledger rows whose customer or
    // warehouse has no record.
    QString sql = QStringLiteral(
        "select sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,substr(a.gl_kdrq,1,10) as ls_xsrq,max(a.g_sn) as gsn,"
        "sum(a.gl_lr) as xslr from qmv_goodslist a join qmv_khxx b on a.ghs_sn=b.kh_sn join qmv_ckxx c on "
        "a.ck_sn=c.ck_sn where (a.gl_flag='xs' or a.gl_flag='xt')");
    // Placeholders are filled by position: this pattern must be pushed before the period, and the
    // period before the search text, just as their conditions are appended.
    if (session.settings.warehouseBinding() && !session.isAdminRole()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params.push_back(likeContaining(session.login.a_sn));
    }
    sql += QStringLiteral(" and a.gl_kdrq>=? and a.gl_kdrq<=?");
    params.push_back(f.from);
    params.push_back(queryPeriodEnd(f.to));
    const QString key = cleanFilterText(f.key);
    if (!key.isEmpty()) {
        // The parentheses hold the alternatives together; without them a match on name or
        // telephone would bring in rows outside the period.
        sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or b.kh_sn like ? escape '\\' or b.kh_jm like ? "
                              "escape '\\' or b.kh_name like ? escape '\\' or "
                              "b.kh_tele like ? escape '\\')");
        for (int i = 0; i < 5; ++i)
            params.push_back(likeContaining(key));
    }
    sql += QStringLiteral(" group by substr(a.gl_kdrq,1,10) order by substr(a.gl_kdrq,1,10)");
    return { sql, params };
}

std::vector<DayValue> chartValues(const Rows& rows, ChartContent content)
{
    // Anything but amount and quantity falls through to the margin, so a new chart content needs
    // its own case here.
    const char* field
        = content == ChartContent::Amount ? "xsje" : (content == ChartContent::Quantity ? "xssl" : "xslr");
    std::vector<DayValue> v;
    v.reserve(std::size_t(rows.size()));
    // The rows keep their order, ascending by day; a day without matching rows gets no value, not
    // a zero.
    for (int i = 0; i < rows.size(); ++i)
        v.push_back({ rows.text(i, "ls_xsrq"), rows.number(i, QString::fromUtf8(field)) });
    return v;
}

SqlQuery chartGoods(const QString& text)
{
    // The left join keeps goods whose category has no record; their gc_name is NULL.
    QString sql = QStringLiteral("select a.*,b.gc_name from qmv_goods a left join qmv_goodsclass b on a.gc_sn=b.gc_sn "
                                 "where a.g_jy=0");
    Params params;
    const QString t = cleanFilterText(text).toUpper();
    if (!t.isEmpty()) {
        sql += QStringLiteral(
            " and (a.g_jm like ? escape '\\' or a.g_name like ? escape '\\' or a.g_sn like ? escape '\\')");
        for (int i = 0; i < 3; ++i)
            params.push_back(likeContaining(t));
    }
    return { sql + QStringLiteral(" order by a.id"), params };
}

} // namespace xsdjcx
} // namespace kav
