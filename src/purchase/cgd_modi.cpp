/*
 * Loads a pending purchase order's header, offers the choices for its fields and writes the edited
 * header back. The constructor reads the header once, and its day seeds the date step, which then
 * supplies save with the number and day to store. Header and lines share gl_djh, so save changes
 * it in both tables before one commit. An order that was not found leaves save without effect.
 */
#include "purchase/cgd_modi.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "purchase/cgd.h"

#include <QTime>

namespace kav {

ComboList orderWarehouses(Session& s, bool withAll)
{
    if (!s.settings.warehouseBinding() || s.isAdminRole())
        return setComList(s, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), withAll ? QStringLiteral("所有仓库") : QString());
    return setComListWhere(s, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
        QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), {},
        { QLatin1Char('%') + s.login.a_sn + QLatin1Char('%') });
}

namespace {

CgdModi::Header loadHeader(Session& s, const QString& number)
{
    // The number is set before the lookup, so a header without a row still carries it; the empty
    // dateTime is what marks the order as not found.
    CgdModi::Header h;
    h.number = number;
    const Rows r = cgd::orderHeaderRow(s, number, 0);
    if (r.empty())
        return h;
    h.dateTime = r.text(0, "j_jhrq");
    h.day = h.dateTime.left(10);
    h.note = r.text(0, "j_note");
    h.sourceNo = r.text(0, "gl_djh2");
    h.ckName = r.text(0, "ck_name");
    h.ghsName = r.text(0, "ghs_name");
    h.uName = r.text(0, "u_name");
    h.account = r.text(0, "j_kmmc");
    h.jsfs = r.integer(0, "j_jsfs");
    h.yfje = r.number(0, "j_yfje");
    h.sfje = r.number(0, "j_sfje");
    return h;
}

} // namespace

// Members initialise in declaration order: head_ must stay declared before found_ and step_, which
// both read it.
CgdModi::CgdModi(Session& session, Prompt& prompt, const QString& number)
    : s_(session)
    , prompt_(prompt)
    , head_(loadHeader(session, number))
    , found_(!head_.dateTime.isEmpty())
    , step_(session, prompt, number, head_.day, QStringLiteral("qmv_cgsp"))
{ }

ComboList CgdModi::warehouses() const
{
    return orderWarehouses(s_, false);
}

ComboList CgdModi::suppliers() const
{
    return setComListWhere(s_, QStringLiteral("qmv_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("ghs_sn"),
        QStringLiteral("id"), QStringLiteral("where ghs_forbid=0"));
}

ComboList CgdModi::handlers() const
{
    return setUserList(s_, QStringLiteral("u_cg"));
}

ComboList CgdModi::accounts() const
{
    return setComList(
        s_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

QString CgdModi::save(const Input& in)
{
    if (!found_)
        return {};
    // The original fails on a missing handler; nothing must be half written.
    if (in.handler.isEmpty()) {
        prompt_.warn(QStringLiteral("请选择经办人！"));
        return {};
    }
    Db& db = s_.db();
    Transaction tx(db);
    QString n = step_.number();
    const QString day = step_.day();
    const bool moved = step_.dayChanged();
    // The step's number is kept unless the day changed and other lines already use that number;
    // then the next CD number for the day is taken.
    if (moved && isDjhUsedByOther(s_, QStringLiteral("qmv_cgsp"), QStringLiteral("gl_djh"), n))
        n = getNewDjhByDate(s_, QStringLiteral("qmv_cgsp"), QStringLiteral("gl_djh"), QStringLiteral("CD"), day);
    // An unchanged day keeps the stored time; a moved one gets the current time, as in "2024-03-05
    // 14:20".
    const QString dateTime
        = moved ? day + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm")) : head_.dateTime;
    db.exec(QStringLiteral("update qmv_cgd set gl_djh=?,ghs_sn=?,ck_sn=?,u_sn=?,j_jhrq=?,j_note=?,j_yfje=?,j_sfje=?,"
                           "j_jsfs=?,j_kmmc=?,gl_djh2=? where gl_djh=? and j_status=0"),
        { n, in.supplier, in.warehouse, in.handler, dateTime, toSafeName(in.note.trimmed()).left(kNoteLength),
            in.yfje, in.sfje, in.jsfs, in.account, in.sourceNo.trimmed().left(kSourceLength), head_.number });
    // Read before the lines are updated, since the count must be that of the header update.
    if (db.changes() == 0)
        return {}; // approved or deleted meanwhile: nothing to change
    // Lines are still under the loaded number, so head_.number finds them, not n.
    db.exec(QStringLiteral("update qmv_cgsp set gl_djh=? where gl_djh=?"), { n, head_.number });
    tx.commit();
    return n;
}

} // namespace kav
