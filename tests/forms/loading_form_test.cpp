/*
 * Drives the splash dialog through its label, timer and window events, checking its texts up to
 * acceptance, its message font, and its rejection on a second activation. The constructor's second
 * argument sets the tick interval: 10 lets three ticks pass within the wait, 100000 keeps ticks
 * out of the other tests.
 */
#include "app/loading.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

TEST(TF_Loading, ShowsThreeTextsAndClosesOnTheThirdTick)
{
    kav::TF_Loading f(nullptr, 10);
    QStringList seen;
    // Runs after the form's own timeout handler, so each entry is the text that tick left behind:
    // the opening text is absent and the third tick repeats the second's.
    QObject::connect(f.Timer1, &QTimer::timeout, [&] { seen << f.lMsg->text(); });
    QSignalSpy accepted(&f, &QDialog::accepted);
    f.show();
    EXPECT_EQ(f.lMsg->text(), QString::fromUtf8("正在装载系统......"));
    EXPECT_EQ(f.size(), QSize(500, 300));
    EXPECT_TRUE(accepted.wait(2000));
    EXPECT_EQ(seen,
        (QStringList { QString::fromUtf8("正在设置环境参数......"), QString::fromUtf8("系统即将启动......"),
            QString::fromUtf8("系统即将启动......") }));
}

TEST(TF_Loading, MessageFontIsBoldNineteenPixels)
{
    kav::TF_Loading f(nullptr, 100000);
    // The dialog is never shown here, so polishing must be forced for style sheet fonts to reach
    // font().
    f.ensurePolished();
    f.lMsg->ensurePolished();
    const QFont font = f.lMsg->font();
    EXPECT_EQ(font.family(), QString::fromUtf8("微软雅黑"));
    EXPECT_EQ(font.pixelSize(), 19);
    EXPECT_TRUE(font.bold());
}

// Switching away from the splash and back closes it at once.
TEST(TF_Loading, ASecondActivationClosesIt)
{
    kav::TF_Loading f(nullptr, 100000);
    QSignalSpy rejected(&f, &QDialog::rejected);
    f.show();
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers synchronously, so the checks need no event loop or real window
    // activation.
    QCoreApplication::sendEvent(&f, &activate);
    EXPECT_TRUE(f.isVisible()); // the activation of its first showing
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&f, &deactivate);
    QCoreApplication::sendEvent(&f, &activate);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(rejected.count(), 1);
}
