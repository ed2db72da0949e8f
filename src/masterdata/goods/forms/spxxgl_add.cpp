/*
 * Runs the dialog that adds goods: the form itself handles widgets, while logic_ decides what may
 * be chosen and saved. Activation fills the form with defaults or with a copy of the goods whose
 * id is in callerMode; btnOKClick then hands the fields to logic_ and acts on the result it
 * returns. Other windows exchange data with it through session_.dlg, where seleSn carries the
 * saved code out and picSavedPath brings a photo path back from the camera.
 */
#include "masterdata/goods/forms/spxxgl_add.h"

#include "core/lookups.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/goods/forms/class_tree_panel.h"
#include "masterdata/goods/forms/spxxgl_pic.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_photos.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace kav {

// The base receives a reference to logic_ before that member is constructed, so build() waits for
// the constructor body. logic_ in turn needs prompt_, which the base has set up by then.
TF_Spxxgl_Add::TF_Spxxgl_Add(Session& session, QWidget* parent, Prompt* prompt)
    : GoodsEditForm(session, parent, prompt, logic_, QStringLiteral("spxxgl_add"), true)
    // The opener names itself in djContext before it opens the dialog.
    , logic_(session, *prompt_, session.dlg.djContext)
{
    setWindowTitle(QStringLiteral("增加商品"));
    build();
}

TF_Spxxgl_Add::~TF_Spxxgl_Add() = default;

void TF_Spxxgl_Add::FormActivate()
{
    // Only the box hides: its caption "期初库存：" stays.
    tqckc->setVisible(logic_.openingStockShown());
    // Cleared first, so an opener finds a code here only after a save that closes the dialog.
    session_.dlg.seleSn.clear();
    session_.dlg.callerForm = QStringLiteral("spxxgl_add");
    if (!logic_.activate()) {
        prepare();
        return;
    }
    prepare();
    fillCombo(comCk, logic_.warehouses());
    comCk->setCurrentIndex(comCk->findText(logic_.defaultWarehouseName()));
    GoodsFields f;
    bool isCopy = false;
    // An empty or non-numeric callerMode leaves isCopy false and f at its defaults; "57" asks for
    // a copy of the goods with id 57.
    const qint64 id = session_.dlg.callerMode.toLongLong(&isCopy);
    if (isCopy && logic_.copyFrom(id, f)) {
        // The tree stands on the copied category.
        if (const auto n = GoodsClassTree(session_, *prompt_).nodeByCode(logic_.categorySn()))
            tvClass->selectKey(QString::number(n->key));
    }
    writeFields(f);
    imgPhoto->clear();
    reloadExtraGrids();
    tname->setFocus();
}

void TF_Spxxgl_Add::done(int r)
{
    // Without this the next opening would find the old id and start as a copy again.
    session_.dlg.callerMode.clear();
    GoodsEditForm::done(r);
}

SqlQuery TF_Spxxgl_Add::unitsQuery() const
{
    // Goods being added have no stored code, so their rows stand under '-1' and are told apart by
    // the operator's a_name.
    return { QStringLiteral("select * from qmv_goodsdwtmp where a_name=? and g_sn='-1' order by id"),
        { session_.login.a_name } };
}

SqlQuery TF_Spxxgl_Add::barcodesQuery() const
{
    return { QStringLiteral("select * from qmv_goodstmp where a_name=? and g_sn='-1' order by id"),
        { session_.login.a_name } };
}

void TF_Spxxgl_Add::chooseClass(int key)
{
    // Only the code and barcode are written back, so the other boxes keep what was typed. A
    // refusal leaves the tree panel open.
    GoodsFields f = readFields();
    if (!logic_.chooseCategory(key, f))
        return;
    tgcname->setText(logic_.categoryName());
    tsn->setText(f.code);
    tsptm->setText(f.barcode);
    pnlClass->hide();
}

void TF_Spxxgl_Add::photoButtonClick()
{
    // The photo is taken under the code at once.
    const QString code = tsn->text().trimmed();
    if (code.isEmpty()) {
        prompt_->info(QStringLiteral("请选择商品类别！"));
        return;
    }
    runCamera(code);
    showPhotoFile(session_.dlg.picSavedPath);
    session_.dlg.picSavedPath.clear();
}

void TF_Spxxgl_Add::takePhoto()
{
    GoodsPhotos photos(session_);
    runCamera(photos.tempName());
    if (!session_.dlg.picSavedPath.isEmpty()) {
        showPhotoFile(session_.dlg.picSavedPath);
        logic_.setCameraPhoto(true);
    } else {
        imgPhoto->clear();
    }
    session_.dlg.picSavedPath.clear();
}

void TF_Spxxgl_Add::afterBrowse()
{
    logic_.setCameraPhoto(false);
}

void TF_Spxxgl_Add::clearPhoto()
{
    GoodsPhotos photos(session_);
    const QString temp = photos.fileOfName(photos.tempName());
    // Only a camera photo has a temporary file to delete, and only that asks first; a browsed file
    // stays on disk and is merely dropped from the form.
    if (logic_.cameraPhoto() && QFileInfo::exists(temp)) {
        if (!prompt_->ask(QStringLiteral("您确定要删除当前会员的照片吗？")))
            return;
        photos.removeFile(photos.tempName());
        logic_.setCameraPhoto(false);
    }
    imgPhoto->clear();
    tpic->clear();
}

void TF_Spxxgl_Add::btnOKClick()
{
    GoodsFields f = readFields();
    switch (logic_.saveValue(f)) {
    case SpxxglAdd::SaveResult::Refused:
    case SpxxglAdd::SaveResult::SavedKeep:
        return;
    case SpxxglAdd::SaveResult::CategoryGone:
        // The category must be chosen again from the tree as it now stands.
        tgcname->clear();
        classMenu_->reload();
        return;
    case SpxxglAdd::SaveResult::FocusPrice:
        tjj->setFocus();
        return;
    case SpxxglAdd::SaveResult::SavedClose:
        session_.dlg.seleSn = logic_.savedCode(); // the document form takes it as its new line
        accept();
        return;
    case SpxxglAdd::SaveResult::SavedNext:
        break;
    }
    const QString saved = logic_.savedCode();
    // Noted before writeFields runs and selected again afterwards, so the next goods starts with
    // the same warehouse.
    const QString warehouse = currentComSn(comCk);
    pnlCk->hide();
    writeFields(f);
    for (int i = 0; i < comCk->count(); ++i)
        if (getComSn(comCk, i) == warehouse)
            comCk->setCurrentIndex(i);
    imgPhoto->clear();
    reloadExtraGrids();
    tname->setFocus();
    emit goodsSaved(saved);
}

} // namespace kav
