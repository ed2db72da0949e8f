#include "sales/xsdjcx.h"

#include "core/db/db.h"
#include "core/session.h"
#include "posting/doc_service.h"
#include "sales/xsth.h"

namespace kav {

namespace {

TradeQueryKind makeKind()
{
    TradeQueryKind k;
    k.party = PartyKind::Customer;
    k.first = { QStringLiteral("XS"), QStringLiteral("xs"), QStringLiteral("qmv_lsxsd"), QStringLiteral("ls_status"),
        QStringLiteral("a.gl_djh as djh,a.gl_djh,a.kh_sn,a.ck_sn,a.u_sn,a.a_name,a.ls_xsrq as rq,a.ls_yfje as yfje,"
                       "a.ls_sfje as sfje,a.ls_yfje-a.ls_sfje-a.ls_yhje-a.ls_hkje as wfje,a.ls_yhje as yhje,"
                       "'商品销售' as gtype,a.ls_note as dnote,a.gl_djh2,a.ls_th,b.kh_name,b.kh_jm,b.kh_tele,c.u_name,"
                       "d.ck_name,'1' as dsort,a.ht_sn,a.ls_checker as checker,a.ls_chkrq as chkrq,a.ls_hkje as hkje,"
                       "a.ls_yf,a.ls_bzf,a.ls_yffs,a.ls_lr") };
    k.second = { QStringLiteral("XT"), QStringLiteral("xt"), QStringLiteral("qmv_xsthd"), QStringLiteral("th_status"),
        QStringLiteral("a.gl_djh as djh,a.gl_djh,a.kh_sn,a.ck_sn,a.u_sn,a.a_name,a.th_xsrq as rq,a.th_yfje as yfje,"
                       "a.th_sfje as sfje,a.th_yfje-a.th_sfje-a.th_hkje as wfje,0 as yhje,'顾客退货' as gtype,"
                       "a.th_note as dnote,'' as gl_djh2,null as ls_th,b.kh_name,b.kh_jm,b.kh_tele,c.u_name,d.ck_name,"
                       "'2' as dsort,'' as ht_sn,a.th_checker as checker,a.th_chkrq as chkrq,a.th_hkje as hkje,"
                       "0 as ls_yf,0 as ls_bzf,'' as ls_yffs,a.th_lr as ls_lr") };
    k.firstOpen = QStringLiteral("ls_yfje-ls_sfje-ls_yhje-ls_hkje");
    using Pay = TradeQueryDoc::Pay;
    k.docs = { { QStringLiteral("XS"), QStringLiteral("spxs"), QStringLiteral("XS"), QString(), Pay::Document },
        { QStringLiteral("XT"), QStringLiteral("xsth"), QStringLiteral("XT"), QString(), Pay::Return },
        { QStringLiteral("XH"), QStringLiteral("xshh"), QStringLiteral("XH"), QStringLiteral("xshh.fr3"), Pay::None } };
    k.docSearch = { QStringLiteral("kh_sn"), QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
        QStringLiteral("kh_tele"), QStringLiteral("gl_djh"), QStringLiteral("dnote") };
    k.summarySearch = { QStringLiteral("c.gl_djh"), QStringLiteral("d.kh_name"), QStringLiteral("d.kh_jm"),
        QStringLiteral("d.kh_tele"), QStringLiteral("d.kh_sn"), QStringLiteral("c.gl_note") };
    k.detailSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("e.kh_name"), QStringLiteral("e.kh_sn"),
        QStringLiteral("e.kh_jm"), QStringLiteral("e.kh_tele"), QStringLiteral("a.gl_note") };
    k.goodsSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm"),
        QStringLiteral("b.kh_tele"), QStringLiteral("b.kh_sn"), QStringLiteral("a.gl_note") };
    k.linesExtra = QStringLiteral("a.gl_dj*a.gl_dzl as sj");
    k.detailExtra = QStringLiteral("a.gl_lr as lr,case when a.gl_je<>0 then a.gl_lr*100.0/a.gl_je else 0 end as lrl,"
                                   "e.kh_address,e.kh_lxr,e.kh_tele");
    k.absoluteOpen = true;
    k.wholeReturn = [](Session& s) { return xsth::wholeReturn(s); };
    k.payOnlyDocView = QStringLiteral("收款只能在“单据表”进行！");
    k.nothingToPay = QStringLiteral("该单据不需要收款！");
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
    return {};
}

SqlQuery dailySales(Session& session, const TradeQueryFilter& f, const QString& goods)
{
    // Sales rows of the ledger carry the sold figures, returns the same negative:
    // a day's sums are its net sales.
    Params params;
    QString sql = QStringLiteral(
        "select sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,substr(a.gl_kdrq,1,10) as ls_xsrq,max(a.g_sn) as gsn,"
        "sum(a.gl_lr) as xslr from qmv_goodslist a join qmv_khxx b on a.ghs_sn=b.kh_sn join qmv_ckxx c on "
        "a.ck_sn=c.ck_sn where (a.gl_flag='xs' or a.gl_flag='xt')");
    if (session.settings.warehouseBinding() && !session.isAdminRole()) {
        sql += QStringLiteral(" and c.ck_asn like ?");
        params.push_back(QLatin1Char('%') + session.login.a_sn + QLatin1Char('%'));
    }
    sql += QStringLiteral(" and a.gl_kdrq>=? and a.gl_kdrq<=?");
    params.push_back(f.from);
    params.push_back(queryPeriodEnd(f.to));
    const QString key = cleanFilterText(f.key);
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (a.gl_djh like ? or b.kh_sn like ? or b.kh_jm like ? or b.kh_name like ? or "
                              "b.kh_tele like ?)");
        for (int i = 0; i < 5; ++i)
            params.push_back(QLatin1Char('%') + key + QLatin1Char('%'));
    }
    if (!goods.isEmpty()) {
        sql += QStringLiteral(" and a.g_sn=?");
        params.push_back(goods);
    }
    sql += QStringLiteral(" group by substr(a.gl_kdrq,1,10) order by substr(a.gl_kdrq,1,10)");
    return { sql, params };
}

std::vector<DayValue> chartValues(const Rows& rows, ChartContent content)
{
    const char* field
        = content == ChartContent::Amount ? "xsje" : (content == ChartContent::Quantity ? "xssl" : "xslr");
    std::vector<DayValue> v;
    v.reserve(std::size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        v.push_back({ rows.text(i, "ls_xsrq"), rows.number(i, QString::fromUtf8(field)) });
    return v;
}

SqlQuery chartGoods(const QString& text)
{
    QString sql = QStringLiteral("select a.*,b.gc_name from qmv_goods a left join qmv_goodsclass b on a.gc_sn=b.gc_sn "
                                 "where a.g_jy=0");
    Params params;
    const QString t = cleanFilterText(text).toUpper();
    if (!t.isEmpty()) {
        sql += QStringLiteral(" and (a.g_jm like ? or a.g_name like ? or a.g_sn like ?)");
        for (int i = 0; i < 3; ++i)
            params.push_back(QLatin1Char('%') + t + QLatin1Char('%'));
    }
    return { sql + QStringLiteral(" order by a.id"), params };
}

} // namespace xsdjcx
} // namespace kav
