#include "masterdata/goods/spxxgl_modi.h"

#include "core/operation_log.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "masterdata/goods/goods_photos.h"

namespace kav {

SpxxglModi::SpxxglModi(Session& session, Prompt& prompt)
    : GoodsEditor(session, prompt)
{ }

bool SpxxglModi::load(qint64 id, GoodsFields& f)
{
    const Rows r = session_.db().rows(QStringLiteral("select a.*,b.gc_name from qmv_goods a left join qmv_goodsclass b "
                                                     "on a.gc_sn=b.gc_sn where a.id=?"),
        { id });
    if (r.empty())
        return false;
    id_ = id;
    readGoodsRow(r, f);
    oldCode_ = f.code;
    codeEditable_ = session_.db()
                        .value(QStringLiteral("select g_sn from qmv_jhsp where g_sn=? union "
                                              "select g_sn from qmv_kcsp where g_sn=?"),
                            { oldCode_, oldCode_ })
                        .isEmpty();
    return true;
}

bool SpxxglModi::saveValue(const GoodsFields& f)
{
    if (!checkFields(f))
        return false;
    Db& db = session_.db();
    // A disabled code field cannot be changed, whatever the form sends.
    const QString code = codeEditable_ ? f.code.trimmed() : oldCode_;
    const QString barcode = f.barcode.trimmed();
    const QString name = storedName(f.name);
    if (!db.value(QStringLiteral("select g_sn from qmv_goods where g_sn=? and id<>?"), { code, id_ }).isEmpty()) {
        prompt_.info(QStringLiteral("商品编号已存在！"));
        return false;
    }
    // As in the add dialog, an empty barcode is not looked up: it would find
    // every other goods item without one and ask about a barcode nobody typed.
    if (!barcode.isEmpty()
        && !db.value(QStringLiteral("select g_sn from qmv_goods where g_sptm=? and id<>?"), { barcode, id_ }).isEmpty()
        && !prompt_.ask(QStringLiteral("商品条码已经存在，确认输入吗？")))
        return false;
    if (f.nameCheck
        && !db.value(QStringLiteral("select g_sn from qmv_goods where g_name=? and id<>?"), { name, id_ }).isEmpty()
        && !prompt_.ask(QStringLiteral("商品名称已经存在，确认修改吗？")))
        return false;

    const Rows old = db.rows(
        QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_jj,g_tclb,g_tc from qmv_goods where id=?"),
        { id_ });
    if (old.empty())
        return false;
    auto o = [&old](const char* c) { return old.text(0, QString::fromUtf8(c)); };
    // Prices are stored as typed, as the add dialog stores them; the amount
    // decimals only say how they are shown.
    const double jj = f.jj;
    // Unit, colour, shelf and model number are stored as shown; only the
    // checks trim them.
    const QString unit = f.unit;
    const QString modelNo = storedModelNo(f.modelNo);
    const QString colour = f.colour;
    // Without the commission right the goods keeps its commission.
    const bool commissionRight = mayEditCommission();
    const int tclb = commissionRight ? f.commissionKind : int(old.integer(0, QStringLiteral("g_tclb")));
    const double tc
        = commissionRight ? (f.commissionKind == 0 ? 0.0 : f.commission) : old.number(0, QStringLiteral("g_tc"));

    // One transaction: written step by step, a failure after the update
    // would leave the documents, ledger and stock rows under the old code or
    // name while the goods row carries the new one.
    Transaction tx(db);
    db.exec(QStringLiteral("update qmv_goods set gc_cid=?,gc_sn=?,g_name=?,g_sn=?,g_jm=?,g_sptm=?,gg_name=?,dw_name=?,"
                           "color_name=?,g_zdkc=?,g_jj=?,g_scjj=?,g_pjjj=?,g_sj=?,g_sccs=?,g_bz=?,g_sj1=?,g_sj2=?,"
                           "g_sj3=?,g_sj4=?,g_sj5=?,g_lsj=?,g_gdcbj=?,g_iszp=?,g_tclb=?,g_tc=?,hj_name=? where id=?"),
        { categoryCid(), categorySn(), name, code, getJm(f.name.trimmed()).left(32), barcode, modelNo, unit, colour,
            qRound(f.minStock), jj, jj, jj, f.sj, storedFreeText(f.maker), storedFreeText(f.note), f.levels[0],
            f.levels[1], f.levels[2], f.levels[3], f.levels[4], f.lsj, f.fixedCost ? 1 : 0, f.gift ? 1 : 0, tclb, tc,
            f.shelf, id_ });
    saveLog(session_,
        QStringLiteral("修改商品，原商品信息，编号：") + o("g_sn") + QStringLiteral("，名称：") + o("g_name")
            + QStringLiteral("，规格型号：") + o("gg_name") + QStringLiteral("。新商品信息，编号：") + code
            + QStringLiteral("，名称：") + name + QStringLiteral("，规格型号：") + f.modelNo + QStringLiteral("。"));
    if (code != o("g_sn")) {
        db.exec(QStringLiteral("update qmv_goodsdw set g_sn=? where g_sn=?"), { code, o("g_sn") });
        db.exec(QStringLiteral("update qmv_goodstm set g_sn=? where g_sn=?"), { code, o("g_sn") });
    }
    setSpFzdw(session_, code);
    if (name != o("g_name"))
        db.exec(
            QStringLiteral("update qmv_goodslist set g_name=? where g_name=? and g_sn=?"), { name, o("g_name"), code });
    if (unit != o("dw_name"))
        db.exec(QStringLiteral("update qmv_goodslist set dw_name=? where dw_name=? and g_sn=?"),
            { unit, o("dw_name"), code });
    // The ledger takes the model number cleaned as a name ("1，2/3(4)"),
    // while the goods row keeps it lightly cleaned.
    if (modelNo != o("gg_name"))
        db.exec(QStringLiteral("update qmv_goodslist set gg_name=? where g_sn=?"),
            { toSafeName(f.modelNo.trimmed()), code });
    if (colour != o("color_name"))
        db.exec(QStringLiteral("update qmv_goodslist set color_name=? where color_name=? and g_sn=?"),
            { colour, o("color_name"), code });
    if (f.sameCommissionForCategory && commissionRight)
        db.exec(QStringLiteral("update qmv_goods set g_tclb=?,g_tc=? where gc_sn=?"), { tclb, tc, categorySn() });
    tx.commit();

    // The photo follows the committed update: stored before it, as the steps
    // run one by one, a failed update would leave the photo under a new code
    // that no goods item got (or replace the goods' own photo for a change
    // that never happened).
    if (!f.photoFile.isEmpty())
        GoodsPhotos(session_).savePic(f.photoFile, code + QStringLiteral(".jpg"));
    return true;
}

} // namespace kav
