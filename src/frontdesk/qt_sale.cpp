#include "frontdesk/qt_sale.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/approval/approve_trade.h"
#include "posting/ledger/discount_balance.h"
#include "posting/ledger/ledger_number.h"

#include <QStringList>

#include <cmath>

namespace kav::sheet_sale {

namespace {

bool exists(Db& db, const QString& sql, const Params& params)
{
    return !db.value(sql, params).isEmpty();
}

} // namespace

QString stockRefusal(Session& session, const QString& djh, const QString& warehouse)
{
    Db& db = session.db();
    if (session.settings.cs_kc()) {
        // Empty slots are passed over before the first code is taken: an
        // empty slot holds no code of the stock, so when it came first its
        // empty code would count as "nothing missing" and let the sheet sell
        // a goods item after it that has no stock row in the warehouse.
        const QString missing
            = db.value(QStringLiteral("select g_sn from qmv_pzzcnr where gl_djh=? and g_sn<>'' and g_sn not in "
                                      "(select g_sn from qmv_kcsp where ck_sn=?) order by id limit 1"),
                { djh, warehouse });
        if (missing.isEmpty())
            return {};
        return QStringLiteral("至少一种商品【%1】在库存中不存在，不能销售！").arg(missing);
    }
    // Two slots of one goods item draw on one stock: the quantities are
    // summed. Tested line by line, two lines of 3 on a stock of 5 would pass
    // and sell 6, below zero, although the setting forbids selling beyond
    // the stock.
    // The list names each goods item as its line in the buffer shows it.
    const Rows shortage = db.rows(
        QStringLiteral(
            "select coalesce((select t.g_name from qmv_pzzctmp t where t.gl_djh=? and t.a_name=? and t.g_sn=a.g_sn "
            "order by t.pz_order,t.id limit 1),g.g_name,a.g_sn) as g_name from (select g_sn,round(sum(pz_sl),8) as sl,"
            "min(pz_order) as o,min(id) as i from qmv_pzzcnr where gl_djh=? and g_sn<>'' group by g_sn) a "
            "left join qmv_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? left join qmv_goods g on g.g_sn=a.g_sn "
            "where coalesce(b.kc_sl,0)<a.sl order by a.o,a.i"),
        { djh, session.login.a_name, djh, warehouse });
    if (shortage.empty())
        return {};
    QString list;
    for (int i = 0; i < shortage.size(); ++i)
        list += shortage.text(i, 0) + QStringLiteral("\r\n\r\n");
    return list + QStringLiteral("库存为0或销售数量大于库存，不能销售！");
}

bool isNumberTaken(Session& session, const QString& djh)
{
    Db& db = session.db();
    for (const char* table : { "qmv_lsxsd", "qmv_lsxssp", "qmv_pzzc", "qmv_posxssp", "qmv_lsxssptemp" }) {
        if (exists(db, QStringLiteral("select gl_djh from %1 where gl_djh=? limit 1").arg(QString::fromUtf8(table)),
                { djh }))
            return true;
    }
    return exists(db, QStringLiteral("select gl_djh from qmv_pzzctmp where gl_djh=? and a_name<>? limit 1"),
        { djh, session.login.a_name });
}

ApproveResult post(Session& session, Prompt& prompt, const QString& djh, Route route)
{
    Db& db = session.db();
    const Rows sheet = db.rows(QStringLiteral("select * from qmv_pzzc where gl_djh=? order by id limit 1"), { djh });
    if (sheet.empty())
        return ApproveResult::NotFound;
    if (exists(db,
            QStringLiteral("select gl_djh from qmv_lsxsd where gl_djh=? union all "
                           "select gl_djh from qmv_lsxssp where gl_djh=?"),
            { djh, djh }))
        return ApproveResult::AlreadyApproved;
    const bool frontDesk = route == Route::FrontDesk;
    // The operator who stored the sheet sells it and approves the bill.
    const QString seller = sheet.text(0, "a_name");
    const QString warehouse = sheet.text(0, "ck_sn");
    const double total = sheet.number(0, "pz_yfje"), settled = sheet.number(0, "pz_sfje"),
                 discount = sheet.number(0, "pz_yhje");
    const double onAccount = generalNumber(total - settled - discount);

    // The front desk also writes the base cost, barcode mark and serial
    // flag of the lines; a saved sheet's submission leaves them unwritten.
    // Neither writes the lines' second number or remark. The serial numbers
    // are the sheet line's as they stand (never filled: NULL).
    db.exec(
        QStringLiteral("insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,t_zp,ls_je,ls_tax,"
                       "ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_cbj,ls_zcb,g_xlh,ls_zsl,dw_name,g_sptm,g_zhxs%1) "
                       "select a.gl_djh,a.g_sn,a.pz_dj,a.pz_sl,a.pz_zje,1,a.pz_zje,a.a_name,'',a.pz_zje,0,"
                       "a.pz_dj,0,0,a.pz_sl,b.kc_cbj,b.kc_cbj*a.pz_sl,a.g_xlh,a.pz_sl,c.dw_name,c.g_sptm,1"
                       "%2 from qmv_pzzcnr a,qmv_kcsp b,qmv_goods c where a.g_sn=b.g_sn and "
                       "a.g_sn=c.g_sn and a.gl_djh=? and b.ck_sn=? order by a.pz_order,a.id")
            .arg(frontDesk ? QStringLiteral(",ls_cbj2,g_tmbz,ids") : QString(),
                frontDesk ? QStringLiteral(",b.kc_cbj,'','0'") : QString()),
        { djh, warehouse });
    const QString date = sheet.text(0, "pz_xsrq");
    // The front desk settles what its dialog said; a saved sheet is settled in full.
    const int jsfs = frontDesk && std::fabs(onAccount) >= 0.000001 ? 1 : 0;
    // The payment way, delivery mark, member and second number of the header
    // stay unwritten on both routes.
    db.exec(QStringLiteral("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,a_name,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,"
                           "ls_note,ls_th,ls_qk,ls_status,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,ls_hkje,ls_fpno,ls_fpje,"
                           "ls_yf,ls_bzf) "
                           "values (?,?,?,?,?,?,?,?,?,?,0,0,1,?,?,?,?,0,'',0,0,0)"),
        { djh, sheet.text(0, "kh_sn"), warehouse, sheet.text(0, "u_sn"), seller, date, generalNumber(total - discount),
            settled, frontDesk ? 0.0 : discount, sheet.text(0, "pz_note"), seller, frontDesk ? date.left(10) : date,
            jsfs, sheet.text(0, "pz_kmmc") });

    if (frontDesk) {
        // What the lines miss of settled + on account (a discount) goes on the
        // pseudo goods, so that the bill adds up to what the customer owes.
        const double lines
            = db.value(QStringLiteral("select sum(ls_zje) from qmv_lsxssp where gl_djh=?"), { djh }).toDouble();
        const double diff = generalNumber(settled + onAccount - lines);
        if (std::fabs(diff) >= 0.000001)
            addSpxsBalanceLine(session, djh, diff);
    }
    // The bill is written approved: only its posting runs, with no question
    // of a first approval (the front desk has settled with the customer).
    return checkSpxs(session, prompt, djh, ApproveOptions { .repost = true });
}

} // namespace kav::sheet_sale
