#include "stock/bmth_doc.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/approve_stock.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "posting/kinds/doc_state.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "stock/bmly_doc.h"
#include "stock/stock_scope.h"

#include <QDate>

#include <cmath>

namespace kav {

namespace {

constexpr double kEps = 0.000001;

// The rest of requisition line <alias> as an SQL expression, one rule for
// the line editor, the picker, the whole return and the approval of a
// return: the quantity taken less the quantity returned by approved returns,
// whatever was written off. Fault kept out: that figure
// alone lets two unapproved returns each give back the whole rest and, once
// both are approved, brings back more than was taken (stock and cost
// corrupted); so what unapproved return lines (pending or drafted, except
// line ?) hold is counted off too, converted to the requisition line's unit.
QString restExpr(const QString& x)
{
    return QStringLiteral(
        "(coalesce(%1.ly_sl,0)-coalesce(%1.ly_hhsl,0)-coalesce((select sum(r.ly_zsl) from "
        "qmv_bmlysp r where r.ly_flag=-1 and r.id2=%1.id and r.id<>? and not exists (select 1 from qmv_bmlyd h where "
        "h.gl_djh=r.gl_djh and h.ly_status=1)),0)/coalesce(nullif(%1.g_zhxs,0),1))")
        .arg(x);
}

// Open lines of approved requisitions (x with header y).
const QString kOpenLine = QStringLiteral("x.ly_flag=1 and y.ly_flag=1 and y.ly_status=1 and "
                                         "coalesce(x.ly_sl,0)>coalesce(x.ly_hhsl,0)+coalesce(x.ly_qxsl,0)");

// Lines of approved requisitions (x with header y), open or written off.
const QString kApprovedLine = QStringLiteral("x.ly_flag=1 and y.ly_flag=1 and y.ly_status=1");

double totalAmount(Session& s, double amount)
{
    return s.settings.cs_zjews() ? roundTo(amount, s.settings.totalDecimals()) : amount;
}

} // namespace

namespace bmth {

double rest(Session& session, qint64 line, qint64 except)
{
    const Rows r = session.db().rows(QStringLiteral("select ") + restExpr(QStringLiteral("x"))
            + QStringLiteral(" as ksl from qmv_bmlysp x join qmv_bmlyd y on x.gl_djh=y.gl_djh where x.id=? and ")
            + kApprovedLine + QStringLiteral(" limit 1"),
        { except, line });
    return r.empty() ? 0.0 : std::max(0.0, r.number(0, "ksl"));
}

SqlQuery openLinesQuery(
    Session&, const QString& warehouse, const QString& department, const std::optional<QString>& category)
{
    Params params { 0, warehouse, department };
    // ly_hid: the requisition's header, which a whole return goes by.
    QString sql = QStringLiteral("select * from (select g.g_name,g.g_jm,g.gg_name,g.color_name,u.u_name,y.id as ly_hid,x.*,")
        + restExpr(QStringLiteral("x"))
        + QStringLiteral(" as ksl from qmv_bmlysp x join qmv_bmlyd y on x.gl_djh=y.gl_djh join qmv_goods g on "
                         "x.g_sn=g.g_sn join qmv_user u on y.u_sn=u.u_sn where g.g_jy=0 and g.g_sn<>'00000000' and ")
        + kOpenLine + QStringLiteral(" and y.ck_sn=? and y.de_sn=?");
    if (category) {
        sql += QStringLiteral(" and g.gc_sn=?");
        params.push_back(*category);
    }
    sql += QStringLiteral(") t where t.ksl>0.000001 order by t.gl_djh,t.g_sn");
    return { sql, params };
}

bool stageLine(Session& session, qint64 line, const QString& warehouse, const QString& date)
{
    Db& db = session.db();
    const Rows r = db.rows(QStringLiteral("select * from qmv_bmlysp where id=?"), { line });
    if (r.empty())
        return false;
    // A line without a unit factor (0) counts piece for piece, as the line
    // editor takes it: taken as 0 it would stage the return at price 0 with
    // base quantity 0, and the goods would come back without entering the
    // stock (stock and cost wrong); the rest is divided by it as well.
    const double f = r.number(0, "g_zhxs") == 0 ? 1.0 : r.number(0, "g_zhxs");
    // The whole rest, whether or not the line is staged already.
    const double q = rest(session, line);
    if (q <= kEps)
        return false;
    const QString goods = r.text(0, "g_sn");
    const double price = getCbjAt(session, goods, warehouse, date) * f;
    const QString ids = getCklistIds(session, r.text(0, "gl_djh"), goods, r.integer(0, "idck"), QStringLiteral("ly"));
    db.exec(
        QStringLiteral("insert into qmv_tempspxf2 (g_sn,ts_dj,t_ph,ts_sl,ts_zje,ts_dzl,a_name,ghs_sn,t_zp,ts_zhdj,"
                       "ts_zsl,dw_name,g_sptm,gl_djh2,idck,ids,g_xlh) values (?,?,'',?,?,0,?,?,?,?,?,?,?,'',0,?,?)"),
        { goods, price, q, totalAmount(session, price * q), session.login.a_name, QString::number(line),
            r.text(0, "gl_djh"), f, f * q, r.text(0, "dw_name"), r.text(0, "g_sptm"), ids, r.text(0, "g_xlh") });
    return true;
}

Selection addSelection(
    Session& session, Prompt& prompt, const QList<qint64>& lines, const QString& warehouse, const QString& date)
{
    Selection sel;
    if (lines.isEmpty())
        return sel;
    if (lines.size() > GoodsPicker::kMaxBatch) {
        prompt.warn(picker_texts::tooMany);
        return sel;
    }
    if (lines.size() == 1) {
        sel.editLine = lines.first();
        return sel;
    }
    Transaction tx(session.db());
    for (qint64 line : lines)
        sel.staged += stageLine(session, line, warehouse, date) ? 1 : 0;
    tx.commit();
    return sel;
}

WholeReturn wholeReturn(
    Session& session, const QString& source, const QString& djh, const QString& date, bool replace, qint64 sourceId)
{
    WholeReturn w;
    w.djh = djh;
    Db& db = session.db();
    Transaction tx(db);
    // The requisition as the list showed it, still approved: taken back or
    // deleted by another PC meanwhile, it gives nothing back, and the draft
    // stays as it was (it was emptied and given the department's name with
    // no code, and nothing said why).
    const DocStateRow requisition { QStringLiteral("qmv_bmlyd"), QStringLiteral("ly_status"),
        sourceId > 0 ? QStringLiteral("id") : QStringLiteral("gl_djh") };
    w.refusal = docStateRefusal(session, requisition, sourceId > 0 ? QString::number(sourceId) : source,
        DocShown::Approved);
    if (!w.refusal.isEmpty())
        return w;
    QString sql = QStringLiteral("select ck_sn,de_sn,u_sn from qmv_bmlyd where gl_djh=? and ly_flag=1 and ly_status=1");
    Params params { source };
    if (sourceId > 0) {
        sql += QStringLiteral(" and id=?");
        params.push_back(sourceId);
    }
    const Rows head = db.rows(sql + QStringLiteral(" limit 1"), params);
    if (head.empty()) {
        w.refusal = kDocGone;
        return w;
    }
    w.warehouse = head.text(0, "ck_sn");
    w.department = head.text(0, "de_sn");
    w.handler = head.text(0, "u_sn");
    DocumentService service(session, departmentReturnKind());
    w.djh = service.takeOwnNumber(djh, date);
    if (replace)
        db.exec(QStringLiteral("delete from qmv_bmlysp where gl_djh=? and a_name=?"), { w.djh, session.login.a_name });
    const Rows lines = db.rows(QStringLiteral("select x.*,") + restExpr(QStringLiteral("x"))
            + QStringLiteral(" as ksl from qmv_bmlysp x join qmv_bmlyd y on x.gl_djh=y.gl_djh where x.gl_djh=? and ")
            + kOpenLine + QStringLiteral(" order by x.id"),
        { 0, source });
    const int t = session.settings.totalDecimals();
    for (int i = 0; i < lines.size(); ++i) {
        const double q = lines.number(i, "ksl");
        if (q <= kEps)
            continue;
        // A factor 0 counts as 1 here too: a line of base quantity 0 would
        // give the goods back without bringing them into stock.
        const double f = lines.number(i, "g_zhxs") == 0 ? 1.0 : lines.number(i, "g_zhxs");
        const double dj = lines.number(i, "ly_dj");
        const double amount = replace ? roundTo(q * dj, t) : q * dj;
        // No list of stock batches is written; the picker's return copies no
        // serial numbers (the column stays unwritten), the list's copies them.
        // Note, unit, barcode and stock-out link are copied as they stand
        // (none stays none).
        db.exec(QStringLiteral("insert into qmv_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,t_ph,ly_hhsl,"
                               "ly_qxsl,gl_djh2,id2,g_zhxs,ly_zsl,dw_name,g_sptm,idck,g_xlh) values "
                               "(?,?,?,?,?,?,-1,?,0,0,?,?,?,?,?,?,?,?)"),
            { w.djh, q, dj, amount, lines.text(i, "g_sn"), session.login.a_name, lines.raw(i, "t_ph"), source,
                lines.integer(i, "id"), f, q * f, lines.raw(i, "dw_name"), lines.raw(i, "g_sptm"), lines.raw(i, "idck"),
                replace ? lines.raw(i, "g_xlh") : QVariant() });
        ++w.lines;
    }
    if (w.lines == 0) {
        // Nothing to give back: the draft keeps its lines and its number
        // (the transaction is not kept).
        return WholeReturn { djh, 0, {}, {}, {}, lines.empty() ? kNothingLeftToReturn : kRestInPendingReturns };
    }
    tx.commit();
    return w;
}

bool writeOff(Session& session, Prompt& prompt, const DocRef& shown)
{
    const QString& source = shown.number;
    Db& db = session.db();
    if (!prompt.ask(kAskWriteOff))
        return false;
    Transaction tx(db);
    // The requisition as the list showed it, approved. Taken back or deleted
    // by another PC while the question was open, nothing is written off; it
    // was reported as written off before. Told, and the list is read again.
    if (!DocumentService::stillShown(session, requisitionKind(), shown, DocumentService::Shown::Approved, &prompt))
        return false;
    db.exec(QStringLiteral("update qmv_bmlysp set ly_qxsl=numeric8(ly_sl-ly_hhsl) where ly_sl>ly_hhsl+ly_qxsl and "
                           "gl_djh=? and ly_flag=1 and exists (select 1 from qmv_bmlyd y where y.gl_djh=? and "
                           "y.ly_flag=1 and y.ly_status=1)"),
        { source, source });
    db.exec(QStringLiteral("update qmv_bmlysp set ly_qxsl=0 where ly_qxsl<0 and gl_djh=?"), { source });
    tx.commit();
    return true;
}

SqlQuery openRequisitionsQuery(Session& session, const QueryFilter& f)
{
    Params params { f.from, f.to + QStringLiteral(" 23:59:00") };
    // 剩余数量 is what approved returns have not yet brought back; what a
    // pending return holds is counted off where a return is proposed,
    // checked or approved.
    QString sql = QStringLiteral(
        "select y.*,c.de_name,d.zsl,d.hhsl,d.zsl-d.hhsl as dtsl,y.ly_zje as zje,z.ck_name,u.u_name from "
        "qmv_bmlyd y join qmv_dept c on y.de_sn=c.de_sn join qmv_ckxx z on y.ck_sn=z.ck_sn join qmv_user u on "
        "y.u_sn=u.u_sn join (select x.gl_djh,sum(x.ly_sl) as zsl,sum(coalesce(x.ly_hhsl,0)) as hhsl "
        "from qmv_bmlysp x where x.ly_flag=1 and "
        "coalesce(x.ly_sl,0)>coalesce(x.ly_hhsl,0)+coalesce(x.ly_qxsl,0) group by x.gl_djh) d on "
        "y.gl_djh=d.gl_djh where y.ly_status=1 and y.ly_flag=1 and y.ly_rq>=? and y.ly_rq<=?");
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty())
        sql += likeAny({ QStringLiteral("y.gl_djh"), QStringLiteral("y.ly_note") }, key, params);
    sql += boundWarehouseCondition(session, QStringLiteral("y.ck_sn"), params);
    const QString dept = f.party.trimmed();
    if (!dept.isEmpty()) {
        sql += QStringLiteral(" and c.de_name like ? escape '\\'");
        params.push_back(likeContaining(dept));
    }
    return { sql + QStringLiteral(" order by y.id desc"), params };
}

SqlQuery openRequisitionLines(Session&, const QString& source)
{
    return { QStringLiteral("select x.*,g.g_name,g.gg_name,g.color_name,") + restExpr(QStringLiteral("x"))
            + QStringLiteral(" as ksl from qmv_bmlysp x join qmv_bmlyd y on x.gl_djh=y.gl_djh join qmv_goods g on "
                             "x.g_sn=g.g_sn where x.gl_djh=? and ")
            + kOpenLine + QStringLiteral(" order by x.id"),
        { 0, source } };
}

ApproveResult approveScrap(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options)
{
    Db& db = session.db();
    Transaction tx(db);
    const Rows h
        = db.rows(QStringLiteral("select ly_status from qmv_bmlyd where gl_djh=? order by id desc limit 1"), { djh });
    if (h.empty())
        return ApproveResult::NotFound;
    if (!approval::shownDocumentHolds(
            session, &prompt, QStringLiteral("qmv_bmlyd"), QStringLiteral("ly_status"), djh, options.shownId))
        return ApproveResult::Refused;
    if (h.integer(0, "ly_status") == 1)
        return ApproveResult::AlreadyApproved;
    db.exec(QStringLiteral("update qmv_bmlyd set ly_status=1,ly_checker=?,ly_chkrq=? where gl_djh=?"),
        { session.login.a_name, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), djh });
    tx.commit();
    return ApproveResult::Posted;
}

ApproveResult approveReturn(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options)
{
    Db& db = session.db();
    const bool pending
        = !db.value(QStringLiteral("select id from qmv_bmlyd where gl_djh=? and ly_status=0 limit 1"), { djh })
               .isEmpty();
    if (pending) {
        const Rows lines = db.rows(
            QStringLiteral("select r.id,r.id2,r.g_sn,r.ly_zsl,coalesce(nullif(x.g_zhxs,0),1) as f,x.gl_djh as src "
                           "from qmv_bmlysp r left join qmv_bmlysp x on x.id=r.id2 where r.gl_djh=? order by r.id"),
            { djh });
        for (int i = 0; i < lines.size(); ++i) {
            const double wanted = lines.number(i, "ly_zsl") / lines.number(i, "f");
            // At the columns' 8 decimals, as the line editor holds it: not
            // a millionth more than the rest.
            if (numeric8(wanted) > numeric8(rest(session, lines.integer(i, "id2"), lines.integer(i, "id")))) {
                prompt.warn(kReturnNotOpen.arg(djh, lines.text(i, "g_sn"), lines.text(i, "src")));
                return ApproveResult::Refused;
            }
        }
    }
    return approveStockDocument(session, prompt, QStringLiteral("LT"), djh, options);
}

} // namespace bmth

// ---------------------------------------------------------- line editor

ReturnLineEditor::ReturnLineEditor(
    Session& session, Mode mode, qint64 row, const QString& warehouse, const QString& date, qint64 docId)
    : s_(session)
    , mode_(mode)
    , row_(row)
    , warehouse_(warehouse)
    , date_(date)
    , docId_(docId)
{
    Db& db = s_.db();
    qint64 sourceId = row;
    qint64 except = 0;
    Rows own;
    switch (mode_) {
    case Mode::StageAdd:
        break;
    case Mode::StageModi:
        own = db.rows(QStringLiteral("select * from qmv_tempspxf2 where id=? and a_name=?"), { row, s_.login.a_name });
        sourceId = own.empty() ? 0 : own.text(0, "ghs_sn").toLongLong();
        break;
    case Mode::Draft:
    case Mode::PendingModi:
        own = db.rows(QStringLiteral("select * from qmv_bmlysp where id=?"), { row });
        // What the boxes show and the write puts back, the number and owner.
        line_ = shownOf(own, 0, QStringLiteral("qmv_bmlysp"),
            { QStringLiteral("gl_djh"), QStringLiteral("a_name"), QStringLiteral("ly_sl"), QStringLiteral("ly_dj"),
                QStringLiteral("t_ph"), QStringLiteral("g_xlh"), QStringLiteral("dw_name"), QStringLiteral("g_zhxs") });
        sourceId = own.empty() ? 0 : own.integer(0, "id2");
        except = row;
        break;
    }
    // The row's own values show whether or not its source is still there.
    if (!own.empty()) {
        const bool staged = mode_ == Mode::StageModi;
        qty = own.number(0, staged ? "ts_sl" : "ly_sl");
        price = own.number(0, staged ? "ts_dj" : "ly_dj");
        note = own.text(0, "t_ph");
        serials = own.text(0, "g_xlh");
    }
    // The source line of an enabled goods item (not the pseudo goods) under a
    // requisition header.
    const Rows r = db.rows(QStringLiteral("select g.g_name,g.gg_name,g.color_name,g.g_sccs,g.g_bz,x.* from qmv_goods g,"
                                          "qmv_bmlysp x,qmv_bmlyd y where g.g_jy=0 and g.g_sn<>'00000000' and "
                                          "g.g_sn=x.g_sn and x.gl_djh=y.gl_djh and x.id=?"),
        { sourceId });
    // Without it (another PC deleted or re-created the requisition, or
    // disabled the goods) nothing is left to give back: the rest is 0.
    if (r.empty())
        return;
    found_ = true;
    source.id = sourceId;
    source.djh = r.text(0, "gl_djh");
    source.goods = r.text(0, "g_sn");
    source.name = r.text(0, "g_name");
    source.model = r.text(0, "gg_name");
    source.colour = r.text(0, "color_name");
    source.maker = r.text(0, "g_sccs");
    source.note = r.text(0, "g_bz");
    source.unit = r.text(0, "dw_name");
    source.barcode = r.text(0, "g_sptm");
    source.qty = r.number(0, "ly_sl");
    source.returned = r.number(0, "ly_hhsl");
    source.factor = r.number(0, "g_zhxs") == 0 ? 1.0 : r.number(0, "g_zhxs");
    source.idck = r.integer(0, "idck");
    stock = getKcsl(s_, warehouse_, source.goods);
    rest = bmth::rest(s_, sourceId, except);
    if (mode_ == Mode::StageAdd) {
        qty = rest;
        price = getCbjAt(s_, source.goods, warehouse_, date_) * source.factor;
    }
}

SqlQuery ReturnLineEditor::serialChoices() const
{
    return { QStringLiteral("select * from qmv_tkc where g_sn=? and ck_sn=? and t_sl=0 order by id"),
        { source.goods, warehouse_ } };
}

bool ReturnLineEditor::confirm(Prompt& prompt)
{
    if (qty <= 0) {
        prompt.warn(LineEditor::kQtyRefused);
        return false;
    }
    // With no source line left (gone or re-created on another PC, its goods
    // disabled, or the row edited gone itself) nothing is left to give back:
    // refused as any quantity above the rest is, where 确定 used to do
    // nothing at all and the operator was not told why.
    if (!found_) {
        prompt.warn(bmth::kOverRest);
        return false;
    }
    const QString list = toSafeName(serialMemoText(serials.trimmed()));
    const QString text = toSafeText(note.trimmed()).left(60);
    const double amount = totalAmount(s_, price * qty);
    const double f = source.factor;
    Db& db = s_.db();
    Transaction tx(db);
    const bool staged = mode_ == Mode::StageAdd || mode_ == Mode::StageModi;
    // The rest as it is now, not as the editor read it when it opened:
    // another PC's return of the same requisition line meanwhile leaves
    // less to give back, and checked against the rest read at opening this
    // line would give back more than was taken. The editor keeps the rest
    // it found, so the operator's next 确定 is held to it.
    // Compared as the columns keep them (8 decimals), which also takes off
    // the binary remainder of the rest's subtraction: a margin of a
    // millionth instead let a quantity typed up to 0.000001 above the rest
    // be given back, more than the department took.
    const auto withinRest = [&] {
        rest = bmth::rest(s_, source.id, staged ? 0 : row_);
        if (numeric8(qty) <= numeric8(rest))
            return true;
        prompt.warn(bmth::kOverRest);
        return false;
    };
    if (staged && !withinRest())
        return false;
    switch (mode_) {
    case Mode::StageAdd:
        db.exec(
            QStringLiteral("insert into qmv_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_ph,ghs_sn,t_zp,"
                           "ts_zsl,ts_zhdj,dw_name,g_sptm,idck,ids,g_xlh) values (?,?,?,?,0,?,?,?,?,?,?,?,?,0,'0',?)"),
            { source.goods, price, qty, amount, s_.login.a_name, text, QString::number(source.id), source.djh, qty * f,
                f, source.unit, source.barcode, list });
        break;
    case Mode::StageModi:
        db.exec(QStringLiteral("update qmv_tempspxf2 set ts_sl=?,ts_dj=?,ts_zje=?,t_ph=?,ts_zsl=?,ts_zhdj=?,"
                               "dw_name=?,g_sptm=?,ids='0',g_xlh=? where id=? and a_name=?"),
            { qty, price, amount, text, qty * f, f, source.unit, source.barcode, list, row_, s_.login.a_name });
        break;
    case Mode::Draft:
    case Mode::PendingModi: {
        // The return line of a document another PC approved meanwhile
        // would disagree with what was posted; one deleted meanwhile has
        // no line left to change; a draft the same login saved on another
        // PC is a document's lines now; a line changed meanwhile would lose
        // the other PC's change.
        const DocumentService returns(s_, departmentReturnKind());
        const QString djh = line_.value(QStringLiteral("gl_djh"));
        bool held = true;
        if (mode_ == Mode::PendingModi) {
            held = returns.stillShown(DocRef(djh, docId_), DocumentService::Shown::Pending, &prompt);
        } else if (returns.draftSaved(djh)) {
            prompt.info(DocumentService::kDraftSaved);
            held = false;
        }
        if (!held) {
            documentGone_ = true;
            return false;
        }
        const RowState state = rowState(db, line_);
        if (state != RowState::AsShown) {
            prompt.info(state == RowState::Gone ? DocumentService::kLineGone : LineEditor::kLineChanged);
            documentGone_ = true;
            return false;
        }
        if (!withinRest())
            return false;
        QString sql = QStringLiteral("update qmv_bmlysp set ly_sl=?,ly_dj=?,ly_zje=?,t_ph=?,ly_zsl=?,g_zhxs=?,"
                                     "dw_name=?,g_sptm=?,ids='0',g_xlh=?");
        Params params { qty, price, amount, text, qty * f, f, source.unit, source.barcode, list };
        if (mode_ == Mode::PendingModi) {
            sql += QStringLiteral(",a_name=?");
            params.push_back(s_.login.a_name);
        }
        params.push_back(row_);
        db.exec(sql + QStringLiteral(" where id=?"), params);
        if (mode_ == Mode::PendingModi) {
            const QString djh = db.value(QStringLiteral("select gl_djh from qmv_bmlysp where id=?"), { row_ });
            DocumentService(s_, departmentReturnKind()).pendingTotals(djh);
        }
        break;
    }
    }
    tx.commit();
    return true;
}

} // namespace kav
