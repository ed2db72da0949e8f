/*
 * Opens help pages through a scripted prompt that records what the operator would be told. The
 * fixture's temporary folder holds a single page, so the tests can ask both for a page that is
 * there and for one that is not. The last test leaves the fixture aside and reads the
 * getting-started page from the source tree.
 */
#include "app/help_pages.h"
#include "core/prompt.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class HelpPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath("readme2.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    QTemporaryDir dir;
    kav::ScriptedPrompt prompt;
};

TEST_F(HelpPagesTest, AMissingPageIsToldNotOpened)
{
    EXPECT_FALSE(kav::openProgramPage(prompt, dir.path(), "readme9.htm"));
    EXPECT_EQ(prompt.last(), u("找不到文件：") + QDir::toNativeSeparators(dir.filePath("readme9.htm")));
}

TEST_F(HelpPagesTest, APageOpensInTheBrowserWithoutAMessage)
{
    // A text browser stands in for the system's: it takes the page as its source.
    QTextBrowser browser;
    // URL handlers belong to the whole process, and this one points at a browser on the stack. The
    // result is therefore kept in a variable and the handler removed before the expectations run
    // and the browser goes.
    QDesktopServices::setUrlHandler("file", &browser, "setSource");
    const bool opened = kav::openProgramPage(prompt, dir.path(), "readme2.htm");
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompt.log.empty());
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(dir.filePath("readme2.htm")));
}

TEST_F(HelpPagesTest, NoBrowserIsToldInsteadOfNothingHappening)
{
    // The offscreen platform the tests run on has no browser.
    EXPECT_FALSE(kav::openHelpPage(prompt, QUrl("https://example.invalid/video")));
    EXPECT_EQ(prompt.last(), u("无法打开：https://example.invalid/video\r\n\r\n请确认电脑上已安装浏览器。"));
}

TEST(ProgramPages, TheGettingStartedPageIsShipped)
{
    // What the getting-started button opens is delivered beside readme.htm.
    QFile page(QStringLiteral(KAV_SOURCE_DIR) + "/resources/program/readme2.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const char* step : { "登录", "商品", "供货商", "采购进货", "审核" })
        EXPECT_TRUE(html.contains(u(step))) << step;
    const QString bin = qEnvironmentVariable("KAV_BIN_DIR");
    // The delivered copy is looked for only when KAV_BIN_DIR is set in the environment; otherwise
    // the source page alone is checked.
    if (!bin.isEmpty()) {
        EXPECT_TRUE(QFile::exists(bin + "/readme2.htm"));
    }
}

} // namespace
