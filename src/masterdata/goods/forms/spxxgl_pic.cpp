/*
 * Takes goods photos with a camera and shows stored ones. The two dialogs get the file name from
 * session_.dlg.picName, which the opener must set before they are activated; the camera dialog
 * answers through picSavedPath. CameraView hides whether Qt Multimedia was there at build time, so
 * the dialogs need no conditional code around their pictures. A shot stays in memory in captured_
 * and reaches the disk only when btnSaveClick runs.
 */
#include "masterdata/goods/forms/spxxgl_pic.h"

#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/goods/goods_photos.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#if __has_include(<QCamera>) && __has_include(<QVideoWidget>)
// Both headers are required because QCamera and QVideoWidget come from separate Qt modules, and
// one can be installed without the other.
#define KAV_HAS_CAMERA 1
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoWidget>
#endif

namespace kav {

// The live picture of the camera and its capture, when Qt Multimedia is
// there; otherwise a blank area that reports no device.
class CameraView : public QWidget {
public:
    explicit CameraView(QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
#ifdef KAV_HAS_CAMERA
        video_ = new QVideoWidget(this);
        layout->addWidget(video_);
#endif
        // The same size as the photo label beside it, so the live picture and the shot can be
        // compared.
        setMinimumSize(320, 240);
    }

    // Switches the camera on; false when there is no device.
    bool start()
    {
#ifdef KAV_HAS_CAMERA
        if (QMediaDevices::videoInputs().isEmpty())
            return false;
        camera_ = new QCamera(QMediaDevices::defaultVideoInput(), this);
        capture_ = new QImageCapture(this);
        session_.setCamera(camera_);
        session_.setImageCapture(capture_);
        session_.setVideoOutput(video_);
        camera_->start();
        // Starting may still be under way when this returns, so a camera not yet active counts as
        // started as long as it reports no error.
        return camera_->isActive() || camera_->error() == QCamera::NoError;
#else
        return false;
#endif
    }

    // Captures the current frame; `done` gets it, or a null image on failure.
    void capture(std::function<void(const QImage&)> done)
    {
#ifdef KAV_HAS_CAMERA
        if (capture_ && capture_->isReadyForCapture()) {
            // ctx ties the two connections to this one shot: whichever signal comes first deletes
            // it, which cuts both, so a later shot cannot call this callback again. deleteLater
            // postpones that until the running lambda has returned. As a child of the view, ctx
            // also goes when the dialog does.
            auto* ctx = new QObject(this);
            connect(capture_, &QImageCapture::imageCaptured, ctx, [done, ctx](int, const QImage& img) {
                ctx->deleteLater();
                done(img);
            });
            connect(
                capture_, &QImageCapture::errorOccurred, ctx, [done, ctx](int, QImageCapture::Error, const QString&) {
                    ctx->deleteLater();
                    done(QImage());
                });
            capture_->capture();
            return;
        }
#endif
        // Reached without a camera or while it is not ready; the callback then runs before
        // capture() returns, not later from a signal.
        done(QImage());
    }

private:
#ifdef KAV_HAS_CAMERA
    QVideoWidget* video_ = nullptr;
    QCamera* camera_ = nullptr;
    QImageCapture* capture_ = nullptr;
    QMediaCaptureSession session_;
#endif
};

void setLabelImage(QLabel* label, const QImage& image)
{
    if (image.isNull()) {
        label->clear();
        return;
    }
    // The image is fitted inside the label, not cropped: 1920 by 1080 in a 320 by 240 label
    // becomes 320 by 180.
    label->setPixmap(QPixmap::fromImage(image).scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

TF_Spxxgl_Pic::TF_Spxxgl_Pic(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("采集照片"));
    camera_ = new CameraView(this);
    imgPhoto = new QLabel;
    imgPhoto->setFixedSize(320, 240);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setAlignment(Qt::AlignCenter);
    btnTake = new QPushButton(QStringLiteral("拍照"));
    btnSave = new QPushButton(QStringLiteral("保存"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(camera_);
    pictures->addWidget(imgPhoto);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(buttonRow({ btnTake, btnSave, btnExit }));
    connect(btnTake, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnTakeClick);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Spxxgl_Pic::~TF_Spxxgl_Pic() = default;

bool TF_Spxxgl_Pic::hasCamera()
{
#ifdef KAV_HAS_CAMERA
    return !QMediaDevices::videoInputs().isEmpty();
#else
    return false;
#endif
}

void TF_Spxxgl_Pic::showImage(const QImage& image)
{
    setLabelImage(imgPhoto, image);
}

void TF_Spxxgl_Pic::FormActivate()
{
    imgPhoto->clear();
    taken_ = QStringLiteral("0");
    captured_ = QImage();
    GoodsPhotos photos(session_);
    const QString existing = photos.fileOfName(session_.dlg.picName);
    if (!session_.dlg.picName.isEmpty() && QFileInfo::exists(existing)) {
        // An existing photo counts as the result from the start, so saving without a new shot
        // still gives the opener its path.
        session_.dlg.picSavedPath = existing;
        showImage(QImageReader(existing).read());
    }
    // Taking stays disabled unless the camera starts; saving and leaving work without one.
    btnTake->setEnabled(false);
    if (camera_->start())
        btnTake->setEnabled(true);
}

void TF_Spxxgl_Pic::btnTakeClick()
{
    camera_->capture([this](const QImage& image) {
        // A failed shot returns before captured_ and taken_ change, so an earlier good one can
        // still be saved.
        if (image.isNull()) {
            prompt_->info(QStringLiteral("不能拍照，请检查摄像头！"));
            return;
        }
        captured_ = image;
        taken_ = QStringLiteral("1");
        showImage(image);
    });
}

void TF_Spxxgl_Pic::btnSaveClick()
{
    // Without a new shot nothing is written. An empty path from saveImage leaves picSavedPath as
    // it was.
    if (taken_ == QLatin1String("1")) {
        const QString path = GoodsPhotos(session_).saveImage(captured_, session_.dlg.picName);
        if (!path.isEmpty())
            session_.dlg.picSavedPath = path;
    }
    accept();
}

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("图片查看"));
    imgPhoto = new QLabel;
    imgPhoto->setFixedSize(480, 360);
    imgPhoto->setAlignment(Qt::AlignCenter);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgPhoto);
    layout->addLayout(buttonRow({ btnExit }));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pic2::FormActivate()
{
    imgPhoto->clear();
    const QString file = GoodsPhotos(session_).fileOfName(session_.dlg.picName);
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        setLabelImage(imgPhoto, QImageReader(file).read());
        return;
    }
    // After the window shows, so the message stands over it.
    QTimer::singleShot(0, this, [this] { prompt_->info(QStringLiteral("图片不存在！")); });
}

void showGoodsPhoto(Session& session, QWidget* parent, Prompt* prompt, const QString& goodsCode)
{
    // Set before exec(), because the viewer reads it on activation: code "A01" gives "A01.jpg". It
    // is cleared afterwards since the camera dialog reads the same field.
    session.dlg.picName = goodsCode + QStringLiteral(".jpg");
    TF_Spxxgl_Pic2 viewer(session, parent, prompt);
    viewer.exec();
    session.dlg.picName.clear();
}

} // namespace kav
