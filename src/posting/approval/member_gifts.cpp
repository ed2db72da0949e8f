#include "posting/approval/member_gifts.h"

#include "core/codes.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/kinds/ledger_row_kind.h"

#include <cmath>

namespace kav {

namespace {

QString ymd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

double num(const QString& s)
{
    return s.trimmed().isEmpty() ? 0.0 : s.toDouble();
}

} // namespace

LedgerRowKind pointsGiftLedgerRow()
{
    StockKindRule r;
    r.qty = StockKindRule::Qty::Subtract;
    LedgerRowKind k = ledgerRowKind(QStringLiteral("dh"), r);
    k.revalueNegatesQty = true;
    // A points gift leaves stock at the cost in force; it has no lines to rewrite.
    k.syncsOutboundCost = true;
    return k;
}

QString getHyFlByJf(Db& db, qint64 points)
{
    const QString hl
        = db.value(QStringLiteral("select hl_sn from qmv_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id limit 1"),
            { points, points });
    return hl.isEmpty() ? QStringLiteral("100001") : hl;
}

void setHyYe(Session& session, const QString& hySn)
{
    const JfszSettings& jf = session.settings.jfsz;
    const qint64 per = jf.jf_mfje.trimmed().toLongLong();
    if (!isTrueValue(jf.jf_yelj) || per == 0)
        return;
    Db& db = session.db();
    const double spent = num(db.value(QStringLiteral("select hy_zje from qmv_hyxx where hy_sn=?"), { hySn }));
    const qint64 whole = qint64(std::trunc(spent));
    db.exec(QStringLiteral("update qmv_hyxx set hy_ye=? where hy_sn=?"), { whole % per, hySn });
}

void unCheckHyXf(Session& session, const QString& djh, const QString& hySn, MemberShareBack mode, const QDate& today)
{
    Db& db = session.db();
    const Rows pos = db.rows(QStringLiteral("select pos_czk, pos_yfje, pos_xsrq, pos_jfye, pos_bcjf from qmv_posxsd "
                                            "where gl_djh=? order by id limit 1"),
        { djh });
    const double cz = pos.empty() ? 0 : num(pos.text(0, "pos_czk"));
    const double yf = pos.empty() ? 0 : num(pos.text(0, "pos_yfje"));
    const QString dt = pos.empty() ? QString() : pos.text(0, "pos_xsrq");
    const double fx = pos.empty() ? 0 : num(pos.text(0, "pos_jfye"));
    const qint64 points = pos.empty() ? 0 : qint64(std::trunc(num(pos.text(0, "pos_bcjf"))));

    if (mode == MemberShareBack::Sale) {
        db.exec(QStringLiteral("update qmv_hyxx set hy_zjf=hy_zjf-(?),hy_jf=hy_jf-(?),hy_zje=numeric8(hy_zje-(?)),"
                               "hy_cs=hy_cs-1,hy_zhje=numeric8(hy_zhje+?-(?)) where hy_sn=?"),
            { points, points, yf, cz, fx, hySn });
        const QString ds = dt.left(10);
        const QString ms = dt.left(7);
        // A consumption gift booked by this sale goes when the sale was the
        // member's only POS sale of that month (or day); the plan gets the
        // instalment back when the period is still running.
        struct Period {
            int bookedMode;
            int planMode;
            QString unit;
            QString match; // condition on xf_zsrq of the booked gift
            QString matchValue;
            bool current;
            QString rewind;
        };
        const Period periods[] = {
            { -2, 2, QStringLiteral("m"), QStringLiteral("substr(xf_zsrq,1,7)=?"), ms,
                ms == today.toString(QStringLiteral("yyyy-MM")), ymd(today.addMonths(-1)) },
            { -4, 4, QStringLiteral("d"), QStringLiteral("xf_zsrq=?"), ds, ds == ymd(today), ymd(today.addDays(-1)) },
        };
        for (const Period& p : periods) {
            const qint64 id = db.value(QStringLiteral("select id from qmv_hyxf where hs_zsfs=? and ") + p.match
                                        + QStringLiteral(" and hy_sn=? order by id limit 1"),
                                    { p.bookedMode, p.matchValue, hySn })
                                  .toLongLong();
            if (id <= 0)
                continue;
            const QString count
                = db.value(QStringLiteral("select count(*) from qmv_posxsd where datediff(?,pos_xsrq,?)=0 and hy_sn=?"),
                    { p.unit, ds, hySn });
            if (count != QLatin1String("1"))
                continue;
            const double x = num(db.value(QStringLiteral("select xf_je from qmv_hyxf where id=?"), { id }));
            db.exec(QStringLiteral("delete from qmv_hyxf where id=?"), { id });
            db.exec(QStringLiteral("update qmv_hyxx set hy_zhje=numeric8(hy_zhje-(?)) where hy_sn=?"), { x, hySn });
            if (p.current)
                db.exec(QStringLiteral(
                            "update qmv_hyxf set xf_zsrq=?,hs_zsje=numeric8(hs_zsje+hs_myje) where hs_zsfs=? and "
                            "datediff(?,xf_zsrq,?)=0 and hy_sn=?"),
                    { p.rewind, p.planMode, p.unit, ds, hySn });
        }
    } else {
        db.exec(QStringLiteral("update qmv_hyxx set hy_zjf=hy_zjf-(?),hy_jf=hy_jf-(?),hy_zje=numeric8(hy_zje-(?)),"
                               "hy_cs=hy_cs+1,hy_zhje=numeric8(hy_zhje+(?)-(?)) where hy_sn=?"),
            { points, points, yf, cz, fx, hySn });
    }

    const qint64 total
        = qint64(std::trunc(num(db.value(QStringLiteral("select hy_zjf from qmv_hyxx where hy_sn=?"), { hySn }))));
    if (total != 0)
        db.exec(QStringLiteral("update qmv_hyxx set hl_sn=? where hy_sn=?"), { getHyFlByJf(db, total), hySn });
    setHyYe(session, hySn);
}

void grantHyZs(Session& session, const QDate& today)
{
    Db& db = session.db();
    // One transaction, and an error books nothing: the plans move their
    // last-gift date to today before the gifts reach the cards (the last
    // step), so a run stopped part way and kept as written would have
    // members lose the instalments it took off their plans, and a run
    // stopped after the gift rows would leave rows no card ever received.
    try {
        Transaction tr(db);
        const QString td = ymd(today);
        const QString x
            = getNewDjhByDate(session, QStringLiteral("qmv_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"), td);
        const QString op = session.login.a_name;

        // Books, for k = n down to 1, one gift of k instalments for every plan
        // of `mode` that is due k periods and whose remaining gift covers them.
        auto book
            = [&](int mode, const QString& unit, int bookedMode, const QString& note, const QString& state) -> qint64 {
            const qint64 n = db.value(QStringLiteral("select max(datediff(?,xf_zsrq,?)) from qmv_hyxf where "
                                                     "hs_zsfs=? and hs_zsje>=hs_myje and datediff(?,xf_zsrq,?)>=1"),
                                   { unit, td, mode, unit, td })
                                 .toLongLong();
            for (qint64 k = n; k >= 1; --k) {
                db.exec(QStringLiteral(
                            "insert into qmv_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,"
                            "xf_wxje,xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) "
                            "select ?,hy_sn,?,numeric8(?*hs_myje),0,0,0,0,0,0,0,0,?,gl_djh||?,?,?,?,0,0 from qmv_hyxf "
                            "where hs_zsfs=? and hs_zsje>=hs_myje*? and datediff(?,xf_zsrq,?)>=? order by id"),
                    { x, td, k, op, note.arg(k), state, td, bookedMode, mode, k, unit, td, k });
                db.exec(
                    QStringLiteral("update qmv_hyxf set xf_zsrq=?,hs_zsje=numeric8(hs_zsje-hs_myje*?) where hs_zsfs=? "
                                   "and hs_zsje>=hs_myje*? and datediff(?,xf_zsrq,?)>=?"),
                    { td, k, mode, k, unit, td, k });
            }
            return n;
        };
        // Instalments of consumption plans whose periods passed without a
        // consumption gift are forfeited, up to the last finished period.
        auto forfeit = [&](int mode, const QString& unit, const QString& upTo) {
            db.exec(
                QStringLiteral("update qmv_hyxf set hs_zsje=numeric8(hs_zsje-hs_myje*datediff(?,xf_zsrq,?)),xf_zsrq=? "
                               "where hs_zsfs=? and hs_zsje>=hs_myje and datediff(?,xf_zsrq,?)>=1"),
                { unit, upTo, upTo, mode, unit, upTo });
            db.exec(QStringLiteral("update qmv_hyxf set hs_zsje=0 where hs_zsfs=? and hs_zsje<0"), { mode });
        };

        const QString m = QStringLiteral("m");
        const QString d = QStringLiteral("d");
        if (today.day() > 9)
            book(1, m, -1, QStringLiteral("该单据充值按月赠送，本次赠送：%1个月"), QStringLiteral("按月到账"));
        forfeit(2, m, ymd(today.addMonths(-1)));
        const qint64 daily
            = book(3, d, -3, QStringLiteral("该单据充值按天赠送，本次赠送：%1天"), QStringLiteral("按天到账"));
        if (daily >= 1)
            forfeit(4, d, ymd(today.addDays(-1)));

        // Every booked gift of this run reaches its member's card.
        db.exec(
            QStringLiteral("update qmv_hyxx set hy_zhje=numeric8(hy_zhje+(select sum(f.xf_je) from qmv_hyxf f where "
                           "f.hy_sn=qmv_hyxx.hy_sn and (f.hs_zsfs=-1 or f.hs_zsfs=-3) and f.gl_djh=?)) "
                           "where hy_sn in (select hy_sn from qmv_hyxf where (hs_zsfs=-1 or hs_zsfs=-3) "
                           "and gl_djh=?)"),
            { x, x });
        tr.commit();
    } catch (const std::exception&) {
        // Nothing is booked when any step fails (rolled back whole); the next
        // login books the gifts still due. The login goes on either way.
    }
}

} // namespace kav
