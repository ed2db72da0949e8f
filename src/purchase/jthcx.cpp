#include "purchase/jthcx.h"

#include "purchase/cgth.h"

namespace kav {

namespace {

TradeQueryKind makeKind()
{
    TradeQueryKind k;
    k.party = PartyKind::Supplier;
    k.first = { QStringLiteral("CJ"), QStringLiteral("cj"), QStringLiteral("qmv_jhd"), QStringLiteral("j_status"),
        QStringLiteral("a.gl_djh as djh,a.gl_djh,a.ghs_sn,a.ck_sn,a.u_sn,a.a_name,a.j_jhrq as rq,a.j_yfje as yfje,"
                       "a.j_sfje as sfje,a.j_yfje-a.j_sfje-a.j_yhje-a.j_hkje as wfje,a.j_yhje as yhje,"
                       "'采购进货' as gtype,a.j_note as dnote,a.gl_djh2,a.j_th,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,"
                       "'1' as dsort,a.ht_sn,a.j_checker as checker,a.j_chkrq as chkrq,a.j_hkje as hkje,a.j_yf,"
                       "a.j_bzf,a.j_yffs") };
    k.second = { QStringLiteral("CT"), QStringLiteral("ct"), QStringLiteral("qmv_thd"), QStringLiteral("th_status"),
        QStringLiteral("a.gl_djh as djh,a.gl_djh,a.ghs_sn,a.ck_sn,a.u_sn,a.a_name,a.th_thrq as rq,a.th_yfje as yfje,"
                       "a.th_sfje as sfje,a.th_yfje-a.th_sfje-a.th_hkje as wfje,0 as yhje,'采购退货' as gtype,"
                       "a.th_note as dnote,'' as gl_djh2,'' as j_th,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,"
                       "'2' as dsort,'' as ht_sn,a.th_checker as checker,a.th_chkrq as chkrq,a.th_hkje as hkje,"
                       "0 as j_yf,0 as j_bzf,'' as j_yffs") };
    k.firstOpen = QStringLiteral("j_yfje-j_sfje-j_yhje-j_hkje");
    using Pay = TradeQueryDoc::Pay;
    k.docs = { { QStringLiteral("CJ"), QStringLiteral("cgjh"), QStringLiteral("CJ"), QString(), Pay::Document },
        { QStringLiteral("CT"), QStringLiteral("cgth"), QStringLiteral("CT"), QString(), Pay::Return } };
    k.docSearch = { QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
        QStringLiteral("djh"), QStringLiteral("gl_djh2"), QStringLiteral("dnote") };
    k.summarySearch = { QStringLiteral("c.gl_djh"), QStringLiteral("d.ghs_name"), QStringLiteral("d.ghs_jm"),
        QStringLiteral("d.ghs_sn"), QStringLiteral("c.gl_note") };
    k.detailSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("a.ghs_name"), QStringLiteral("a.gl_note") };
    k.goodsSearch = { QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"),
        QStringLiteral("a.gl_djh"), QStringLiteral("a.gl_note") };
    k.wholeReturn = [](Session& s) { return cgth::wholeReturn(s); };
    k.payOnlyDocView = QStringLiteral("付款只能在“单据表”进行！");
    k.nothingToPay = QStringLiteral("该单据不需要付款！");
    return k;
}

} // namespace

const TradeQueryKind& purchaseQueryKind()
{
    static const TradeQueryKind kind = makeKind();
    return kind;
}

} // namespace kav
