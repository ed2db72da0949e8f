#include "app/loading.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

TEST(TF_Loading, ShowsThreeTextsAndClosesOnTheThirdTick)
{
    kav::TF_Loading f(nullptr, 10);
    QStringList seen;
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
