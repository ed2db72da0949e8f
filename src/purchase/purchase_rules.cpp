/*
 * Supplies the rules and SQL that supplier documents of the purchase module have in common.
 * baseKind fills a DocKind with column names and hooks, and the hooks lead back to the functions
 * here for prices, barcodes, header checks and pending amounts. Typed and scanned goods both take
 * their price column from priceColumn, so they follow the same setting. Nothing is kept between
 * calls: table and column names go into the SQL text, while values are bound as parameters.
 */
#include "purchase/purchase_rules.h"

#include "core/db/db.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"

namespace kav::purchase {

namespace {

// The name returned is put into queries on both qmv_goods and qmv_goodsdw, so a column added here
// must exist in both.
QString priceColumn(const Session& s)
{
    switch (s.settings.cs_cgdj()) {
    case 1:
        return QStringLiteral("g_scjj");
    case 2:
        return QStringLiteral("g_jj");
    default:
        return QStringLiteral("g_pjjj");
    }
}

} // namespace

double proposedPrice(Session& s, const QString& goods, const QString& unit)
{
    const QString col = priceColumn(s);
    Db& db = s.db();
    const QString base = db.value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { goods });
    // Only a unit other than the base one is looked up among the unit rows. Without a row there,
    // the goods' own price is returned as it stands, with no factor applied.
    if (!unit.isEmpty() && unit != base) {
        const Rows r = db.rows(
            QStringLiteral("select %1 from qmv_goodsdw where g_sn=? and dw_name=?").arg(col), { goods, unit });
        if (!r.empty())
            return r.number(0, col);
    }
    return db.value(QStringLiteral("select %1 from qmv_goods where g_sn=?").arg(col), { goods }).toDouble();
}

std::optional<BarcodeHit> barcodeLookup(Session& s, const DocContext&, const QString& code)
{
    Db& db = s.db();
    // A barcode shared by several goods is settled differently by the two queries: with units on,
    // the goods code that sorts first wins, otherwise the goods row with the lowest id.
    const bool units = s.settings.cs_fzdw();
    // With auxiliary units the goods rows and the units' and extra barcodes
    // are one list of codes, the first code taken.
    const QString goods = units
        ? db.value(QStringLiteral("select g_sn from qmv_goods where g_sptm=? union select g_sn from qmv_goodsdw "
                                  "where g_sptm=? union select g_sn from qmv_goodstm where g_sptm=? order by 1 limit 1"),
              { code, code, code })
        : db.value(QStringLiteral("select g_sn from qmv_goods where g_sptm=? order by id limit 1"), { code });
    if (goods.isEmpty())
        return std::nullopt;
    const QString col = priceColumn(s);
    const Rows g = db.rows(QStringLiteral("select dw_name,%1 from qmv_goods where g_sn=?").arg(col), { goods });
    if (g.empty())
        return std::nullopt;
    BarcodeHit hit;
    hit.goods = goods;
    hit.unit = g.text(0, "dw_name");
    hit.price = g.number(0, col);
    // A matching unit row replaces unit, factor and price together, so that the price belongs to
    // the unit returned. A code with no unit row for these goods keeps the base unit and price set
    // above, and the factor a new BarcodeHit starts with.
    if (units) {
        const Rows u = db.rows(
            QStringLiteral("select dw_name,g_zhxs,%1 from qmv_goodsdw where g_sn=? and g_sptm=? order by id limit 1")
                .arg(col),
            { goods, code });
        if (!u.empty()) {
            hit.unit = u.text(0, "dw_name");
            hit.factor = u.number(0, "g_zhxs");
            hit.price = u.number(0, col);
        }
    }
    return hit;
}

// Returns the first message that applies, or an empty string when the header passes. A supplier
// name of blanks only counts as missing.
QString headerCheck(Session&, const DocHeaderInput& in)
{
    if (in.partyName.trimmed().isEmpty())
        return QStringLiteral("请选择供货商！");
    if (in.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (in.warehouse.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

double payable(Session& session, const QString& lineTable, const QString& djh)
{
    double p = session.db()
                   .value(QStringLiteral("select sum(jh_zje) from %1 where gl_djh=? and g_sn<>?").arg(lineTable),
                       { djh, kYhspSn })
                   .toDouble();
    // The sum is rounded, not each line: 10.004 and 5.003 make 15.007, which becomes 15.01 at two
    // decimals.
    if (session.settings.cs_zjews())
        p = roundTo(p, session.settings.totalDecimals());
    return p;
}

// Lines of 100 and 50 with a pseudo goods line of -10 give p = 150 for j_yfje and a = 140 for
// j_sfje.
void pendingTotals(Session& s, const QString& headerTable, const QString& lineTable, const QString& djh)
{
    Db& db = s.db();
    double p = db.value(QStringLiteral("select sum(jh_zje) from %1 where gl_djh=? and g_sn<>?").arg(lineTable),
                     { djh, kYhspSn })
                   .toDouble();
    double a = db.value(QStringLiteral("select sum(jh_zje) from %1 where gl_djh=?").arg(lineTable), { djh }).toDouble();
    if (s.settings.cs_zjews()) {
        p = roundTo(p, s.settings.totalDecimals());
        a = roundTo(a, s.settings.totalDecimals());
    }
    // The read and both updates ask for j_status=0, so a document in any other status keeps its
    // stored amounts.
    const QString jsfs
        = db.value(QStringLiteral("select j_jsfs from %1 where gl_djh=? and j_status=0").arg(headerTable), { djh });
    if (jsfs == QLatin1String("1") && s.settings.flag(QStringLiteral("cs_cgje")))
        db.exec(QStringLiteral("update %1 set j_yfje=? where gl_djh=? and j_status=0").arg(headerTable), { p, djh });
    else
        db.exec(QStringLiteral("update %1 set j_yfje=?,j_sfje=? where gl_djh=? and j_status=0").arg(headerTable),
            { p, a, djh });
}

DocKind baseKind(const QString& code, const QString& headerTable, const QString& lineTable)
{
    DocKind k;
    k.code = code;
    k.context = QStringLiteral("cgjh");
    k.headerTable = headerTable;
    k.lineTable = lineTable;
    k.dateCol = QStringLiteral("j_jhrq");
    k.statusCol = QStringLiteral("j_status");
    k.checkerCol = QStringLiteral("j_checker");
    k.chkDateCol = QStringLiteral("j_chkrq");
    k.noteCol = QStringLiteral("j_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line = { QStringLiteral("jh_dj"), QStringLiteral("jh_taxdj"), QStringLiteral("jh_tax"), QStringLiteral("jh_dzl"),
        QStringLiteral("jh_sl"), QStringLiteral("jh_zsl"), QStringLiteral("jh_je"), QStringLiteral("jh_taxje"),
        QStringLiteral("jh_zje"), QStringLiteral("jh_bz"), QStringLiteral("jh_rksl") };
    k.party = PartyKind::Supplier;
    k.rightModule = QStringLiteral("cggl");
    k.save.headerCheck = headerCheck;
    // Both branches need place.fresh, so editing an existing line leaves these columns alone. They
    // exclude each other by place.staging, because a staged row keeps its remark in ts_note and a
    // document line in jh_bz.
    k.lines.ownColumns = [](Session&, const LinePlace& place, QList<QPair<QString, QVariant>>& cols) {
        // A scanned line has no remark and no serial numbers at all (NULL),
        // as new lines have no order-completion mark (jh_qxsl) and no barcode
        // remark (g_tmbz).
        if (place.fresh && place.scanned && !place.staging)
            for (const QString& col : { QStringLiteral("jh_bz"), QStringLiteral("g_xlh"), QStringLiteral("g_xlh2") })
                cols.append({ col, QVariant() });
        // A row the picker stages itself has no remark and no serial numbers
        // (NULL), nor has the line it becomes.
        if (place.fresh && place.staging && !place.edited)
            for (const QString& col : { QStringLiteral("ts_note"), QStringLiteral("g_xlh"), QStringLiteral("g_xlh2") })
                cols.append({ col, QVariant() });
    };
    k.lines.price = [](Session& s, const QString&, const QString& goods, const QString& unit) {
        return proposedPrice(s, goods, unit);
    };
    k.lines.barcode = barcodeLookup;
    k.barcodeNotFound = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    // The table names are captured by value because the hook is called after baseKind has
    // returned, when references to its parameters would no longer hold.
    k.save.pendingTotals
        = [headerTable, lineTable](Session& s, const QString& djh) { pendingTotals(s, headerTable, lineTable, djh); };
    return k;
}

} // namespace kav::purchase
