#include "masterdata/goods/forms/spxxgl_modi.h"

#include "core/lookups.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/goods/forms/spxxgl_pic.h"
#include "masterdata/goods/goods_photos.h"
#include "widgets/category_tree.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace kav {

TF_Spxxgl_Modi::TF_Spxxgl_Modi(Session& session, QWidget* parent, Prompt* prompt, qint64 goodsId)
    : GoodsEditForm(session, parent, prompt, logic_, QStringLiteral("spxxgl_modi"), false)
    , logic_(session, *prompt_)
    , goodsId_(goodsId)
{
    setWindowTitle(QStringLiteral("修改商品"));
    build();
}

TF_Spxxgl_Modi::~TF_Spxxgl_Modi() = default;

void TF_Spxxgl_Modi::FormActivate()
{
    prepare();
    cbSameTc->setChecked(false);
    GoodsFields f;
    session_.dlg.callerForm = QStringLiteral("spxxgl_modi");
    if (!logic_.load(goodsId_, f)) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    // The goods' category node stays in seleSn while the dialog is open.
    session_.dlg.seleSn = QString::number(logic_.categoryCid());
    writeFields(f);
    // The commission kind sets its value to 0; the stored one comes after.
    ttc->setValue(f.commission);
    tsn->setEnabled(logic_.codeEditable());
    GoodsPhotos photos(session_);
    showPhotoFile(photos.hasPhoto(f.code) ? photos.photoPath(f.code) : QString());
    reloadExtraGrids();
    tname->setFocus();
}

void TF_Spxxgl_Modi::done(int r)
{
    session_.dlg.seleSn.clear();
    GoodsEditForm::done(r);
}

SqlQuery TF_Spxxgl_Modi::unitsQuery() const
{
    return { QStringLiteral("select * from qmv_goodsdw where g_sn=? order by id"), { logic_.oldCode() } };
}

SqlQuery TF_Spxxgl_Modi::barcodesQuery() const
{
    return { QStringLiteral("select * from qmv_goodstm where g_sn=? order by id"), { logic_.oldCode() } };
}

void TF_Spxxgl_Modi::chooseClass(int key)
{
    GoodsFields f = readFields();
    if (!logic_.chooseCategory(key, f))
        return;
    tgcname->setText(logic_.categoryName());
    tsptm->setText(f.barcode);
    pnlClass->hide();
}

void TF_Spxxgl_Modi::takePhoto()
{
    runCamera(tsn->text().trimmed());
    showPhotoFile(session_.dlg.picSavedPath);
    session_.dlg.picSavedPath.clear();
}

void TF_Spxxgl_Modi::clearPhoto()
{
    // Only a stored photo is cleared (at once); a file browsed for the save
    // stays chosen while the goods has none.
    GoodsPhotos photos(session_);
    const QString code = tsn->text().trimmed();
    if (!photos.hasPhoto(code) || !prompt_->ask(QStringLiteral("您确定要删除当前会员的照片吗？")))
        return;
    photos.removePhoto(code);
    imgPhoto->clear();
    tpic->clear();
}

void TF_Spxxgl_Modi::btnOKClick()
{
    if (logic_.saveValue(readFields()))
        accept();
    else if (logic_.reread())
        reject(); // the goods list reads the goods again
}

} // namespace kav
