#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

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

} // namespace
