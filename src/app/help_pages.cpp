/*
 * Hands a page or address to the system's handler and tells the operator when that fails.
 * openProgramPage only builds the local path and goes through openHelpPage.
 */
#include "app/help_pages.h"

#include "core/prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace kav {

bool openHelpPage(Prompt& prompt, const QUrl& url)
{
    const QString shown = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    // A folder of that name counts as missing too, because isFile must hold.
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile()) {
        prompt.info(QStringLiteral("找不到文件：") + shown);
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    prompt.info(QStringLiteral("无法打开：") + shown + QStringLiteral("\r\n\r\n")
        + QStringLiteral("请确认电脑上已安装浏览器。"));
    return false;
}

bool openProgramPage(Prompt& prompt, const QString& programDir, const QString& fileName)
{
    return openHelpPage(prompt, QUrl::fromLocalFile(QDir(programDir).filePath(fileName)));
}

} // namespace kav
