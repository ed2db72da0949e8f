/*
 * Loads, checks, saves and deletes the additional units and barcodes of a goods item. The context
 * given at construction decides between the scratch tables and the tables of saved goods, and
 * between editing a row and inserting one. An edit needs load before saveValue: load keeps the row
 * as read in shown_, and the save goes on only while the database still agrees with it. Writes run
 * in a transaction that is left uncommitted when refused, and a changed unit of saved goods
 * updates the goods' second unit in the same transaction. reread_ is set when the row was gone at
 * load or a save was stopped by another PC's change.
 */
#include "masterdata/goods/goods_extra_rows.h"

#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "masterdata/goods/dictionary.h"

namespace kav {

namespace {

const QString kBarcodeUsed = QStringLiteral("您添加的商品条码已经存在，不能重复添加！");

// Is the barcode on any goods row, extra barcode or unit of a saved goods
// item (leaving out one row of `ownTable`)?
bool barcodeInCatalogue(Db& db, const QString& b, const QString& ownTable, qint64 ownId)
{
    // One select per table, joined by union, with the parameters pushed in the order of the
    // placeholders. Leaving out row 7 of qmv_goodsdw gives b, b, 7, b.
    QStringList parts;
    Params params;
    for (const char* t : { "qmv_goods", "qmv_goodsdw", "qmv_goodstm" }) {
        QString part = QStringLiteral("select g_sptm from %1 where g_sptm=?").arg(QString::fromUtf8(t));
        params.push_back(b);
        // Only the table the row lives in gets the exception, since the same id in another table
        // is a different row. An id of 0, used for a new row, leaves out nothing.
        if (ownTable == QString::fromUtf8(t) && ownId > 0) {
            part += QStringLiteral(" and id<>?");
            params.push_back(ownId);
        }
        parts << part;
    }
    // The answer is taken from the text found, so a match on an empty barcode would read as no
    // match; callers pass a non-empty one.
    return !db.value(parts.join(QStringLiteral(" union ")), params).isEmpty();
}

// Deletes one unit or barcode row after the question; the goods' second
// unit follows a change of its own units.
bool deleteExtraRow(Session& session, Prompt& prompt, const ExtraRowContext& ctx, const QString& table, qint64 id,
    const QString& question, bool units)
{
    if (!prompt.ask(question))
        return false;
    Db& db = session.db();
    // Opened after the question is answered, so no transaction waits on the operator. No columns
    // are handed over for comparison: the delete depends on the row still being there, not on its
    // values.
    Transaction tx(db);
    // Another PC may have deleted the row while the question was open.
    if (!rowStillShown(db, ShownRow { table, QStringLiteral("id"), id, {}, {} }, &prompt))
        return false;
    db.exec(QStringLiteral("delete from %1 where id=?").arg(table), { id });
    // Scratch units belong to no saved goods, so there is no second unit to update. For saved
    // goods it runs before the commit, so the delete and the update take effect together.
    if (units && !ctx.scratch())
        setSpFzdw(session, ctx.goodsCode);
    tx.commit();
    return true;
}

// Inside a save's transaction: an edit writes `written` over the row as the
// dialog read it, going on only while `checked` and the goods it belongs to
// are as read; a new row of a saved goods item needs the goods still there.
// False, told, when another PC's change stops the save.
bool writeOverRead(Db& db, Prompt& prompt, const ExtraRowContext& ctx, const ShownRow& shown,
    const ColumnValues& checked, const ColumnValues& written)
{
    if (ctx.editing()) {
        // g_sn is passed along so that the row must still belong to the goods it was read for,
        // besides the checked columns.
        if (!mayWrite(db, shown, checked, &prompt, { QStringLiteral("g_sn") }))
            return false;
        updateChanged(db, shown, written);
        return true;
    }
    // True for a new row means only that the caller may insert; nothing has been written yet.
    // Scratch rows pass without a query because their goods are not saved.
    if (ctx.scratch() || !db.value(QStringLiteral("select id from qmv_goods where g_sn=?"), { ctx.goodsCode }).isEmpty())
        return true;
    prompt.info(kRowGone);
    return false;
}

// What load keeps of a unit for the later comparison: the goods code and the eleven columns the
// dialog edits. The three cost columns are left out because they are written from the purchase
// price without being compared.
const QStringList kUnitColumns { QStringLiteral("g_sn"), QStringLiteral("dw_name"), QStringLiteral("g_sptm"),
    QStringLiteral("g_zhxs"), QStringLiteral("g_jj"), QStringLiteral("g_sj"), QStringLiteral("g_sj1"),
    QStringLiteral("g_sj2"), QStringLiteral("g_sj3"), QStringLiteral("g_sj4"), QStringLiteral("g_sj5"),
    QStringLiteral("g_lsj") };

} // namespace

// The modes without a 2 are checked against the scratch rows in saveValue, those with a 2 against
// the saved goods. The match is exact, and an unknown text gives no mode.
std::optional<ExtraRowMode> extraRowModeOf(const QString& openMode)
{
    if (openMode == QLatin1String("spxxgl_add"))
        return ExtraRowMode::Add;
    if (openMode == QLatin1String("spxxgl_modi"))
        return ExtraRowMode::Modi;
    if (openMode == QLatin1String("spxxgl_add2"))
        return ExtraRowMode::Add2;
    if (openMode == QLatin1String("spxxgl_modi2"))
        return ExtraRowMode::Modi2;
    return std::nullopt;
}

// ---------------------------------------------------------------- units

SpxxglDw::SpxxglDw(Session& session, Prompt& prompt, ExtraRowContext context)
    : session_(session)
    , prompt_(prompt)
    , ctx_(std::move(context))
{ }

QString SpxxglDw::table() const
{
    return ctx_.scratch() ? QStringLiteral("qmv_goodsdwtmp") : QStringLiteral("qmv_goodsdw");
}

bool SpxxglDw::refuse(const char* text)
{
    prompt_.info(QString::fromUtf8(text));
    return false;
}

// A new row gets the default values. For an edit, a row that is gone also gives defaults, and
// reread_ tells the two cases apart.
UnitValues SpxxglDw::load()
{
    UnitValues v;
    reread_ = false;
    if (!ctx_.editing())
        return v;
    const Rows r = session_.db().rows(QStringLiteral("select * from %1 where id=?").arg(table()), { ctx_.rowId });
    // Replaced before the empty check, so a vanished row does not leave an earlier reading in
    // shown_.
    shown_ = shownOf(r, 0, table(), kUnitColumns);
    if (r.empty()) {
        reread_ = true;
        return v;
    }
    v.unit = r.text(0, QStringLiteral("dw_name"));
    v.factor = r.number(0, QStringLiteral("g_zhxs"));
    v.barcode = r.text(0, QStringLiteral("g_sptm"));
    v.prices.jj = r.number(0, QStringLiteral("g_jj"));
    v.prices.sj = r.number(0, QStringLiteral("g_sj"));
    for (int i = 0; i < 5; ++i)
        v.prices.levels[size_t(i)] = r.number(0, QStringLiteral("g_sj%1").arg(i + 1));
    v.prices.lsj = r.number(0, QStringLiteral("g_lsj"));
    return v;
}

// Multiplies each price of the main unit by the factor: 12 pieces to a box at 2.5 each propose 30
// for the box. Nothing is rounded here; saveValue does that.
UnitPrices SpxxglDw::proposePrices(double factor, const UnitPrices& g)
{
    UnitPrices p;
    p.jj = factor * g.jj;
    p.sj = factor * g.sj;
    for (size_t i = 0; i < 5; ++i)
        p.levels[i] = factor * g.levels[i];
    p.lsj = factor * g.lsj;
    return p;
}

// Refusals by the checks leave reread_ alone, since the operator only has to correct the input. A
// stop inside the transaction sets it, because the reading itself is out of date.
bool SpxxglDw::saveValue(const UnitValues& v)
{
    const QString u = v.unit.trimmed();
    const QString b = v.barcode.trimmed();
    if (u.isEmpty() || u == Dictionary::info(Dictionary::Kind::Unit).extraItem)
        return refuse("商品单位必须填写！");
    if (v.factor <= 0)
        return refuse("转换系数必须大于0！");
    Db& db = session_.db();
    const QString op = session_.login.a_name;
    switch (ctx_.mode) {
    case ExtraRowMode::Add:
        if (u == ctx_.baseUnit.trimmed())
            return refuse("辅助单位不能与主单位重复！");
        // Units may go without a barcode, so an empty one is not looked up. Both lookups here are
        // limited to the operator's own scratch rows: two operators adding goods at once may each
        // use the same unit name.
        if (!b.isEmpty()
            && !db.value(QStringLiteral("select g_sptm from qmv_goodsdwtmp where g_sptm=? and a_name=?"), { b, op })
                    .isEmpty())
            return refuse("您添加的商品条码已经存在，不能重复添加！");
        if (!db.value(QStringLiteral("select dw_name from qmv_goodsdwtmp where dw_name=? and a_name=?"), { u, op })
                 .isEmpty())
            return refuse("您添加的单位已经存在，不能重复添加！");
        break;
    case ExtraRowMode::Modi:
        // The barcode against the operator's own scratch rows, the unit name
        // against every operator's.
        if (!b.isEmpty()
            && !db.value(QStringLiteral("select g_sptm from qmv_goodsdwtmp where g_sptm=? and a_name=? and id<>?"),
                      { b, op, ctx_.rowId })
                    .isEmpty())
            return refuse("您添加的商品条码已经存在，不能重复添加！");
        if (!db.value(QStringLiteral("select dw_name from qmv_goodsdwtmp where dw_name=? and id<>?"), { u, ctx_.rowId })
                 .isEmpty())
            return refuse("您添加的单位已经存在，不能重复添加！");
        break;
    case ExtraRowMode::Add2:
    case ExtraRowMode::Modi2: {
        // 0 for a new row, so the lookups below leave out nothing; an edit leaves out its own row,
        // which would otherwise count as a duplicate of itself.
        const qint64 own = ctx_.mode == ExtraRowMode::Modi2 ? ctx_.rowId : 0;
        if (!b.isEmpty()
            && (b == ctx_.mainBarcode.trimmed() || barcodeInCatalogue(db, b, QStringLiteral("qmv_goodsdw"), own)))
            return refuse("您添加的商品条码已经存在，不能重复添加！");
        // The unit name has to be unique within this goods item only, its main unit included,
        // while the barcode is compared with the whole catalogue.
        if (u == ctx_.baseUnit.trimmed()
            || !db.value(QStringLiteral("select dw_name from qmv_goodsdw where dw_name=? and g_sn=? and id<>?"),
                      { u, ctx_.goodsCode, own })
                    .isEmpty())
            return refuse("您添加的单位已经存在，不能重复添加！");
        break;
    }
    }

    const int money = session_.settings.amountDecimals;
    auto price = [money](double x) { return roundTo(x, money); };
    const double jj = price(v.prices.jj);
    // The order must match the column list below, as the two are paired by position. With two
    // money decimals 3.14159 is stored as 3.14, while the factor keeps four decimals. The purchase
    // price stands three more times at the end, for g_scjj, g_cbj and g_pjjj.
    Params values { u, b, roundTo(v.factor, 4), jj, price(v.prices.sj), price(v.prices.levels[0]),
        price(v.prices.levels[1]), price(v.prices.levels[2]), price(v.prices.levels[3]), price(v.prices.levels[4]),
        price(v.prices.lsj), jj, jj, jj };
    // The first eleven names, up to g_lsj, are the ones compared with the reading; the save below
    // cuts the list at that count. A column added or moved here must respect that border, the
    // values above and the placeholders of both inserts.
    const QString cols
        = QStringLiteral("dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj");
    ColumnValues changes;
    const QStringList names = cols.split(QLatin1Char(','));
    for (int i = 0; i < names.size(); ++i)
        changes.push_back({ names.at(i), values.at(size_t(i)) });
    Transaction tx(db);
    // The cost columns follow the purchase price, not the reading.
    if (!writeOverRead(db, prompt_, ctx_, shown_, ColumnValues(changes.begin(), changes.begin() + 11), changes)) {
        reread_ = true;
        return false;
    }
    // An edit is written; a new row goes to the scratch rows or the goods.
    if (!ctx_.editing() && ctx_.scratch()) {
        // The operator's name becomes the fifteenth value, after the fourteen columns. The goods
        // code is the fixed '-1', as the goods have none saved yet.
        values.push_back(op);
        db.exec(
            QStringLiteral("insert into qmv_goodsdwtmp (%1,a_name,g_sn) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'-1')")
                .arg(cols),
            values);
    } else if (!ctx_.editing()) {
        values.push_back(ctx_.goodsCode);
        db.exec(QStringLiteral("insert into qmv_goodsdw (%1,g_sn) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(cols),
            values);
    }
    // Runs for edits and inserts alike, after the row is written and before the commit, so the
    // second unit is worked out from the new state.
    if (!ctx_.scratch())
        setSpFzdw(session_, ctx_.goodsCode);
    tx.commit();
    return true;
}

bool SpxxglDw::remove(qint64 id)
{
    return deleteExtraRow(session_, prompt_, ctx_, table(), id, QStringLiteral("您确定要删除该辅助单位吗！"), true);
}

// ---------------------------------------------------------------- barcodes

SpxxglTm::SpxxglTm(Session& session, Prompt& prompt, ExtraRowContext context)
    : session_(session)
    , prompt_(prompt)
    , ctx_(std::move(context))
{ }

QString SpxxglTm::table() const
{
    return ctx_.scratch() ? QStringLiteral("qmv_goodstmp") : QStringLiteral("qmv_goodstm");
}

SpxxglTm::Values SpxxglTm::load()
{
    Values v;
    // Cleared at each load, so the flag speaks of the latest reading.
    reread_ = false;
    if (!ctx_.editing())
        return v;
    const Rows r = session_.db().rows(
        QStringLiteral("select id,g_sn,g_sptm,g_tmbz from %1 where id=?").arg(table()), { ctx_.rowId });
    shown_ = shownOf(r, 0, table(), { QStringLiteral("g_sn"), QStringLiteral("g_sptm"), QStringLiteral("g_tmbz") });
    if (!r.empty()) {
        v.barcode = r.text(0, QStringLiteral("g_sptm"));
        v.note = r.text(0, QStringLiteral("g_tmbz"));
    } else {
        reread_ = true;
    }
    return v;
}

bool SpxxglTm::saveValue(const Values& v)
{
    const QString b = v.barcode.trimmed();
    const QString note = v.note.trimmed();
    if (b.isEmpty()) {
        prompt_.info(QStringLiteral("商品条码不能为空！"));
        return false;
    }
    Db& db = session_.db();
    // 0 for a new barcode leaves out no row; an edit leaves out its own, so saving with only the
    // note changed is not taken for a duplicate.
    const qint64 own = ctx_.editing() ? ctx_.rowId : 0;
    bool used;
    if (ctx_.scratch())
        // Scratch barcodes of every operator: two goods being added at the
        // same time must not end up with one barcode.
        used = !db.value(QStringLiteral("select g_sptm from qmv_goodstmp where g_sptm=? and id<>?"), { b, own })
                    .isEmpty();
    else
        used = b == ctx_.mainBarcode.trimmed() || barcodeInCatalogue(db, b, QStringLiteral("qmv_goodstm"), own);
    if (used) {
        prompt_.info(kBarcodeUsed);
        return false;
    }
    const ColumnValues changes { { QStringLiteral("g_sptm"), b }, { QStringLiteral("g_tmbz"), note } };
    Transaction tx(db);
    // The same list is checked and written, as load has read both columns, unlike the units with
    // their cost columns.
    if (!writeOverRead(db, prompt_, ctx_, shown_, changes, changes)) {
        reread_ = true;
        return false;
    }
    // An edit is written; a new barcode goes to the scratch rows or the goods.
    if (!ctx_.editing() && ctx_.scratch())
        db.exec(QStringLiteral("insert into qmv_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,?,?)"),
            { b, note, session_.login.a_name });
    else if (!ctx_.editing())
        db.exec(
            QStringLiteral("insert into qmv_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,?)"), { ctx_.goodsCode, b, note });
    tx.commit();
    return true;
}

bool SpxxglTm::remove(qint64 id)
{
    // The last argument is false because a barcode has no bearing on the goods' second unit.
    return deleteExtraRow(session_, prompt_, ctx_, table(), id, QStringLiteral("您确定要删除该条码吗！"), false);
}

} // namespace kav
