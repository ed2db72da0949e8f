#pragma once

#include "masterdata/partners/forms/partner_form.h"

#include <QImage>

class QLabel;
class QPushButton;
class QWidget;

namespace kav {

class CameraView;

// "采集照片": takes a goods photo with the camera and stores it as
// picture/<picName>.jpg; picSavedPath tells the opener what was stored.
class TF_Spxxgl_Pic : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Pic(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Spxxgl_Pic() override;

    QLabel* imgPhoto = nullptr;
    QPushButton* btnTake = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    void btnTakeClick();
    void btnSaveClick();
    // Whether this machine has a camera the dialog can switch on.
    static bool hasCamera();

protected:
    void FormActivate() override;

private:
    void showImage(const QImage& image);

    CameraView* camera_ = nullptr;
    QImage captured_;
    QString taken_ = QStringLiteral("0");
};

// "图片查看": shows picture/<picName>.
class TF_Spxxgl_Pic2 : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Pic2(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLabel* imgPhoto = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void FormActivate() override;
};

// Shows the photo of a goods item in the viewer, as the goods list and the
// line editors do ("查看图片").
void showGoodsPhoto(Session& session, QWidget* parent, Prompt* prompt, const QString& goodsCode);

// Scales an image into a label, keeping its proportions.
void setLabelImage(QLabel* label, const QImage& image);

} // namespace kav
