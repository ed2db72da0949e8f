#include "masterdata/kits/bom_editor.h"

#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "masterdata/imports/import_common.h"
#include "masterdata/kits/bom_list.h"

namespace kav {

BomEditor::BomEditor(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

SqlQuery BomEditor::productCandidates()
{
    return { QStringLiteral("select id,g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_bz,g_tssp from qmv_goods "
                            "where g_tssp=0 and g_sn<>'00000000' and g_jy=0 order by g_sn"),
        {} };
}

Rows BomEditor::productRow(const QString& code)
{
    return session_.db().rows(QStringLiteral("select * from qmv_goods where g_sn=? order by id limit 1"), { code });
}

ShownRow BomEditor::goodsRow(const QString& code) const
{
    return BomList::productRow(session_, code);
}

bool BomEditor::chooseProduct(const QString& code)
{
    return chooseProduct(goodsRow(code));
}

bool BomEditor::chooseProduct(const ShownRow& goods)
{
    Db& db = session_.db();
    Transaction tx(db);
    // The goods row the picker showed: deleted on another PC meanwhile (or
    // deleted and made anew under its code), it is told and nothing marked.
    const ShownRow now = readShown(db, goods.table, goods.key, goods.cols, goods.keyCol);
    if (now.isNull() || now.value(QStringLiteral("g_sn")) != goods.value(QStringLiteral("g_sn"))) {
        prompt_.info(kRowGone);
        return false;
    }
    db.exec(QStringLiteral("update qmv_goods set g_tssp=1 where id=?"), { goods.key });
    productShown_ = readShown(db, goods.table, goods.key, BomList::kProductColumns, goods.keyCol);
    tx.commit();
    product_ = goods.value(QStringLiteral("g_sn"));
    return true;
}

void BomEditor::setProduct(const QString& code)
{
    product_ = code;
    productShown_ = goodsRow(code);
}

bool BomEditor::componentFits(Session& session, const ShownRow& product, const ShownRow& goods, Prompt& prompt)
{
    if (!BomList::productStillShown(session, product, &prompt))
        return false;
    Db& db = session.db();
    const QString component = goods.value(QStringLiteral("g_sn"));
    const ShownRow now = readShown(db, goods.table, goods.key, { QStringLiteral("g_sn") }, goods.keyCol);
    if (now.isNull() || now.value(QStringLiteral("g_sn")) != component) {
        prompt.info(kRowGone);
        return false;
    }
    // The candidate list leaves out the product's components: one there now
    // was added on another PC meanwhile, and a second row would count it twice.
    if (!db.value(QStringLiteral("select id from qmv_plxx where g_sn=? and pl_gsn=? limit 1"),
               { product.value(QStringLiteral("g_sn")), component })
             .isEmpty()) {
        prompt.info(bom_texts::componentTaken);
        return false;
    }
    return true;
}

bool BomEditor::checkProduct()
{
    if (!product_.isEmpty())
        return true;
    prompt_.info(QStringLiteral("请先选择产品信息，然后选择配料！"));
    return false;
}

SqlQuery BomEditor::candidates() const
{
    // A component row without a component code is left out of the
    // comparison: "not in" over a null would match nothing and empty the
    // whole candidate list.
    return { QStringLiteral("select * from qmv_goods where g_sn<>'00000000' and g_jy=0 and g_sn not in "
                            "(select pl_gsn from qmv_plxx where g_sn=? and pl_gsn is not null) order by g_sn"),
        { product_ } };
}

SqlQuery BomEditor::components() const
{
    return { QStringLiteral(
                 "select a.*,b.g_name,b.dw_name,c.ck_name,b.gg_name,b.color_name from qmv_plxx a,qmv_goods b,"
                 "qmv_ckxx c where b.g_sn<>'00000000' and b.g_jy=0 and a.pl_gsn=b.g_sn and a.ck_sn=c.ck_sn "
                 "and a.g_sn=? order by a.id"),
        { product_.trimmed() } };
}

bool BomEditor::addAtOnce(const QString& goods)
{
    return addAtOnce(goods.isEmpty() ? ShownRow {} : goodsRow(goods));
}

bool BomEditor::addAtOnce(const ShownRow& goods)
{
    if (!checkProduct() || goods.table.isEmpty())
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    if (!componentFits(session_, productShown_, goods, prompt_))
        return false;
    const QString warehouse = db.value(QStringLiteral("select id from qmv_ckxx where ck_sn='100002'")).isEmpty()
        ? QStringLiteral("100001")
        : QStringLiteral("100002");
    db.exec(QStringLiteral("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,pl_note,ck_sn,pl_flag) values (?,?,1,'',?,'1')"),
        { product_, goods.value(QStringLiteral("g_sn")), warehouse });
    tx.commit();
    return true;
}

bool BomEditor::deleteComponent(qint64 id)
{
    return BomList(session_, prompt_).deleteComponent(id);
}

bool BomEditor::deleteComponent(const ShownRow& component)
{
    return BomList(session_, prompt_).deleteComponent(component);
}

BomQuantity::BomQuantity(
    Session& session, Prompt& prompt, Mode mode, QString goods, qint64 componentId, QString product)
    : session_(session)
    , prompt_(prompt)
    , mode_(mode)
    , goods_(std::move(goods))
    , componentId_(componentId)
    , product_(std::move(product))
{
    if (mode_ == Mode::Add) {
        productShown_ = BomList::productRow(session_, product_);
        goodsShown_ = BomList::productRow(session_, goods_);
    } else {
        component_ = BomList::componentRow(session_, componentId_);
    }
}

QString BomQuantity::caption() const
{
    return mode_ == Mode::Add ? QStringLiteral("添加配料") : QStringLiteral("修改配料");
}

Rows BomQuantity::goodsRow()
{
    return session_.db().rows(QStringLiteral("select * from qmv_goods where g_sn=? order by id limit 1"), { goods_ });
}

ComboList BomQuantity::warehouses()
{
    return operatorWarehouses(session_);
}

BomQuantity::Values BomQuantity::initial()
{
    Values v;
    Db& db = session_.db();
    if (mode_ == Mode::Add) {
        // The warehouse named like warehouse 100001, else the first offered.
        const ComboList list = warehouses();
        const QString name = db.value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn='100001'"));
        for (const ComboItem& item : list)
            if (item.text == name) {
                v.warehouse = item.code;
                break;
            }
        if (v.warehouse.isEmpty() && !list.empty())
            v.warehouse = list.front().code;
        v.qty = 1;
        return v;
    }
    // The row as the dialog read it when it opened, which a confirm is
    // written against.
    if (!component_.isNull()) {
        v.warehouse = component_.value(QStringLiteral("ck_sn"));
        v.qty = component_.value(QStringLiteral("pl_sl")).toDouble();
        v.note = component_.value(QStringLiteral("pl_note"));
    }
    return v;
}

bool BomQuantity::confirm(const Values& v)
{
    // A component another PC deleted before the dialog read it shows nothing
    // of the row: the operator is told it is gone, not that the quantity it
    // could not show must be above 0.
    stale_ = mode_ != Mode::Add && component_.isNull();
    if (stale_) {
        prompt_.info(kRowGone);
        return false;
    }
    const double qty = roundTo(v.qty, session_.settings.qtyDecimals);
    if (qty <= 0) {
        prompt_.info(QStringLiteral("配料数量必须大于0，重新输入！"));
        return false;
    }
    const QString note = toSafeText(v.note.trimmed());
    Db& db = session_.db();
    auto warehouseName = [&db](const QString& code) {
        return db.value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn=?"), { code });
    };
    Transaction tx(db);
    // What the dialog showed, as it showed it: a product deleted, a component
    // added or a row changed or deleted on another PC meanwhile is told and
    // nothing written.
    stale_ = mode_ == Mode::Add ? !BomEditor::componentFits(session_, productShown_, goodsShown_, prompt_)
                                : !rowStillShown(db, component_, &prompt_);
    if (stale_)
        return false;
    switch (mode_) {
    case Mode::Add:
        db.exec(QStringLiteral("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,pl_note,ck_sn,pl_flag) values (?,?,?,?,?,'1')"),
            { product_, goods_, qty, note, v.warehouse });
        break;
    case Mode::List: {
        // A change made from the list window is logged with the old values.
        const Rows old = db.rows(QStringLiteral("select a.pl_gsn,a.pl_sl,a.ck_sn,b.g_name from qmv_plxx a left join "
                                                "qmv_goods b on a.pl_gsn=b.g_sn where a.id=?"),
            { componentId_ });
        if (!old.empty())
            saveLog(session_,
                QStringLiteral("配料编号：") + old.text(0, QStringLiteral("pl_gsn")) + QStringLiteral("，配料名称：")
                    + old.text(0, QStringLiteral("g_name")) + QStringLiteral("，原数量：")
                    + old.text(0, QStringLiteral("pl_sl")) + QStringLiteral("，原仓库：")
                    + warehouseName(old.text(0, QStringLiteral("ck_sn"))) + QStringLiteral("，调整为新数量：")
                    + numberText(qty) + QStringLiteral("，新仓库：") + warehouseName(v.warehouse));
        [[fallthrough]];
    }
    case Mode::Modify:
        updateChanged(db, component_,
            { { QStringLiteral("pl_sl"), qty }, { QStringLiteral("pl_note"), note },
                { QStringLiteral("ck_sn"), v.warehouse } });
        break;
    }
    tx.commit();
    return true;
}

} // namespace kav
