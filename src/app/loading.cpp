/*
 * Shows a splash dialog that steps through its messages on a timer and then accepts itself. The
 * first showEvent calls FormActivate, which starts Timer1 and sets step_ to 1; from then on
 * Timer1Timer moves step_ forward. Leaving the window and coming back closes it early through
 * event.
 */
#include "app/loading.h"

#include "core/product_info.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace kav {

TF_Loading::TF_Loading(QWidget* parent, int intervalMs) : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    setFixedSize(500, 300);
    setObjectName(QStringLiteral("TF_Loading"));
    setStyleSheet(QStringLiteral(
        "#TF_Loading { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e8c, stop:1 #3f8fd8); }"));
    auto* title = new QLabel(productInfo().productBrand + QStringLiteral("电脑Qomiva管理系统"), this);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 28px; font-weight: bold;"));
    title->setAlignment(Qt::AlignCenter);
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    QFont msgFont(QStringLiteral("微软雅黑"));
    msgFont.setPixelSize(19);
    msgFont.setBold(true);
    lMsg->setFont(msgFont);
    lMsg->setStyleSheet(QStringLiteral("color: white;"));
    lMsg->setAlignment(Qt::AlignCenter);
    auto* lay = new QVBoxLayout(this);
    lay->addStretch(2);
    lay->addWidget(title);
    lay->addStretch(1);
    lay->addWidget(lMsg);
    lay->addStretch(1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(intervalMs);
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::Timer1Timer);
    // The fixed size set above makes rect() final here, so the centre is right before the first
    // show. Without a primary screen the position is left to the window system.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TF_Loading::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A later show event must not set the steps back to 1.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

bool TF_Loading::event(QEvent* e)
{
    // Switching away from the splash and back ends it at once; the
    // activation of its first showing does not.
    if (e->type() == QEvent::WindowDeactivate && activated_)
        leftOnce_ = true;
    // The base class handles the activation first, since close() below may end the dialog's
    // exec().
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && leftOnce_ && isVisible()) {
        FormActivate();
        close();
    }
    return result;
}

void TF_Loading::FormActivate()
{
    // The program writes every date and time with its own fixed patterns, so
    // there is no process-wide format to set here.
    setWindowTitle(productInfo().productBrand + QStringLiteral("电脑Qomiva管理系统"));
    lMsg->setText(QStringLiteral("正在装载系统......"));
    Timer1->start();
    setRegDEP();
    step_ = 1;
}

void TF_Loading::Timer1Timer()
{
    // Tick one takes step_ from 1 to 2, tick two from 2 to 3, and tick three accepts. At 1000 ms
    // each the splash stays about three seconds; while step_ is 0 a tick does nothing.
    if (step_ == 3) {
        Timer1->stop();
        accept();
    } else if (step_ == 2) {
        lMsg->setText(QStringLiteral("系统即将启动......"));
        step_ = 3;
    } else if (step_ == 1) {
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        step_ = 2;
    }
}

}  // namespace kav
