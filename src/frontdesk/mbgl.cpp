#include "frontdesk/mbgl.h"

#include "core/codes.h"
#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"

namespace kav {

const QString TemplateManager::kBuiltIn = QStringLiteral("xt0001");

TemplateManager::TemplateManager(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
    , db_(session.db())
{ }

SqlQuery TemplateManager::listQuery(const QDate& from, const QDate& to, const QString& key) const
{
    const QString k = likeContaining(toSafeText(key.trimmed()));
    return { QStringLiteral("select * from qmv_pzmb where mb_rq>=? and mb_rq<=? and (mb_name like ? escape '\\' or "
                            "gl_djh like ? escape '\\' "
                            "or mb_note like ? escape '\\') order by id desc"),
        { from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")), k, k, k } };
}

SqlQuery TemplateManager::linesQuery(const QString& djh)
{
    return { QStringLiteral("select a.*,b.g_name,b.gg_name,b.dw_name,b.color_name,c.gc_name from qmv_pzmbnr a,"
                            "qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and a.gc_sn=c.gc_sn and a.gl_djh=? "
                            "order by a.mb_order,a.id"),
        { djh } };
}

bool TemplateManager::confirmImport()
{
    return p_.ask(QStringLiteral("导入的模板内容将覆盖在主窗口中显示的当前配置单信息，\r\n\r\n确定要导入该模板吗？"));
}

bool TemplateManager::headerRefused(const TemplateHeader& h)
{
    if (h.name.trimmed().isEmpty()) {
        p_.info(QStringLiteral("模板名称必须填写！"));
        return true;
    }
    if (h.note.trimmed().isEmpty()) {
        p_.info(QStringLiteral("模板说明必须填写！"));
        return true;
    }
    return false;
}

QString TemplateManager::add(const TemplateHeader& h, const LinesStep& lines)
{
    if (headerRefused(h))
        return {};
    // One transaction: a failure after the old default was cleared would
    // leave the operator with no default template, and one after the header
    // a template saved from the front desk without its lines.
    Transaction tx(db_);
    if (h.mr)
        db_.exec(
            QStringLiteral("update qmv_pzmb set mb_mr=0 where a_name=? and gl_djh<>?"), { s_.login.a_name, kBuiltIn });
    const QString djh = getNewDjh(s_, QStringLiteral("qmv_pzmb"), QStringLiteral("gl_djh"), QStringLiteral("MB"));
    db_.exec(QStringLiteral("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_rq,mb_gy,mb_mr,a_name,mb_hjje,mb_xsje) "
                            "values (?,?,?,?,?,?,?,0,0)"),
        { djh, toSafeName(h.name.trimmed()), toSafeName(h.note.trimmed()),
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), h.gy ? 1 : 0, h.mr ? 1 : 0, s_.login.a_name });
    if (lines)
        lines(djh);
    tx.commit();
    p_.info(QStringLiteral("模板创建成功！"));
    return djh;
}

TemplateHeader TemplateManager::header(const QString& djh)
{
    const Rows r = db_.rows(QStringLiteral("select * from qmv_pzmb where gl_djh=? limit 1"), { djh });
    if (r.empty())
        return {};
    return { r.text(0, "mb_name"), r.text(0, "mb_note"), r.integer(0, "mb_gy") != 0, r.integer(0, "mb_mr") != 0 };
}

bool TemplateManager::modify(const QString& djh, const TemplateHeader& h, const LinesStep& lines)
{
    if (headerRefused(h))
        return false;
    // One transaction: a failure after the header would leave the template
    // renamed over its old lines, the editor's lines lost.
    Transaction tx(db_);
    db_.exec(QStringLiteral("update qmv_pzmb set mb_name=?,mb_note=?,mb_gy=?,mb_mr=? where gl_djh=?"),
        { toSafeName(h.name.trimmed()), toSafeName(h.note.trimmed()), h.gy ? 1 : 0, h.mr ? 1 : 0, djh });
    if (lines)
        lines(djh);
    tx.commit();
    return true;
}

bool TemplateManager::remove(const QString& djh)
{
    if (djh == kBuiltIn) {
        p_.info(QStringLiteral("系统默认模板不能删除！"));
        return false;
    }
    if (!p_.ask(QStringLiteral("您确定要删除该模板信息吗！")))
        return false;
    // One transaction: a failure after the header would leave its lines
    // behind without a template.
    Transaction tx(db_);
    db_.exec(QStringLiteral("delete from qmv_pzmb where gl_djh=?"), { djh });
    db_.exec(QStringLiteral("delete from qmv_pzmbnr where gl_djh=?"), { djh });
    tx.commit();
    return true;
}

QString TemplateManager::paste(const QString& copied, const QString& copiedName)
{
    // One transaction: a failure after the header would leave a pasted
    // template without its lines.
    Transaction tx(db_);
    const QString djh = getNewDjh(s_, QStringLiteral("qmv_pzmb"), QStringLiteral("gl_djh"), QStringLiteral("MB"));
    db_.exec(QStringLiteral("insert into qmv_pzmb (gl_djh,mb_name,mb_hjje,mb_xsje,mb_note,mb_gy,mb_mr,mb_rq,a_name) "
                            "select ?,?,mb_hjje,mb_xsje,mb_note,mb_gy,mb_mr,mb_rq,a_name from qmv_pzmb where gl_djh=?"),
        { djh, copiedName + QStringLiteral(" 粘贴"), copied });
    if (db_.changes() == 0)
        return {}; // deleted since it was copied
    db_.exec(QStringLiteral("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
                            "select ?,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc from qmv_pzmbnr where gl_djh=? "
                            "order by id"),
        { djh, copied });
    tx.commit();
    return djh;
}

void TemplateManager::togglePublic(const QString& djh)
{
    db_.exec(QStringLiteral("update qmv_pzmb set mb_gy=case when mb_gy<>0 then 0 else 1 end where gl_djh=?"), { djh });
}

void TemplateManager::toggleDefault(const QString& djh)
{
    if (djh == kBuiltIn)
        return; // its flag has no effect
    db_.exec(QStringLiteral("update qmv_pzmb set mb_mr=case when mb_mr<>0 then 0 else 1 end where gl_djh=?"), { djh });
}

std::vector<std::pair<QString, QString>> TemplateManager::printVariables(const QString& djh, const QString& khSn)
{
    const CompanyInfo& c = s_.settings.company;
    return { { QStringLiteral("comName"), c.c_name }, { QStringLiteral("comTele"), c.c_tele },
        { QStringLiteral("comAddress"), c.c_address },
        { QStringLiteral("jhDate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) },
        { QStringLiteral("Note"), db_.value(QStringLiteral("select mb_note from qmv_pzmb where gl_djh=?"), { djh }) },
        { QStringLiteral("khName"), QString() },
        { QStringLiteral("khTele"),
            db_.value(QStringLiteral("select kh_tele from qmv_khxx where kh_sn=?"), { khSn }) } };
}

Rows TemplateManager::printRows(const QString& djh)
{
    return db_.rows(QStringLiteral("select a.*,b.gc_name,a.mb_dj as pz_dj,a.mb_sl as pz_sl,a.mb_zje as pz_zje,"
                                   "c.g_name from qmv_pzmbnr a,qmv_goodsclass b,qmv_goods c where a.gc_sn=b.gc_sn "
                                   "and a.g_sn=c.g_sn and a.gl_djh=? order by a.mb_order,a.id"),
        { djh });
}

// ------------------------------------------------------------------ editor

TemplateEditor::TemplateEditor(Session& session, Prompt& prompt, const QString& djh)
    : s_(session)
    , p_(prompt)
    , db_(session.db())
    , buffer_(session)
    , djh_(djh)
{ }

QString TemplateEditor::name()
{
    return db_.value(QStringLiteral("select mb_name from qmv_pzmb where gl_djh=?"), { djh_ });
}

QString TemplateEditor::storedTotal()
{
    return db_.value(QStringLiteral("select mb_hjje from qmv_pzmb where gl_djh=?"), { djh_ });
}

void TemplateEditor::open()
{
    Transaction tx(db_);
    deletePzzcTmp(s_, djh_);
    buffer_.loadTemplate(djh_, djh_, true);
    tx.commit();
}

SqlQuery TemplateEditor::gridQuery() const
{
    return { QStringLiteral("select a.*,b.gc_name from qmv_pzzctmp a,qmv_goodsclass b where a.gc_sn=b.gc_sn "
                            "and a.gl_djh=? order by a.pz_order,a.id"),
        { djh_ } };
}

int TemplateEditor::lineCount()
{
    const SqlQuery q = gridQuery();
    return db_.value(QStringLiteral("select count(*) from (%1)").arg(q.sql), q.params).toInt();
}

bool TemplateEditor::deleteLine(qint64 id)
{
    if (!p_.ask(QStringLiteral("您确定要删除该信息吗！")))
        return false;
    buffer_.removeSlot(id);
    return true;
}

void TemplateEditor::save()
{
    buffer_.copyToTemplate(djh_, djh_);
}

Rows TemplateEditor::printRows()
{
    const SqlQuery q = gridQuery();
    return db_.rows(q.sql, q.params);
}

} // namespace kav
