#include "purchase/cgd.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "posting/print_binding.h"
#include "purchase/cgjh.h"
#include "purchase/purchase_rules.h"

#include <QDate>
#include <QDateTime>

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_cgsp");
const QString kHeader = QStringLiteral("qmv_cgd");

QString like(const QString& t)
{
    return QLatin1Char('%') + t + QLatin1Char('%');
}

QString periodEnd(const QString& to)
{
    return to + QStringLiteral(" 23:59:00");
}

void writeHeader(Session& s, const DocHeaderInput& in)
{
    const double due = purchase::payable(s, kLines, in.djh);
    const double paid = cgjh::roundedPaid(s, in.number(cgjh_keys::paid));
    const int settlement = in.extra.value(cgjh_keys::jsfs).toInt();
    const double yfje = (settlement == 0 && s.settings.cs_xsjgts() == 0) ? paid : due;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,"
                               "j_qk,j_status,j_checker,j_chkrq,j_yhje,j_hkje,j_th,j_jsfs,j_kmmc,gl_djh2) "
                               "values (?,?,?,?,?,?,?,?,?,0,0,'','',0,0,0,?,?,?)"),
        { in.djh, in.party, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, yfje, paid, in.handler,
            in.note.trimmed(), s.login.a_name, settlement, in.text(cgjh_keys::account), in.sourceNo.trimmed() });
}

// The filters the document and detail views share: period, warehouse, void flag.
QString viewConditions(const QueryFilter& f, Params& p)
{
    QString sql = QStringLiteral(" where a.j_status=1 and a.j_jhrq>=? and a.j_jhrq<=?");
    p.insert(p.end(), { f.from, periodEnd(f.to) });
    if (!f.warehouse.isEmpty() && f.warehouse != QLatin1String("-1")) {
        sql += QStringLiteral(" and a.ck_sn=?");
        p.push_back(f.warehouse);
    }
    if (!f.withVoid)
        sql += QStringLiteral(" and a.j_qk=0");
    return sql;
}

const QString kJoins = QStringLiteral(" join qmv_ghsxx b on a.ghs_sn=b.ghs_sn join qmv_ckxx c on a.ck_sn=c.ck_sn "
                                      "join qmv_user d on a.u_sn=d.u_sn");

SqlQuery docViewQuery(Session&, const QueryFilter& f)
{
    SqlQuery q;
    q.sql = QStringLiteral("select a.*,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name from qmv_cgd a") + kJoins
        + viewConditions(f, q.params);
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        q.sql += QStringLiteral(" and (a.gl_djh like ? or a.j_note like ? or b.ghs_name like ? or b.ghs_jm like ? "
                                "or b.ghs_sn like ?)");
        for (int i = 0; i < 5; ++i)
            q.params.push_back(like(key));
    }
    q.sql += QStringLiteral(" order by a.id desc");
    return q;
}

SqlQuery detailQuery(Session&, const QueryFilter& f)
{
    SqlQuery q;
    q.sql = QStringLiteral("select e.*,a.j_jhrq,a.j_kmmc,a.j_checker,a.j_chkrq,a.j_note,a.j_qk,a.ghs_sn,a.ck_sn,"
                           "b.ghs_name,c.ck_name,d.u_name,g.g_name,g.gg_name,g.color_name,e.jh_dj*e.jh_dzl as dj,"
                           "e.jh_sl-e.jh_rksl as dsl from qmv_cgsp e join qmv_cgd a on e.gl_djh=a.gl_djh")
        + kJoins + QStringLiteral(" join qmv_goods g on e.g_sn=g.g_sn") + viewConditions(f, q.params);
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        q.sql += QStringLiteral(" and (a.gl_djh like ? or a.j_note like ? or b.ghs_sn like ? or b.ghs_name like ? "
                                "or b.ghs_jm like ? or e.jh_bz like ? or g.g_name like ? or g.g_jm like ? "
                                "or g.g_sn like ? or g.gg_name like ?)");
        for (int i = 0; i < 10; ++i)
            q.params.push_back(like(key));
    }
    q.sql += QStringLiteral(" order by e.gl_djh desc,e.id desc");
    return q;
}

DocKind makeKind()
{
    DocKind k = purchase::baseKind(QStringLiteral("CD"), kHeader, kLines);
    k.rightEntry = 18;
    k.rightApprove = 19;
    k.rightUnapprove = 20;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购订单，可以在“待审核\r\n\r\n"
        "采购订单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“采购订单查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核采购订单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除未审核采购订单：");
    k.lastLineLogText = QStringLiteral("因删除单据的所有商品而删除采购订单：");
    k.askApproveOne = QStringLiteral("您确认审核当前单据吗？");
    k.onlyDocViewUnapprove = QStringLiteral("取消审核操作只能在“单据表”进行。");
    k.save.writeHeader = writeHeader;
    k.save.approve = [](Session& s, Prompt&, const QString& djh) { return cgd::checkDj(s, djh); };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return cgd::unCheckDj(s, p, djh, o);
    };
    k.scanAccumulates = false;
    k.barcodeStop = QStringLiteral("，");
    k.linesCarrySerials = false;
    k.lists.docView = docViewQuery;
    k.lists.docLines = [](Session&, const QString& djh) { return cgd::orderLinesQuery(djh); };
    k.lists.detail = detailQuery;
    k.printHeadKind = QStringLiteral("cgd");
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.canSeeCbj ? QStringLiteral("cgd.fr3") : QStringLiteral("cgd2.fr3");
    };
    return k;
}

} // namespace

const DocKind& purchaseOrderKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace cgd {

ApproveResult checkDj(Session& s, const QString& djh)
{
    Db& db = s.db();
    Transaction tx(db);
    const Rows head
        = db.rows(QStringLiteral("select id,j_status from qmv_cgd where gl_djh=? order by id limit 1"), { djh });
    if (head.empty())
        return ApproveResult::NotFound;
    const bool already = head.integer(0, "j_status") == 1;
    if (!already)
        db.exec(QStringLiteral("update qmv_cgd set j_status=1,j_checker=?,j_chkrq=? where id=?"),
            { s.login.a_name, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), head.integer(0, "id") });
    // A second pending row under the same number (two saves at once) goes.
    db.exec(QStringLiteral("delete from qmv_cgd where gl_djh=? and j_status=0"), { djh });
    if (already) {
        tx.commit();
        return ApproveResult::AlreadyApproved;
    }
    // Counted afresh rather than emptied: receipts approved while the order
    // was pending again still hold what they received.
    db.exec(QStringLiteral("update qmv_cgsp set id2=id,jh_rksl=ifnull((select sum(c.jh_sl) from qmv_jhsp c where "
                           "c.id3=qmv_cgsp.id and c.g_sn=qmv_cgsp.g_sn and c.gl_djh in (select gl_djh from qmv_jhd "
                           "where j_status=1)),0) where gl_djh=?"),
        { djh });
    db.exec(QStringLiteral("update qmv_cgsp set jh_qxsl=case when jh_rksl>0 and jh_rksl>=jh_sl then 1 else 0 end "
                           "where gl_djh=?"),
        { djh });
    tx.commit();
    return ApproveResult::Posted;
}

UnapproveResult unCheckDj(Session& s, Prompt& prompt, const QString& djh, const UnapproveOptions& o)
{
    if (!hasRight(s, QStringLiteral("cggl"), 20))
        return UnapproveResult::Refused;
    Db& db = s.db();
    if (db.value(QStringLiteral("select id from qmv_cgd where gl_djh=? and j_status=1"), { djh }).isEmpty())
        return UnapproveResult::NotApproved;
    if (!o.batch && !prompt.ask(askUnapprove))
        return UnapproveResult::Declined;
    Transaction tx(db);
    db.exec(
        QStringLiteral("update qmv_cgd set j_status=0,j_chkrq='',j_checker='' where gl_djh=? and j_status=1"), { djh });
    tx.commit();
    s.dlg.unCheckResult = QStringLiteral("ok");
    return UnapproveResult::Done;
}

bool isVoid(Session& s, const QString& djh)
{
    const QString v
        = s.db().value(QStringLiteral("select j_qk from qmv_cgd where gl_djh=? order by id limit 1"), { djh });
    return isTrueValue(v);
}

bool toggleVoid(Session& s, Prompt& prompt, const QString& djh)
{
    if (djh.isEmpty())
        return false;
    const bool wasVoid = isVoid(s, djh);
    if (!prompt.ask(wasVoid ? askUnvoid : askVoid))
        return false;
    Transaction tx(s.db());
    s.db().exec(QStringLiteral("update qmv_cgd set j_qk=? where gl_djh=? and j_status=1"), { wasVoid ? 0 : 1, djh });
    tx.commit();
    return true;
}

Rows orderHeaderRow(Session& s, const QString& djh, int status)
{
    return s.db().rows(QStringLiteral("select a.*,b.ck_name,c.ghs_name,d.u_name from qmv_cgd a left join qmv_ckxx b on "
                                      "a.ck_sn=b.ck_sn left join qmv_ghsxx c on a.ghs_sn=c.ghs_sn left join qmv_user d "
                                      "on a.u_sn=d.u_sn where a.gl_djh=? and a.j_status=? order by a.id limit 1"),
        { djh, status });
}

SqlQuery orderLinesQuery(const QString& djh)
{
    return { QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name,"
                            "a.jh_dj*a.jh_dzl as dj,a.jh_sl-a.jh_rksl as dsl from qmv_cgsp a,qmv_goods b where "
                            "a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
        { djh } };
}

ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double payable, double paid)
{
    ReportVariables v = companyVariables(session.settings.company);
    Db& db = session.db();
    const Rows g = db.rows(
        QStringLiteral("select ghs_sn,ghs_lxr,ghs_tele,ghs_address from qmv_ghsxx where ghs_sn=?"), { in.party });
    auto gt = [&](const char* c) { return g.empty() ? QString() : g.text(0, QLatin1String(c)); };
    v.set(QStringLiteral("ghsName"), in.partyName.trimmed());
    v.set(QStringLiteral("ghsBh"), gt("ghs_sn"));
    v.set(QStringLiteral("ghsLxr"), gt("ghs_lxr"));
    v.set(QStringLiteral("ghsTele"), gt("ghs_tele"));
    v.set(QStringLiteral("ghsAddress"), gt("ghs_address"));
    v.set(QStringLiteral("ckName"), in.text(QStringLiteral("ckName")));
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("uTele"),
        db.value(QStringLiteral("select u_tele from qmv_user where u_name=? order by id limit 1"), { in.handlerName }));
    v.set(QStringLiteral("Kmmc"), in.text(cgjh_keys::account));
    v.set(QStringLiteral("gldjh2"), in.sourceNo.trimmed());
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("xxyf"), numberText(payable));
    v.set(QStringLiteral("xxsf"), numberText(paid));
    v.set(QStringLiteral("yf"), getJeDx(QString::number(payable, 'f', 2)));
    v.set(QStringLiteral("sf"), getJeDx(QString::number(paid, 'f', 2)));
    return v;
}

} // namespace cgd
} // namespace kav
