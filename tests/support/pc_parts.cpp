/*
 * Fills an account set with a small range of goods and brings stock in through a posted receipt.
 * addPcParts writes categories and goods straight into their tables; receiveStock writes a
 * receipt's line and head under one number and has checkCgjh post it. The goods must exist before
 * stock is received for them, and the session must have its login set, as the receipt carries that
 * name.
 */
#include "pc_parts.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approve_trade.h"

#include <QDate>

#include <stdexcept>

namespace kavtest {

void addPcParts(kav::Session& session)
{
    kav::Db& db = session.db();
    // The three leaves point to 电脑配件 by gc_pid 3, its gc_key, and their codes extend its 1001.
    db.exec("insert into qmv_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values "
            "('电脑配件',1,3,'1001','DNPJ',3),('CPU',3,4,'1001100','CPU',4),('主板',3,5,'1001101','ZB',5),"
            "('内存',3,6,'1001102','NC',6)");
    const struct {
        const char *code, *name, *gc;
        double sale;
    } goods[] = { { "CPU1", "酷睿i7", "1001100", 2999 }, { "MB1", "华硕B760", "1001101", 1299 },
        { "MEM1", "金士顿16G", "1001102", 405 } };
    // The code also serves as g_jm, and the one sale price fills both g_sj and g_lsj.
    for (const auto& g : goods)
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                "dw_name,g_sptm,gc_sn,g_gdcbj,gg_name,color_name) values (?,?,?,0,0,0,?,?,0,0,0,0,'个','',?,0,'','')",
            { g.code, QString::fromUtf8(g.name), g.code, g.sale, g.sale, g.gc });
    kav::checkYhspKc(session);
}

QString receiveStock(kav::Session& session, const QString& goods, double qty, double price, const QString& warehouse)
{
    kav::Db& db = session.db();
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00");
    const QString djh = kav::getNewDjhByDate(session, "qmv_jhsp", "gl_djh", "CJ", date);
    // With no tax or discount, one amount serves line and head alike: 3 pieces at 2000 put 6000
    // into jh_je, jh_zje, j_yfje and j_sfje.
    const double je = qty * price;
    db.exec("insert into qmv_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_dzl,"
            "jh_bz,g_xlh,a_name,gl_djh2,jh_rksl) values (?,?,?,?,?,?,?,0,?,0,1,'','',?,'',?)",
        { djh, goods, price, qty, qty, je, je, price, session.login.a_name, qty });
    db.exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_hkje,j_fpno,j_fpje,"
            "j_status,j_checker,j_chkrq,j_jsfs,j_kmmc,j_yhje,j_yf,j_bzf,j_yffs) "
            "values (?,'100001',?,?,?,?,'100001','',?,0,'',0,0,'','',1,'现金',0,0,0,'')",
        { djh, warehouse, date, je, je, session.login.a_name });
    kav::ScriptedPrompt quiet;
    // Posting comes last, once line and head are both stored. A refusal throws, so that a test
    // does not go on with stock that never arrived.
    if (kav::checkCgjh(session, quiet, djh) != kav::ApproveResult::Posted)
        throw std::runtime_error("stock receipt not posted");
    return djh;
}

} // namespace kavtest
