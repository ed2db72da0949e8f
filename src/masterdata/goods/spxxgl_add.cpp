#include "masterdata/goods/spxxgl_add.h"

#include "core/codes.h"
#include "core/lookups.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_photos.h"
#include "masterdata/goods/opening_stock.h"
#include "posting/ledger/stock_checks.h"

#include <QDate>

namespace kav {

SpxxglAdd::SpxxglAdd(Session& session, Prompt& prompt, const QString& context)
    : GoodsEditor(session, prompt)
    , context_(context)
{ }

bool SpxxglAdd::context(std::initializer_list<const char*> names) const
{
    for (const char* n : names)
        if (context_ == QString::fromUtf8(n))
            return true;
    return false;
}

bool SpxxglAdd::openingStockShown() const
{
    return !context({ "cgjh" });
}

void SpxxglAdd::clearScratch()
{
    Db& db = session_.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_goodsdwtmp where a_name=?"), { session_.login.a_name });
    db.exec(QStringLiteral("delete from qmv_goodstmp where a_name=?"), { session_.login.a_name });
    tx.commit();
}

bool SpxxglAdd::activate()
{
    cameraPhoto_ = false;
    Db& db = session_.db();
    if (db.value(QStringLiteral("select id from qmv_goodsclass limit 1")).isEmpty()) {
        prompt_.info(QStringLiteral("请添加商品类别！"));
        return false;
    }
    if (db.value(QStringLiteral("select ck_sn from qmv_ckxx limit 1")).isEmpty()) {
        prompt_.info(QStringLiteral("请添加仓库信息！"));
        return false;
    }
    // Only a dialog that is ready for a new goods item starts its units and
    // barcodes afresh.
    clearScratch();
    return true;
}

ComboList SpxxglAdd::warehouses()
{
    return setVclComList(
        session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
}

QString SpxxglAdd::defaultWarehouseName()
{
    return getDefaultCkName(session_);
}

bool SpxxglAdd::chooseCategory(int key, GoodsFields& f)
{
    selectNode(key); // the node chosen is the one selected
    const auto n = GoodsClassTree(session_, prompt_).node(key);
    if (!n || n->isRoot())
        return false;
    setCategory(n->sn, n->cid, n->name, n->id);
    if (settingOn(session_.settings.text(QStringLiteral("cs_spbh"))))
        f.code = getNewSpSn(session_, QString::number(n->cid));
    applyBarcodeRule(f);
    return true;
}

bool SpxxglAdd::copyFrom(qint64 id, GoodsFields& f)
{
    if (!context({ "spxxgl" }))
        return false;
    const Rows r
        = session_.db().rows(QStringLiteral("select a.*,b.gc_name,b.id as gc_id from qmv_goods a,qmv_goodsclass b "
                                            "where a.gc_sn=b.gc_sn and a.id=?"),
            { id });
    if (r.empty())
        return false;
    GoodsFields source;
    readGoodsRow(r, source);
    // Only these are copied; barcode, level and retail prices, shelf,
    // commission, flags, photo, units and barcodes are not.
    f.code = getNewSpSn(session_, r.text(0, QStringLiteral("gc_cid")));
    f.name = source.name;
    f.modelNo = source.modelNo;
    f.unit = source.unit;
    f.colour = source.colour;
    f.minStock = source.minStock;
    f.jj = source.jj;
    f.sj = source.sj;
    f.maker = source.maker;
    f.note = source.note;
    return true;
}

SpxxglAdd::SaveResult SpxxglAdd::saveValue(GoodsFields& f)
{
    if (!checkFields(f))
        return SaveResult::Refused;
    const QString code = f.code.trimmed();
    const QString barcode = f.barcode.trimmed();
    const QString name = storedName(f.name);
    Db& db = session_.db();

    if (context({ "spxs", "spxssh" })) {
        if (f.openingQty <= 0) {
            if (!session_.settings.cs_kc()) {
                prompt_.info(QStringLiteral("期初库存数量必须大于零！"));
                return SaveResult::Refused;
            }
            if (!prompt_.ask(QStringLiteral("库存为零，销售后将产生负库存，继续销售吗?")))
                return SaveResult::Refused;
        }
        if ((f.jj <= 0 || f.sj <= 0) && !prompt_.ask(QStringLiteral("预设进价、预设售价应该大于零，确认保存吗？")))
            return SaveResult::Refused;
    }
    if (!db.value(QStringLiteral("select g_sn from qmv_goods where g_sn=?"), { code }).isEmpty()) {
        prompt_.info(QStringLiteral("商品编号已经存在，请重新输入！"));
        return SaveResult::Refused;
    }
    // An empty barcode is not looked up: it would find every goods item
    // entered without one and ask about a barcode nobody typed.
    if (!barcode.isEmpty()
        && !db.value(QStringLiteral("select g_sn from qmv_goods where g_sptm=?"), { barcode }).isEmpty()
        && !prompt_.ask(QStringLiteral("商品条码已经存在，确认输入吗？")))
        return SaveResult::Refused;
    if (f.nameCheck && !db.rows(QStringLiteral("select g_name from qmv_goods where g_name=?"), { name }).empty()
        && !prompt_.ask(QStringLiteral("商品名称已经存在，确认输入吗？")))
        return SaveResult::Refused;
    if (f.jj == 0 && f.openingQty > 0
        && !prompt_.ask(QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n"
                                       "点击“是”保存数据，点击“否”修改预设进价。")))
        return SaveResult::FocusPrice;

    if (!mayEditCommission()) {
        f.commissionKind = 0;
        f.commission = 0;
    }
    {
        // One transaction: written step by step, a failure after the insert
        // would leave a goods row without its units, barcodes or opening
        // entry, and a goods item without its stock row in the warehouse.
        Transaction tx(db);
        if (!categoryStillThere())
            return SaveResult::CategoryGone;
        // A code another PC took since the check above is not taken twice.
        if (!db.value(QStringLiteral("select g_sn from qmv_goods where g_sn=?"), { code }).isEmpty()) {
            prompt_.info(QStringLiteral("商品编号已经存在，请重新输入！"));
            return SaveResult::Refused;
        }
        insertGoods(f);
        dropDuplicateScratch(f);
        const QString op = session_.login.a_name;
        if (!db.value(QStringLiteral("select id from qmv_goodsdwtmp where a_name=? limit 1"), { op }).isEmpty()) {
            db.exec(QStringLiteral("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,"
                                   "g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj) select ?,dw_name,g_sptm,g_zhxs,g_jj,g_sj,"
                                   "g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj from qmv_goodsdwtmp "
                                   "where g_sn='-1' and a_name=? order by id"),
                { code, op });
            setSpFzdw(session_, code);
        }
        if (!db.value(QStringLiteral("select id from qmv_goodstmp where a_name=? limit 1"), { op }).isEmpty())
            db.exec(QStringLiteral("insert into qmv_goodstm (g_sn,g_sptm,g_tmbz) select ?,g_sptm,g_tmbz "
                                   "from qmv_goodstmp where g_sn='-1' and a_name=? order by id"),
                { code, op });
        insertOpeningEntry(f);
        tx.commit();
    }
    // The photo follows the committed goods row, so a failed save leaves
    // no photo behind under a code that does not exist.
    // A browsed file first, then a camera photo taken after it (browsing
    // forgets an earlier one): the later photo is the goods' photo.
    GoodsPhotos photos(session_);
    if (!f.photoFile.isEmpty())
        photos.savePic(f.photoFile, code + QStringLiteral(".jpg"));
    if (cameraPhoto_)
        photos.adoptTempPhoto(code);
    cameraPhoto_ = false;
    savedCode_ = code;

    if (context({ "spxxgl" })) {
        resetForNext(f);
        return SaveResult::SavedNext;
    }
    if (context({ "cgjh", "cgjhsh", "spxs", "spxssh" }))
        return SaveResult::SavedClose;
    return SaveResult::SavedKeep;
}

void SpxxglAdd::insertGoods(const GoodsFields& f)
{
    insertNewGoods(session_, f, categorySn(), categoryCid());
}

void insertNewGoods(Session& session, const GoodsFields& f, const QString& categorySn, int categoryCid,
    GoodsTexts texts, const QString& shortCodeOf)
{
    // Prices and the opening quantity are stored as typed (the stored value
    // keeps 8 decimals, as every amount); the minimum stock column holds
    // whole numbers, so it takes the nearest one as the engine would.
    const double jj = f.jj;
    const bool asRead = texts == GoodsTexts::AsRead;
    const QString name = asRead ? f.name : GoodsEditor::storedName(f.name);
    const QString modelNo = asRead ? f.modelNo : GoodsEditor::storedModelNo(f.modelNo);
    const QString maker = asRead ? f.maker : GoodsEditor::storedFreeText(f.maker);
    const QString note = asRead ? f.note : GoodsEditor::storedFreeText(f.note);
    // Unit, colour, shelf and model number are stored as the combo boxes
    // hold them; only the checks look at them trimmed.
    const QString unit = f.unit;
    session.db().exec(
        QStringLiteral(
            "insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,dw_name,dw_name2,g_jj,g_scjj,g_cbj,g_pjjj,g_sj,g_sj1,g_sj2,"
            "g_sj3,g_sj4,g_sj5,g_lsj,g_zdkc,g_kc,g_tjsp,g_cgpl,g_xspl,g_jy,g_tssp,g_tsjf,g_rgf,g_sy,g_sptm,ghs_sn,"
            "gc_cid,gc_sn,gg_name,color_name,g_dzll,g_iszp,g_gdcbj,g_tclb,g_tc,hj_name,g_lx,g_sccs,g_bz) values "
            "(?,?,?,1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,0,0,0,?,?,?,?,?,?,1,?,?,?,?,?,?,?,?)"),
        { f.code.trimmed(), name, getJm((shortCodeOf.isNull() ? f.name : shortCodeOf).trimmed()).left(32), unit, unit,
            jj, jj, jj, jj, f.sj, f.levels[0], f.levels[1], f.levels[2], f.levels[3], f.levels[4], f.lsj,
            qRound(f.minStock), f.openingQty, f.barcode.trimmed(),
            session.db().value(QStringLiteral("select ghs_sn from qmv_ghsxx where ghs_default<>0 order by id limit 1")),
            categoryCid, categorySn, modelNo, f.colour, f.gift ? 1 : 0, f.fixedCost ? 1 : 0, f.commissionKind,
            f.commissionKind == 0 ? 0.0 : f.commission, f.shelf, QStringLiteral("其他"), maker, note });
}

void SpxxglAdd::dropDuplicateScratch(const GoodsFields& f)
{
    Db& db = session_.db();
    const QString op = session_.login.a_name;
    const QString main = f.barcode.trimmed();
    // Extra barcodes, last first: one already used anywhere is not stored.
    const Rows tms = db.rows(
        QStringLiteral("select id,g_sptm from qmv_goodstmp where g_sn='-1' and a_name=? order by id desc"), { op });
    for (int i = 0; i < tms.size(); ++i) {
        const QString b = tms.text(i, QStringLiteral("g_sptm"));
        const bool used = (!main.isEmpty() && b == main)
            || !db.value(QStringLiteral("select id from qmv_goods where g_sptm=? union select id from qmv_goodstm "
                                        "where g_sptm=? union select id from qmv_goodsdwtmp where g_sptm=? "
                                        "union select id from qmv_goodsdw where g_sptm=?"),
                      { b, b, b, b })
                    .isEmpty();
        if (used)
            db.exec(
                QStringLiteral("update qmv_goodstmp set g_sn='' where id=?"), { tms.integer(i, QStringLiteral("id")) });
    }
    // Auxiliary units, last first: a used barcode, or without a barcode the
    // name of the base unit.
    const Rows dws = db.rows(
        QStringLiteral("select id,g_sptm,dw_name from qmv_goodsdwtmp where g_sn='-1' and a_name=? order by id desc"),
        { op });
    for (int i = 0; i < dws.size(); ++i) {
        const QString b = dws.text(i, QStringLiteral("g_sptm"));
        bool drop;
        if (!b.isEmpty())
            drop = (!main.isEmpty() && b == main)
                || !db.value(QStringLiteral("select id from qmv_goods where g_sptm=? union "
                                            "select id from qmv_goodstm where g_sptm=?"),
                          { b, b })
                        .isEmpty();
        else
            drop = dws.text(i, QStringLiteral("dw_name")) == f.unit.trimmed();
        if (drop)
            db.exec(QStringLiteral("update qmv_goodsdwtmp set g_sn='' where id=?"),
                { dws.integer(i, QStringLiteral("id")) });
    }
}

void SpxxglAdd::insertOpeningEntry(const GoodsFields& f)
{
    insertGoodsOpeningEntry(session_, f.code.trimmed(), f.openingWarehouse);
}

void insertGoodsOpeningEntry(Session& session, const QString& code, const QString& warehouse)
{
    checkYhspKc(session);
    const Rows g = session.db().rows(
        QStringLiteral("select g_jj,g_kc from qmv_goods where g_sn=? order by id limit 1"), { code });
    if (g.empty())
        return;
    insertOpeningRow(
        session, code, warehouse, g.number(0, QStringLiteral("g_kc")), g.number(0, QStringLiteral("g_jj")));
    resetKcspFromQc(session, code, warehouse);
}

void SpxxglAdd::resetForNext(GoodsFields& f)
{
    GoodsFields next;
    next.unit = f.unit;
    next.colour = f.colour;
    next.shelf = f.shelf;
    next.maker = f.maker; // not among the fields the next goods starts without
    next.note = f.note;
    next.openingWarehouse = f.openingWarehouse;
    f = next;
    clearScratch();
    // The node still selected in the category panel is chosen again, so its
    // next code is proposed at once: the chosen category, unless another
    // node was clicked since (the root chooses nothing).
    if (selectedKey() >= 0)
        chooseCategory(selectedKey(), f);
    else if (const auto n = GoodsClassTree(session_, prompt_).nodeByCode(categorySn()))
        chooseCategory(n->key, f);
}

} // namespace kav
