#include "frontdesk/qtdjcx.h"

#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "core/shared_routines.h"
#include "frontdesk/pz_buffer.h"
#include "frontdesk/qt_sale.h"
#include "posting/kinds/doc_state.h"
#include "posting/ledger/ledger_number.h"

namespace kav {

namespace {

const QString kSubmittedNoRecall = QStringLiteral("已审核的单据不能取单！");
const QString kSubmittedNoDelete = QStringLiteral("已审核的单据不能删除，\r\n\r\n可以在销售退货查询中取消审核！");
const QString kSubmittedNoSubmit = QStringLiteral("已审核的单据不能提交");

// Inside the caller's transaction: the sheet is still the one the list
// showed (by its id: another saved under its number meanwhile is another
// sheet), saved and not submitted, and as the list showed it; otherwise
// `prompt` (when given) is told (`submitted` for one submitted meanwhile).
bool stillSaved(Session& s, Prompt* prompt, const ShownRow& sheet, const QString& submitted = {})
{
    const ShownRow now = readShown(s.db(), QStringLiteral("qmv_pzzc"), sheet.key, sheet.cols);
    QString refusal;
    if (now.isNull())
        refusal = kDocGone;
    else if (now.value(QStringLiteral("pz_flag")) != QLatin1String("0"))
        refusal = submitted.isEmpty() ? kDocApprovedNoChange : submitted;
    else if (now.values != sheet.values)
        refusal = kRowChanged;
    if (!refusal.isEmpty() && prompt)
        prompt->info(refusal);
    return refusal.isEmpty();
}

} // namespace

SavedSheets::SavedSheets(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
    , db_(session.db())
{ }

SqlQuery SavedSheets::listQuery(const QDate& from, const QDate& to, const QString& key) const
{
    const QString k = likeContaining(toSafeText(key.trimmed()));
    return { QStringLiteral("select a.*,b.kh_name,c.ck_name,d.u_name,case when a.pz_flag=0 then '未提交审核' "
                            "else '已审核' end as pzflag from qmv_pzzc a,qmv_khxx b,qmv_ckxx c,qmv_user d "
                            "where a.kh_sn=b.kh_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.pz_xsrq>=? "
                            "and a.pz_xsrq<=? and (b.kh_name like ? escape '\\' or b.kh_jm like ? escape '\\' or "
                            "a.gl_djh like ? escape '\\') "
                            "order by a.id desc"),
        { from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")) + " 23:59:00", k, k,
            k } };
}

SqlQuery SavedSheets::linesQuery(const QString& djh)
{
    return { QStringLiteral("select a.*,b.g_name,b.gg_name,b.dw_name,b.color_name,c.gc_name from qmv_pzzcnr a,"
                            "qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and a.gc_sn=c.gc_sn and a.gl_djh=? "
                            "order by a.pz_order,a.id"),
        { djh } };
}

const QStringList SavedSheets::kColumns = { QStringLiteral("gl_djh"), QStringLiteral("kh_sn"), QStringLiteral("ck_sn"),
    QStringLiteral("u_sn"), QStringLiteral("a_name"), QStringLiteral("pz_xsrq"), QStringLiteral("pz_yfje"),
    QStringLiteral("pz_sfje"), QStringLiteral("pz_yhje"), QStringLiteral("pz_note"), QStringLiteral("pz_flag"),
    QStringLiteral("pz_kmmc") };

ShownRow SavedSheets::sheetRow(const QString& djh) const
{
    return readShownWhere(db_, QStringLiteral("qmv_pzzc"), QStringLiteral("gl_djh"), djh, kColumns);
}

bool SavedSheets::isSaved(const QString& djh) const
{
    return stillSaved(s_, nullptr, sheetRow(djh));
}

bool SavedSheets::isAsShown(const ShownRow& sheet) const
{
    return stillSaved(s_, nullptr, sheet);
}

bool SavedSheets::recall(const ShownRow& sheet, const QString& replacing, Recalled& out)
{
    if (!stillSaved(s_, &p_, sheet, kSubmittedNoRecall)
        || !p_.ask(QStringLiteral("取单操作将覆盖当前正在编辑的单据，确认吗？")))
        return false;
    // One transaction: a failure part way would leave the sheet being edited
    // cleared without the recalled sheet's lines in its place.
    Transaction tx(db_);
    // Recalled, deleted or submitted by another operator meanwhile: told.
    if (!stillSaved(s_, &p_, sheet, kSubmittedNoRecall))
        return false;
    const Rows h = db_.rows(QStringLiteral("select a.gl_djh,a.kh_sn,a.pz_flag,b.kh_name,c.ck_name,d.u_name from "
                                           "qmv_pzzc a left join qmv_khxx b on b.kh_sn=a.kh_sn left join qmv_ckxx c "
                                           "on c.ck_sn=a.ck_sn left join qmv_user d on d.u_sn=a.u_sn where a.id=?"),
        { sheet.key });
    const QString djh = h.text(0, "gl_djh");
    const QString op = s_.login.a_name;
    // The sheet the front desk was assembling gives way; the operator's
    // sheets on other front desks stay (every row of the operator used to
    // go, theirs too). The recalled number is held by the buffer from now
    // on, lines or none.
    if (!replacing.isEmpty())
        deletePzzcTmp(s_, replacing);
    ConfigBuffer(s_).reserve(djh);
    db_.exec(QStringLiteral("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,"
                            "a_name) select a.gl_djh,a.gc_sn,a.g_sn,b.g_name,a.pz_dj,a.pz_sl,a.pz_zje,a.pz_order,"
                            "a.bx_mc,? from qmv_pzzcnr a,qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=? "
                            "order by a.pz_order,a.id"),
        { op, djh });
    db_.exec(QStringLiteral("delete from qmv_pzzcnr where gl_djh=?"), { djh });
    db_.exec(QStringLiteral("delete from qmv_pzzc where id=? and pz_flag=0"), { sheet.key });
    tx.commit();
    out = { djh, h.text(0, "kh_sn"), h.text(0, "kh_name"), h.text(0, "ck_name"), h.text(0, "u_name") };
    return true;
}

bool SavedSheets::remove(const ShownRow& sheet)
{
    if (!stillSaved(s_, &p_, sheet, kSubmittedNoDelete) || !p_.ask(QStringLiteral("您确定要删除该模板信息吗！")))
        return false;
    // One transaction: a failure after the header would leave the sheet's
    // lines behind without their sheet.
    Transaction tx(db_);
    // Submitted, recalled or deleted by another operator meanwhile: told.
    if (!stillSaved(s_, &p_, sheet, kSubmittedNoDelete))
        return false;
    db_.exec(QStringLiteral("delete from qmv_pzzc where id=? and pz_flag=0"), { sheet.key });
    if (db_.changes() == 0)
        return false;
    db_.exec(
        QStringLiteral("delete from qmv_pzzcnr where gl_djh=?"), { sheet.value(QStringLiteral("gl_djh")) });
    tx.commit();
    return true;
}

bool SavedSheets::submit(const ShownRow& sheet, const std::function<void()>& reopen)
{
    if (!stillSaved(s_, &p_, sheet, kSubmittedNoSubmit) || !p_.ask(QStringLiteral("您确定要提交该单据吗？")))
        return false;
    const QString djh = sheet.value(QStringLiteral("gl_djh"));
    // One transaction: a failure part way would leave the sheet marked
    // submitted without its sale posted.
    Transaction tx(db_);
    // Only one operator turns the sheet to submitted; a second one is
    // refused, as is one recalled or deleted meanwhile: told.
    if (!stillSaved(s_, &p_, sheet, kSubmittedNoSubmit))
        return false;
    db_.exec(QStringLiteral("update qmv_pzzc set pz_flag=1 where id=? and pz_flag=0"), { sheet.key });
    if (db_.changes() != 1)
        return false;
    if (sheet_sale::post(s_, p_, djh, sheet_sale::Route::SavedSheet) != ApproveResult::Posted)
        return false;
    tx.commit();
    if (reopen)
        reopen();
    p_.info(QStringLiteral("提交成功"));
    return true;
}

std::vector<std::pair<QString, QString>> SavedSheets::printVariables(const QString& djh)
{
    const Rows h = db_.rows(QStringLiteral("select a.*,b.kh_name,b.kh_tele,b.kh_lxr,b.kh_address from qmv_pzzc a "
                                           "left join qmv_khxx b on b.kh_sn=a.kh_sn where a.gl_djh=? limit 1"),
        { djh });
    if (h.empty())
        return {};
    const CompanyInfo& c = s_.settings.company;
    const double owed = generalNumber(h.number(0, "pz_yfje") - h.number(0, "pz_sfje") - h.number(0, "pz_yhje"));
    return { { QStringLiteral("comName"), c.c_name }, { QStringLiteral("comTele"), c.c_tele },
        { QStringLiteral("comAddress"), c.c_address },
        { QStringLiteral("jhDate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) },
        { QStringLiteral("Note"), h.text(0, "pz_note") }, { QStringLiteral("khName"), h.text(0, "kh_name") },
        { QStringLiteral("Sfje"), h.text(0, "pz_sfje") }, { QStringLiteral("Yhje"), h.text(0, "pz_yhje") },
        { QStringLiteral("Qk"), generalNumberText(owed) }, { QStringLiteral("khTele"), h.text(0, "kh_tele") },
        { QStringLiteral("khLxr"), h.text(0, "kh_lxr") }, { QStringLiteral("khAddress"), h.text(0, "kh_address") } };
}

Rows SavedSheets::printRows(const QString& djh)
{
    return db_.rows(QStringLiteral("select a.*,b.gc_name,c.g_name,c.gg_name,c.dw_name,c.color_name from qmv_pzzcnr a,"
                                   "qmv_goodsclass b,qmv_goods c where a.gc_sn=b.gc_sn and a.g_sn=c.g_sn "
                                   "and a.gl_djh=? order by a.pz_order,a.id"),
        { djh });
}

} // namespace kav
