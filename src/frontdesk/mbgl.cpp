#include "frontdesk/mbgl.h"

#include "core/codes.h"
#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"

namespace kav {

const QString TemplateManager::kBuiltIn = QStringLiteral("xt0001");
const QStringList TemplateManager::kColumns = { QStringLiteral("gl_djh"), QStringLiteral("mb_rq"),
    QStringLiteral("mb_name"), QStringLiteral("mb_hjje"), QStringLiteral("mb_gy"), QStringLiteral("mb_mr"),
    QStringLiteral("a_name"), QStringLiteral("mb_note") };

namespace {

// What the line editor compares of the template's lines.
const QStringList kLineColumns = { QStringLiteral("gc_sn"), QStringLiteral("g_sn"), QStringLiteral("mb_dj"),
    QStringLiteral("mb_sl"), QStringLiteral("mb_zje"), QStringLiteral("mb_order"), QStringLiteral("bx_mc") };

} // namespace

ShownRow TemplateManager::headerRow(Session& session, const QString& djh)
{
    return readShownWhere(session.db(), QStringLiteral("qmv_pzmb"), QStringLiteral("gl_djh"), djh, kColumns);
}

bool TemplateManager::stillShown(const ShownRow& shown)
{
    stale_ = !rowStillShown(db_, shown, &p_);
    return !stale_;
}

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
    if (lines && !lines(djh))
        return {};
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

bool TemplateManager::modify(const ShownRow& shown, const TemplateHeader& h, const LinesStep& lines)
{
    stale_ = false;
    if (headerRefused(h))
        return false;
    // One transaction: a failure after the header would leave the template
    // renamed over its old lines, the editor's lines lost.
    Transaction tx(db_);
    // The header as the dialog read it: renamed or deleted on another PC
    // meanwhile, it is told and nothing written.
    if (!stillShown(shown))
        return false;
    updateChanged(db_, shown,
        { { QStringLiteral("mb_name"), toSafeName(h.name.trimmed()) },
            { QStringLiteral("mb_note"), toSafeName(h.note.trimmed()) }, { QStringLiteral("mb_gy"), h.gy ? 1 : 0 },
            { QStringLiteral("mb_mr"), h.mr ? 1 : 0 } });
    if (lines && !lines(shown.value(QStringLiteral("gl_djh")))) {
        stale_ = true;
        return false;
    }
    tx.commit();
    return true;
}

bool TemplateManager::remove(const ShownRow& shown)
{
    stale_ = false;
    if (shown.value(QStringLiteral("gl_djh")) == kBuiltIn) {
        p_.info(QStringLiteral("系统默认模板不能删除！"));
        return false;
    }
    if (!p_.ask(QStringLiteral("您确定要删除该模板信息吗！")))
        return false;
    // One transaction: a failure after the header would leave its lines
    // behind without a template.
    Transaction tx(db_);
    // The template the manager showed, as it showed it: one changed there
    // is not deleted unseen, a newer one under its number not at all.
    if (!stillShown(shown))
        return false;
    db_.exec(QStringLiteral("delete from qmv_pzmb where id=?"), { shown.key });
    db_.exec(QStringLiteral("delete from qmv_pzmbnr where gl_djh=?"), { shown.value(QStringLiteral("gl_djh")) });
    tx.commit();
    return true;
}

QString TemplateManager::paste(const QString& copied, const QString& copiedName)
{
    ShownRow shown = headerRow(s_, copied);
    if (!shown.isNull())
        shown.values[shown.cols.indexOf(QStringLiteral("mb_name"))] = copiedName;
    return paste(shown);
}

QString TemplateManager::paste(const ShownRow& copied)
{
    stale_ = false;
    // One transaction: a failure after the header would leave a pasted
    // template without its lines.
    Transaction tx(db_);
    // The template as it was copied: deleted or changed on another PC since,
    // the copy would not be what the operator copied.
    if (!stillShown(copied))
        return {};
    const QString source = copied.value(QStringLiteral("gl_djh"));
    const QString djh = getNewDjh(s_, QStringLiteral("qmv_pzmb"), QStringLiteral("gl_djh"), QStringLiteral("MB"));
    db_.exec(QStringLiteral("insert into qmv_pzmb (gl_djh,mb_name,mb_hjje,mb_xsje,mb_note,mb_gy,mb_mr,mb_rq,a_name) "
                            "select ?,?,mb_hjje,mb_xsje,mb_note,mb_gy,mb_mr,mb_rq,a_name from qmv_pzmb where id=?"),
        { djh, copied.value(QStringLiteral("mb_name")) + QStringLiteral(" 粘贴"), copied.key });
    db_.exec(QStringLiteral("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
                            "select ?,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc from qmv_pzmbnr where gl_djh=? "
                            "order by id"),
        { djh, source });
    tx.commit();
    return djh;
}

bool TemplateManager::togglePublic(const ShownRow& shown)
{
    return toggle(shown, QStringLiteral("mb_gy"));
}

bool TemplateManager::toggleDefault(const ShownRow& shown)
{
    if (shown.value(QStringLiteral("gl_djh")) == kBuiltIn) {
        stale_ = false;
        return false; // its flag has no effect
    }
    return toggle(shown, QStringLiteral("mb_mr"));
}

bool TemplateManager::toggle(const ShownRow& shown, const QString& flag)
{
    stale_ = false;
    Transaction tx(db_);
    // The flag the menu item offered to turn: set by another PC meanwhile,
    // the item would turn it back.
    if (!stillShown(shown))
        return false;
    db_.exec(QStringLiteral("update qmv_pzmb set %1=? where id=?").arg(flag),
        { isTrueValue(shown.value(flag)) ? 0 : 1, shown.key });
    tx.commit();
    return true;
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
    , buffer_(session, &prompt)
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

bool TemplateEditor::open()
{
    Transaction tx(db_);
    header_ = TemplateManager::headerRow(s_, djh_);
    lines_ = readShownRows(db_, QStringLiteral("qmv_pzmbnr"), QStringLiteral("gl_djh"), djh_, kLineColumns);
    deletePzzcTmp(s_, djh_);
    if (header_.isNull()) {
        tx.commit();
        p_.info(kRowGone);
        return false;
    }
    buffer_.loadTemplate(djh_, djh_, true);
    tx.commit();
    return true;
}

SqlQuery TemplateEditor::gridQuery() const
{
    // Only this operator's rows: another operator editing the template has
    // rows of the same number, which used to show here and be saved with
    // these, doubling the template's lines and its total.
    return { QStringLiteral("select a.*,b.gc_name from qmv_pzzctmp a,qmv_goodsclass b where a.gc_sn=b.gc_sn "
                            "and a.gl_djh=? and a.a_name=? order by a.pz_order,a.id"),
        { djh_, s_.login.a_name } };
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
    return buffer_.removeSlot(id);
}

bool TemplateEditor::save()
{
    // Inside the header dialog's transaction: the template is still the one
    // opened, and its lines are still those it opened on. Another editor's
    // save replaced them meanwhile (with rows of new ids), or another PC
    // deleted the template: told, nothing written, and the editor reads the
    // template again.
    stale_ = readShown(db_, header_.table, header_.key, { QStringLiteral("gl_djh") }).isNull();
    if (stale_) {
        p_.info(kRowGone);
        return false;
    }
    stale_ = rowsState(db_, lines_) != RowState::AsShown;
    if (stale_) {
        p_.info(kRowChanged);
        return false;
    }
    buffer_.copyToTemplate(djh_, djh_);
    lines_ = readShownRows(db_, QStringLiteral("qmv_pzmbnr"), QStringLiteral("gl_djh"), djh_, kLineColumns);
    return true;
}

Rows TemplateEditor::printRows()
{
    const SqlQuery q = gridQuery();
    return db_.rows(q.sql, q.params);
}

} // namespace kav
