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

namespace {

// What the dialog shows of the goods row and writes back. The short code and
// the last and average purchase prices are not among them: every save makes
// them anew from the name and the preset purchase price.
const QStringList kShownColumns { QStringLiteral("gc_cid"), QStringLiteral("gc_sn"), QStringLiteral("g_name"),
    QStringLiteral("g_sn"), QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("dw_name"),
    QStringLiteral("color_name"), QStringLiteral("g_zdkc"), QStringLiteral("g_jj"), QStringLiteral("g_sj"),
    QStringLiteral("g_sccs"), QStringLiteral("g_bz"), QStringLiteral("g_sj1"), QStringLiteral("g_sj2"),
    QStringLiteral("g_sj3"), QStringLiteral("g_sj4"), QStringLiteral("g_sj5"), QStringLiteral("g_lsj"),
    QStringLiteral("g_gdcbj"), QStringLiteral("g_iszp"), QStringLiteral("g_tclb"), QStringLiteral("g_tc"),
    QStringLiteral("hj_name") };

bool hasReceiptsOrStock(Db& db, const QString& code)
{
    return !db.value(
                  QStringLiteral("select g_sn from qmv_jhsp where g_sn=? union select g_sn from qmv_kcsp where g_sn=?"),
                  { code, code })
                .isEmpty();
}

} // namespace

bool SpxxglModi::load(qint64 id, GoodsFields& f)
{
    const Rows r = session_.db().rows(QStringLiteral("select a.*,b.gc_name,b.id as gc_id from qmv_goods a left join "
                                                     "qmv_goodsclass b on a.gc_sn=b.gc_sn where a.id=?"),
        { id });
    reread_ = false;
    if (r.empty())
        return false;
    id_ = id;
    shown_ = shownOf(r, 0, QStringLiteral("qmv_goods"), kShownColumns);
    readGoodsRow(r, f);
    oldCode_ = f.code;
    codeEditable_ = !hasReceiptsOrStock(session_.db(), oldCode_);
    return true;
}

bool SpxxglModi::refuseStale(const QString& text)
{
    prompt_.info(text);
    reread_ = true;
    return false;
}

bool SpxxglModi::saveValue(const GoodsFields& f)
{
    reread_ = false;
    Db& db = session_.db();
    // Gone before anything is asked: the checks below would judge a new
    // goods item under its code as another one.
    if (rowState(db, shown_) == RowState::Gone)
        return refuseStale(kRowGone);
    if (!checkFields(f))
        return false;
    // A disabled code field cannot be changed, whatever the form sends.
    const QString code = codeEditable_ ? f.code.trimmed() : oldCode_;
    const QString barcode = f.barcode.trimmed();
    const QString name = storedName(f.name);
    const auto codeTaken = [&] {
        return !db.value(QStringLiteral("select g_sn from qmv_goods where g_sn=? and id<>?"), { code, id_ }).isEmpty();
    };
    if (codeTaken()) {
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

    auto o = [this](const char* c) { return shown_.value(QString::fromUtf8(c)); };
    // Prices are stored as typed, as the add dialog stores them; the amount
    // decimals only say how they are shown.
    const double jj = f.jj;
    // Unit, colour, shelf and model number are stored as shown; only the
    // checks trim them.
    const QString unit = f.unit;
    const QString modelNo = storedModelNo(f.modelNo);
    const QString colour = f.colour;
    ColumnValues values { { QStringLiteral("gc_cid"), categoryCid() }, { QStringLiteral("gc_sn"), categorySn() },
        { QStringLiteral("g_name"), name }, { QStringLiteral("g_sn"), code }, { QStringLiteral("g_sptm"), barcode },
        { QStringLiteral("gg_name"), modelNo }, { QStringLiteral("dw_name"), unit },
        { QStringLiteral("color_name"), colour }, { QStringLiteral("g_zdkc"), qRound(f.minStock) },
        { QStringLiteral("g_jj"), jj }, { QStringLiteral("g_sj"), f.sj },
        { QStringLiteral("g_sccs"), storedFreeText(f.maker) }, { QStringLiteral("g_bz"), storedFreeText(f.note) },
        { QStringLiteral("g_sj1"), f.levels[0] }, { QStringLiteral("g_sj2"), f.levels[1] },
        { QStringLiteral("g_sj3"), f.levels[2] }, { QStringLiteral("g_sj4"), f.levels[3] },
        { QStringLiteral("g_sj5"), f.levels[4] }, { QStringLiteral("g_lsj"), f.lsj },
        { QStringLiteral("g_gdcbj"), f.fixedCost ? 1 : 0 }, { QStringLiteral("g_iszp"), f.gift ? 1 : 0 },
        { QStringLiteral("hj_name"), f.shelf } };
    // Without the commission right the goods keeps its commission.
    const bool commissionRight = mayEditCommission();
    const int tclb = commissionRight ? f.commissionKind : o("g_tclb").toInt();
    const double tc = commissionRight ? (f.commissionKind == 0 ? 0.0 : f.commission) : o("g_tc").toDouble();
    if (commissionRight) {
        values.push_back({ QStringLiteral("g_tclb"), tclb });
        values.push_back({ QStringLiteral("g_tc"), tc });
    }
    const QStringList changed = columnsChangedBy(shown_, values);
    const auto mine = [&changed](const char* c) { return changed.contains(QString::fromUtf8(c)); };

    // One transaction: written step by step, a failure after the update
    // would leave the documents, ledger and stock rows under the old code or
    // name while the goods row carries the new one.
    Transaction tx(db);
    // The goods as the dialog read it: gone, or another PC changed its code
    // (every carried change keys on it) or a value this operator changes
    // too, the save stops; a value changed elsewhere that this operator left
    // as shown keeps the other PC's value.
    const RowState state = writeState(db, shown_, values, { QStringLiteral("g_sn") });
    if (state != RowState::AsShown)
        return refuseStale(rowRefusal(state));
    if (mine("g_sn")) {
        // The code may change only while no receipt line or stock row names
        // the goods: another PC may have put one on it since the dialog
        // opened, and its rows would stay under a code no goods item has.
        if (hasReceiptsOrStock(db, oldCode_))
            return refuseStale(kCodeFixed);
        if (codeTaken()) {
            prompt_.info(QStringLiteral("商品编号已存在！"));
            return false;
        }
    }
    if ((mine("gc_sn") || mine("gc_cid")) && !categoryStillThere()) {
        reread_ = true;
        return false;
    }
    // Every save makes the short code from the name and sets the last and
    // average purchase prices to the preset one.
    values.push_back({ QStringLiteral("g_jm"), getJm(f.name.trimmed()).left(32) });
    values.push_back({ QStringLiteral("g_scjj"), jj });
    values.push_back({ QStringLiteral("g_pjjj"), jj });
    updateChanged(db, shown_, values);
    saveLog(session_,
        QStringLiteral("修改商品，原商品信息，编号：") + o("g_sn") + QStringLiteral("，名称：") + o("g_name")
            + QStringLiteral("，规格型号：") + o("gg_name") + QStringLiteral("。新商品信息，编号：") + code
            + QStringLiteral("，名称：") + name + QStringLiteral("，规格型号：") + f.modelNo + QStringLiteral("。"));
    if (mine("g_sn")) {
        db.exec(QStringLiteral("update qmv_goodsdw set g_sn=? where g_sn=?"), { code, o("g_sn") });
        db.exec(QStringLiteral("update qmv_goodstm set g_sn=? where g_sn=?"), { code, o("g_sn") });
    }
    setSpFzdw(session_, code);
    // The ledger follows only the texts this operator changed, from the
    // values the dialog showed.
    if (mine("g_name"))
        db.exec(
            QStringLiteral("update qmv_goodslist set g_name=? where g_name=? and g_sn=?"), { name, o("g_name"), code });
    if (mine("dw_name"))
        db.exec(QStringLiteral("update qmv_goodslist set dw_name=? where dw_name=? and g_sn=?"),
            { unit, o("dw_name"), code });
    // The ledger takes the model number cleaned as a name ("1，2/3(4)"),
    // while the goods row keeps it lightly cleaned.
    if (mine("gg_name"))
        db.exec(QStringLiteral("update qmv_goodslist set gg_name=? where g_sn=?"),
            { toSafeName(f.modelNo.trimmed()), code });
    if (mine("color_name"))
        db.exec(QStringLiteral("update qmv_goodslist set color_name=? where color_name=? and g_sn=?"),
            { colour, o("color_name"), code });
    if (f.sameCommissionForCategory && commissionRight)
        db.exec(QStringLiteral("update qmv_goods set g_tclb=?,g_tc=? where gc_sn=?"), { tclb, tc, categorySn() });
    tx.commit();
    // The goods as it now stands is what a further save writes over.
    shown_ = readShown(db, QStringLiteral("qmv_goods"), id_, kShownColumns);
    oldCode_ = code;
    // The photo follows the committed update: stored before it, as the steps
    // run one by one, a failed update would leave the photo under a new code
    // that no goods item got (or replace the goods' own photo for a change
    // that never happened).
    if (!f.photoFile.isEmpty())
        GoodsPhotos(session_).savePic(f.photoFile, code + QStringLiteral(".jpg"));
    return true;
}

} // namespace kav
