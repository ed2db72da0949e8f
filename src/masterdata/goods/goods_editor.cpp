/*
 * Keeps the category picked for a goods item and applies the field rules both dialogs need around
 * a save. The chosen category is held as code, node number, name and row id, while the node last
 * clicked is held apart, because the barcode rule works from the click. Reading a goods row or
 * confirming a node sets both. checkFields judges the typed texts first; categoryStillThere then
 * compares the choice with the database inside the save's transaction.
 */
#include "masterdata/goods/goods_editor.h"

#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "masterdata/goods/dictionary.h"
#include "masterdata/goods/goods_class_tree.h"

namespace kav {

GoodsEditor::GoodsEditor(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

GoodsEditor::Lists GoodsEditor::lists()
{
    Lists l;
    l.units = Dictionary(session_, prompt_, Dictionary::Kind::Unit).comboItems();
    l.modelNos = Dictionary(session_, prompt_, Dictionary::Kind::ModelNo).comboItems();
    l.colours = Dictionary(session_, prompt_, Dictionary::Kind::Colour).comboItems();
    l.shelves = Dictionary(session_, prompt_, Dictionary::Kind::Shelf).comboItems();
    return l;
}

// The key is remembered even when its node is gone; the barcode rule then goes on with the node
// number it had before.
void GoodsEditor::clickNode(int key)
{
    selectedKey_ = key;
    if (const auto n = GoodsClassTree(session_, prompt_).node(key))
        clickedCid_ = n->cid;
}

// The clicked number is set as well, so the barcode rule follows the chosen category until another
// node is clicked.
void GoodsEditor::setCategory(const QString& sn, int cid, const QString& name, qint64 id)
{
    categorySn_ = sn;
    categoryCid_ = cid;
    categoryName_ = name;
    categoryId_ = id;
    clickedCid_ = cid;
}

bool GoodsEditor::categoryStillThere()
{
    const Rows r
        = session_.db().rows(QStringLiteral("select gc_sn,gc_cid from qmv_goodsclass where id=?"), { categoryId_ });
    // Looked up by row id, so a node made again under the same key does not pass. The name is not
    // compared: a rename meanwhile does not stop the save.
    if (!r.empty() && r.text(0, 0) == categorySn_ && int(r.integer(0, QStringLiteral("gc_cid"))) == categoryCid_)
        return true;
    prompt_.info(kCategoryGone);
    // With the name emptied, checkFields refuses the next save until a category is chosen again.
    setCategory(QString(), 0, QString(), 0);
    return false;
}

void GoodsEditor::readGoodsRow(const Rows& r, GoodsFields& f)
{
    auto t = [&r](const char* c) { return r.text(0, QString::fromUtf8(c)); };
    auto n = [&r](const char* c) { return r.number(0, QString::fromUtf8(c)); };
    setCategory(
        t("gc_sn"), int(r.integer(0, QStringLiteral("gc_cid"))), t("gc_name"), r.integer(0, QStringLiteral("gc_id")));
    // Starts from defaults, so nothing of goods read earlier into the same fields stays behind.
    f = GoodsFields();
    f.code = t("g_sn");
    f.name = t("g_name");
    f.barcode = t("g_sptm");
    f.unit = t("dw_name");
    f.modelNo = t("gg_name");
    f.colour = t("color_name");
    f.shelf = t("hj_name");
    f.maker = t("g_sccs");
    f.note = t("g_bz");
    f.minStock = n("g_zdkc");
    f.jj = n("g_jj");
    f.sj = n("g_sj");
    for (int i = 0; i < 5; ++i)
        f.levels[size_t(i)] = r.number(0, QStringLiteral("g_sj%1").arg(i + 1));
    f.lsj = n("g_lsj");
    f.gift = t("g_iszp") == QLatin1String("True");
    f.fixedCost = t("g_gdcbj") == QLatin1String("True");
    // A stored kind outside 0 to 3 is pulled to the nearer end, 7 becoming 3. Kind 0 means the
    // stored commission is dropped and read as 0.
    f.commissionKind = qBound(0, int(r.integer(0, QStringLiteral("g_tclb"))), 3);
    f.commission = f.commissionKind == 0 ? 0 : n("g_tc");
}

bool GoodsEditor::chooseCategory(int key, GoodsFields& f)
{
    const auto n = GoodsClassTree(session_, prompt_).node(key);
    if (!n || n->isRoot())
        return false;
    // Must come before the barcode rule, which uses the node number set here.
    setCategory(n->sn, n->cid, n->name, n->id);
    applyBarcodeRule(f);
    return true;
}

bool GoodsEditor::settingOn(const QString& text)
{
    return text != QLatin1String("0") && text != QLatin1String("False");
}

// Overwrites whatever barcode is there. With code " A01 " and clicked number 12, way "0" gives
// "A01" and way "1" gives "12A01"; another way leaves the barcode as it is.
void GoodsEditor::applyBarcodeRule(GoodsFields& f) const
{
    if (!settingOn(session_.settings.text(QStringLiteral("cs_tmzdsc"))) || f.code.trimmed().isEmpty())
        return;
    const QString how = session_.settings.text(QStringLiteral("cs_tmscff"));
    if (how == QLatin1String("0"))
        f.barcode = f.code.trimmed();
    else if (how == QLatin1String("1"))
        f.barcode = QString::number(clickedCid_) + f.code.trimmed();
}

bool GoodsEditor::checkFields(const GoodsFields& f)
{
    auto refuse = [this](const char* text) {
        prompt_.info(QString::fromUtf8(text));
        return false;
    };
    if (categoryName_.trimmed().isEmpty())
        return refuse("类别名称必须填写！");
    if (f.code.trimmed().isEmpty())
        return refuse("商品编号必须填写！");
    if (f.name.trimmed().isEmpty())
        return refuse("商品名称必须填写！");
    const QString unit = f.unit.trimmed();
    if (unit.isEmpty() || unit == Dictionary::info(Dictionary::Kind::Unit).extraItem)
        return refuse("商品单位必须填写！");
    // An empty model number or colour passes; what is refused is the list's entry for adding a new
    // one, left standing as if it were a value.
    if (f.modelNo.trimmed() == QStringLiteral("增加新规格型号..."))
        return refuse("商品规格型号错误，请重新填写！");
    if (f.colour.trimmed() == QStringLiteral("增加新颜色..."))
        return refuse("商品颜色错误，请重新填写！");
    return true;
}

bool GoodsEditor::mayEditCommission()
{
    return hasRight(session_, RightModule::qtcz, 15);
}

QString GoodsEditor::storedName(const QString& name)
{
    return toSafeName(name.trimmed());
}

QString GoodsEditor::storedModelNo(const QString& modelNo)
{
    return toSafeTextLite(modelNo);
}

QString GoodsEditor::storedFreeText(const QString& text)
{
    return toSafeName(text.trimmed());
}

} // namespace kav
