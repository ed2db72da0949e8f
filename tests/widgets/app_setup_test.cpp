#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>

// The test programs start like the program does (prepareLocaleEnvironment,
// setupApplication), so Qt's own dialogs speak Chinese here as there.
namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(AppSetup, StandardDialogTextsAreChinese)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u("取消"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), u("保存"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), "File &name:");
    // The kind column of a file dialog: its folders are not "Folder".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), u("文件夹"));
}

TEST(AppSetup, DatesInStandardDialogsAreWrittenTheChineseWay)
{
    const QDate day(2026, 12, 13);
    const QString shown = QLocale::system().toString(day, QLocale::ShortFormat);
    EXPECT_FALSE(shown.contains("Dec")) << shown.toStdString();
    EXPECT_EQ(shown, QLocale(QLocale::Chinese, QLocale::China).toString(day, QLocale::ShortFormat));
    EXPECT_EQ(QLocale().name(), "zh_CN");
}

TEST(AppSetup, FileSizesInStandardDialogsAreChinese)
{
    const QString shown = QLocale::system().formattedDataSize(1);
    EXPECT_FALSE(shown.contains("byte")) << shown.toStdString();
}

// Any dialog larger than the screen (the report designer's 1200 x 800) is
// cut down to the screen as it shows.
TEST(AppSetup, DialogsLargerThanTheScreenFitIt)
{
    QDialog d;
    d.resize(1200, 800);
    d.show();
    QApplication::processEvents();
    const QRect screen = d.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(d.frameGeometry()));
    EXPECT_LT(d.width(), 1200);
    d.hide();
}

// Qt's file dialog opens wide enough for its type and date columns.
TEST(AppSetup, FileDialogsOpenWide)
{
    QFileDialog d(nullptr, u("导出"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.show();
    QApplication::processEvents();
    EXPECT_GE(d.width(), 800);
    d.hide();
    d.resize(500, 400);
    d.show(); // a dialog the operator made smaller stays as it is
    EXPECT_EQ(d.width(), 500);
    d.hide();
}

// A tool button whose menu opens on a click has its caption clear of the
// menu's arrow, drawn in its lower right corner.
TEST(AppSetup, MenuButtonsLeaveRoomForTheirArrow)
{
    QToolButton plain;
    plain.setText(u("其他导入操作"));
    QToolButton withMenu;
    withMenu.setText(u("其他导入操作"));
    QMenu menu;
    menu.addAction(u("导入商品单价(&Y)"));
    withMenu.setMenu(&menu);
    withMenu.setPopupMode(QToolButton::InstantPopup);
    const int width = withMenu.sizeHint().width();
    const int arrow = withMenu.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &withMenu);
    const int caption = withMenu.fontMetrics().horizontalAdvance(withMenu.text());
    EXPECT_LE((width + caption) / 2, width + 4 - arrow);
    EXPECT_GT(width, plain.sizeHint().width());
}

} // namespace
