/*
 * Builds the SQL for the stock ledger detail and links a ledger row back to its document. One
 * table of kinds drives both the CASE columns of the ledger select and the label lookup done in
 * C++, so the two read the same labels and quantity tests. The two view methods return SQL text
 * with its parameters and leave running it to the caller. The print lookup works from the document
 * number and the cost price right alone, while the approval lookup queries the database itself.
 */
#include "reports/qmv_detail.h"

#include "core/db/db.h"
#include "core/session.h"
#include "posting/kinds/posting_kind.h"

#include <vector>

namespace kav {

namespace {

// Chooses the column group a kind fills: In feeds rksl, rkdj and rkje, Out feeds cksl, ckdj and
// ckje.
enum class Side { In, Out };

// One kind of ledger row as the detail lists it: its label, the rows it
// covers, the side, and the price, quantity and amount it shows there. Kinds
// stored with a negative quantity are negated so both sides read positive;
// sales and sales returns are valued at cost.
struct DetailKind {
    const char* label;
    const char* flag;
    // Pasted behind gl_sl in the SQL and compared as text in kindLabel, so it must be spelled
    // exactly as one of the operators known there.
    const char* quantityTest; // on gl_sl; "" for any
    Side side;
    // Like quantity and amount below, an SQL expression over the ledger row and not a plain column
    // name, so a minus sign or abs() may be part of it.
    const char* price;
    const char* quantity;
    const char* amount;
};

// A flag may have several entries when their quantity tests don't overlap. A db row of 5 is a
// transfer in, one of -5 a transfer out showing 5, and one of 0 matches neither and gets no label.
// Stocktake rows (pd) stay on the incoming side with their stored sign, so a row of -2 shows -2
// there.
const std::vector<DetailKind>& detailKinds()
{
    static const std::vector<DetailKind> v = {
        { "期初数", "qc", "<>0", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "采购入库单", "cj", "", Side::In, "gl_dj", "gl_sl", "gl_je" },
        { "采购退货单", "ct", "", Side::Out, "gl_dj", "-gl_sl", "-gl_je" },
        { "商品销售单", "xs", ">=0", Side::Out, "gl_cbj", "gl_sl", "gl_zcb" },
        { "销售退货单", "xs", "<0", Side::In, "gl_cbj", "-gl_sl", "abs(gl_zcb)" },
        { "销售退货单", "xt", "", Side::In, "gl_cbj", "-gl_sl", "abs(gl_zcb)" },
        { "库存盘点单", "pd", "", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "库存调拨入库", "db", ">0", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "库存调拨出库", "db", "<0", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "商品报损", "bs", "", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "商品报溢", "by", "", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "被拆分出库", "cf", "<0", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "拆分入库", "cf", ">0", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "被捆绑出库", "kb", "<0", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "捆绑入库", "kb", ">0", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "积分换赠品", "dh", "", Side::Out, "gl_dj", "gl_sl", "gl_je" },
        { "生产入库单", "sc", "", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "生产退回单", "st", "", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "部门领用单", "ly", "", Side::Out, "gl_dj", "gl_sl", "gl_zje" },
        { "部门退回单", "lt", "", Side::In, "gl_dj", "-gl_sl", "-gl_zje" },
        { "加工入库", "jg", "", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "配料出库", "pl", "", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "外发加工收货", "ws", "", Side::In, "gl_dj", "gl_sl", "gl_zje" },
        { "外发配料消耗", "wp", "", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "外发配料调整", "wt", "", Side::Out, "gl_dj", "-gl_sl", "-gl_zje" },
        { "客户借货", "jh", "", Side::Out, "gl_dj", "gl_sl", "gl_zje" },
        { "客户还货", "hh", "", Side::In, "gl_dj", "gl_sl", "gl_zje" },
    };
    return v;
}

// Gives, for the second xs entry, "f='xs' and gl_sl<0". The names are unqualified, so the
// statement around it must supply f, the lower-cased flag, and a single gl_sl.
QString rowTest(const DetailKind& k)
{
    QString t = QStringLiteral("f='%1'").arg(QString::fromUtf8(k.flag));
    if (*k.quantityTest)
        t += QStringLiteral(" and gl_sl") + QString::fromUtf8(k.quantityTest);
    return t;
}

// CASE over the kinds: `pick` gives the value of a kind, or nothing when the
// kind does not contribute (the column is then 0 for it).
template <class Pick> QString caseOf(Pick pick, const QString& otherwise)
{
    // The branches follow the order of the table and the first match wins in SQL, as it does in
    // kindLabel's loop.
    QString c = QStringLiteral("case");
    for (const DetailKind& k : detailKinds()) {
        const QString v = pick(k);
        if (!v.isEmpty())
            c += QStringLiteral(" when ") + rowTest(k) + QStringLiteral(" then ") + v;
    }
    return c + QStringLiteral(" else ") + otherwise + QStringLiteral(" end");
}

// Kinds of the other side return an empty text, get no branch and fall to the else value 0. A
// sales return stored as xs with -3 thus gives rksl 3 and cksl 0.
QString sideColumn(Side side, const char* DetailKind::*field, const QString& name)
{
    return caseOf([&](const DetailKind& k) { return k.side == side ? QString::fromUtf8(k.*field) : QString(); },
               QStringLiteral("0"))
        + QStringLiteral(" as ") + name;
}

// The ledger view searches the goods master (y), whose number, name and specification it also
// shows; the opening view searches and shows those held by the ledger row (x).
const QStringList kMasterKey = { "y.g_sn", "y.g_jm", "y.g_name", "y.gg_name" };
const QStringList kLedgerKey = { "x.g_sn", "x.g_jm", "x.g_name", "x.gg_name" };

} // namespace

QString QmvDetail::kindLabel(const QString& flag, double quantity)
{
    // Matches the lower(gl_flag) of the ledger view, so "XS" and "xs" get the same label.
    const QString f = flag.toLower();
    for (const DetailKind& k : detailKinds()) {
        if (f != QString::fromUtf8(k.flag))
            continue;
        // Repeats in C++ the test that rowTest hands to the database. An operator added to the
        // table needs a branch here too, or the SQL would label a row for which this returns an
        // empty text. With xs, a quantity of 0 passes ">=0" and counts as a sale.
        const QString t = QString::fromUtf8(k.quantityTest);
        if (t.isEmpty() || (t == QLatin1String("<>0") && quantity != 0) || (t == QLatin1String(">=0") && quantity >= 0)
            || (t == QLatin1String(">0") && quantity > 0) || (t == QLatin1String("<0") && quantity < 0))
            return QString::fromUtf8(k.label);
    }
    return QString();
}

SqlQuery QmvDetail::ledgerView(const QmvFilter& filter) const
{
    // The inner select computes f once for the CASE columns, and the outer one exists because
    // dnote, an alias, can't be tested in the where clause of the select that defines it.
    SqlQuery q;
    q.sql = QStringLiteral("select * from (select x.id as id,x.gl_flag as gl_flag,x.gl_djh as gl_djh,"
                           "x.gl_kdrq as gl_kdrq,x.ghs_name as ghs_name,y.g_sn as g_sn,y.g_name as g_name,"
                           "z.gc_name as gc_name,y.dw_name as dw_name,y.gg_name as gg_name,"
                           "y.color_name as color_name,y.g_sccs as g_sccs,x.ck_sn as ck_sn,x.ck_name as ck_name,")
        + caseOf([](const DetailKind& k) { return QStringLiteral("'%1'").arg(QString::fromUtf8(k.label)); },
            QStringLiteral("null"))
        + QStringLiteral(" as dnote,x.gl_sqsl as gl_sqsl,x.gl_sqje as gl_sqje,")
        + sideColumn(Side::In, &DetailKind::quantity, QStringLiteral("rksl")) + QLatin1Char(',')
        + sideColumn(Side::In, &DetailKind::price, QStringLiteral("rkdj")) + QLatin1Char(',')
        + sideColumn(Side::In, &DetailKind::amount, QStringLiteral("rkje")) + QLatin1Char(',')
        + sideColumn(Side::Out, &DetailKind::quantity, QStringLiteral("cksl")) + QLatin1Char(',')
        + sideColumn(Side::Out, &DetailKind::price, QStringLiteral("ckdj")) + QLatin1Char(',')
        + sideColumn(Side::Out, &DetailKind::amount, QStringLiteral("ckje"))
        + QStringLiteral(",x.gl_kc as gl_kc,x.gl_pjjj as gl_pjjj,x.gl_kczje as gl_kczje,x.gl_chkrq as gl_chkrq,"
                         "x.a_name as a_name,x.gl_checker as gl_checker,x.gl_note as gl_note from (select *,"
                         "lower(gl_flag) as f from qmv_goodslist) x,qmv_goods y,qmv_goodsclass z "
                         "where y.g_sn=x.g_sn and z.gc_sn=y.gc_sn and x.gl_kdrq>=? and x.gl_kdrq<=?");
    // The placeholders are positional: the period comes first in the text, and each later
    // condition has to add its text and its values in the same order.
    q.params = { filter.period.fromText(), filter.period.toText() };
    const QString key = cleanSearchKey(filter.key);
    addSearch(q, kMasterKey, key, filter.exact);
    if (!key.isEmpty()) {
        // The goods the key names, looked up first, lead to their ledger rows
        // through the goods index instead of a walk through the period.
        q.sql += QStringLiteral(" and x.g_sn in (select g_sn from qmv_goods where 1=1");
        // Plain field names, because this subselect reads qmv_goods alone. The key's values are
        // bound a second time here, after those of the condition above.
        addSearch(q, { "g_sn", "g_jm", "g_name", "gg_name" }, key, filter.exact);
        q.sql += QLatin1Char(')');
    }
    addCategory(q, QStringLiteral("y.gc_sn"), filter.category);
    addWarehouseScope(q, s_, QStringLiteral("x"), filter.warehouse);
    // Rows without a kind have a null dnote and drop out here. Sorting by warehouse, goods item,
    // date and then id keeps the rows of one stock card together, with id settling equal dates, so
    // the running stock can be read downwards.
    q.sql += QStringLiteral(") DERIVEDTBL where dnote is not null order by ck_name,g_sn,gl_kdrq,id");
    return q;
}

// No period is applied, and the label and the zero outgoing columns are constants since only qc
// rows are read. The column names match those of ledgerView, so the same grid fields fit both.
SqlQuery QmvDetail::openingView(const QmvFilter& filter, bool hideZero) const
{
    SqlQuery q;
    q.sql = QStringLiteral(
        "select x.id as id,x.gl_flag as gl_flag,x.gl_djh as gl_djh,x.gl_kdrq as gl_kdrq,x.ghs_name as ghs_name,"
        "x.g_sn as g_sn,x.g_name as g_name,z.gc_name as gc_name,x.dw_name as dw_name,x.gg_name as gg_name,"
        "x.color_name as color_name,y.g_sccs as g_sccs,x.ck_sn as ck_sn,x.ck_name as ck_name,'期初数' as dnote,"
        "x.gl_sqsl as gl_sqsl,x.gl_sqje as gl_sqje,x.gl_sl as rksl,x.gl_dj as rkdj,x.gl_zje as rkje,0 as cksl,"
        "0 as ckdj,0 as ckje,x.gl_kc as gl_kc,x.gl_pjjj as gl_pjjj,x.gl_kczje as gl_kczje,x.gl_chkrq as gl_chkrq,"
        "x.a_name as a_name,x.gl_checker as gl_checker,x.gl_note as gl_note from qmv_goodslist x,qmv_goods y,"
        "qmv_goodsclass z where y.g_sn=x.g_sn and z.gc_sn=y.gc_sn and lower(x.gl_flag)='qc'");
    // The ledger view drops zero opening rows through its "<>0" test; here they stay unless the
    // caller asks otherwise.
    if (hideZero)
        q.sql += QStringLiteral(" and x.gl_sl<>0");
    addSearch(q, kLedgerKey, cleanSearchKey(filter.key), filter.exact);
    addCategory(q, QStringLiteral("y.gc_sn"), filter.category);
    addWarehouseScope(q, s_, QStringLiteral("x"), filter.warehouse);
    q.sql += QStringLiteral(" order by x.g_sn,x.gl_kdrq,x.id");
    return q;
}

bool QmvDetail::documentPrint(const QString& number, ReportDocument& out) const
{
    // Lower-case numbers match too: "xs0001" gives "XS".
    const QString prefix = number.left(2).toUpper();
    const bool cost = s_.settings.canSeeCbj;
    auto byRight = [cost](const char* with, const char* without) { return QString::fromUtf8(cost ? with : without); };
    struct Entry {
        const char* prefix;
        QString file; // empty: the one the settings chose
        const char* header;
        const char* lines;
    };
    // Built on each call, not static, because byRight depends on the cost price right of the
    // current session. Without that right a BS number gets bsby2.fr3 in place of bsby.fr3. BS and
    // BY share templates but differ in header and line kinds, while ST has its own templates and
    // uses the SC kinds.
    const std::vector<Entry> table = {
        { "XS", {}, "spxs", "XS" },
        { "XT", {}, "xsth", "XT" },
        { "XH", QStringLiteral("xshh.fr3"), "xshh", "XH" },
        { "CJ", {}, "cgjh", "CJ" },
        { "CT", byRight("cgth.fr3", "cgth2.fr3"), "cgth", "CT" },
        { "DB", {}, "kcdb", "DB" },
        { "BS", byRight("bsby.fr3", "bsby2.fr3"), "spbs", "BS" },
        { "BY", byRight("bsby.fr3", "bsby2.fr3"), "spby", "BY" },
        { "CF", byRight("cfd.fr3", "cfd2.fr3"), "spcf", "CF" },
        { "KB", byRight("kbd.fr3", "kbd2.fr3"), "spkb", "KB" },
        { "PD", QStringLiteral("kcpdd.fr3"), "kcpd", "PD" },
        { "JH", QStringLiteral("khjh.fr3"), "khjh", "khjh" },
        { "HH", QStringLiteral("khjh.fr3"), "khjh", "khjh" },
        { "SC", byRight("scrkd.fr3", "scrkd2.fr3"), "SC", "SC" },
        { "ST", byRight("sctkd.fr3", "sctkd2.fr3"), "SC", "SC" },
        { "LY", byRight("bmlyd.fr3", "bmlyd2.fr3"), "LY", "LY" },
        { "LT", byRight("bmthd.fr3", "bmthd2.fr3"), "LY", "LY" },
        { "LF", byRight("bmbfd.fr3", "bmbfd2.fr3"), "LY", "LY" },
    };
    for (const Entry& e : table)
        if (prefix == QString::fromUtf8(e.prefix)) {
            out = { number, QString::fromUtf8(e.header), QString::fromUtf8(e.lines), e.file };
            return true;
        }
    // `out` is left as it was, so callers must look at the result before using it.
    return false;
}

qint64 QmvDetail::approvedHeaderOfRow(const QString& number, qint64 rowId) const
{
    const PostingKind* k = postingKindOfNumber(number);
    // Stops before the query is put together, since the table and status column named in it come
    // from the posting kind.
    if (!k || !k->unapprovable() || rowId <= 0)
        return 0;
    // The row must carry both the id and the document number, so an id belonging to another
    // document doesn't count. Names are inserted into the text, whereas number, row id and number
    // again are bound in the order of the three placeholders.
    const Rows head = s_.db().rows(
        QStringLiteral("select id from %1 where gl_djh=? and %2=1 and exists (select 1 from qmv_goodslist where "
                       "id=? and gl_djh=?) order by id limit 1")
            .arg(k->unapprove.header, k->unapprove.status),
        { number, rowId, number });
    // No header with status 1, or a ledger row that is gone, both end as 0.
    return head.empty() ? 0 : head.integer(0, QStringLiteral("id"));
}

} // namespace kav
