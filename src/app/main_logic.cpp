/*
 * Carries out the main window's work on settings, stock rows, log and backups through the one
 * session it was given. activate() runs after the first login and hands the window a caption and a
 * timer interval; exitSteps() runs at the end. The remaining methods read the login and the
 * settings already in the session.
 */
#include "app/main_logic.h"

#include "core/operation_log.h"
#include "core/product_info.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "masterdata/sets/backup_service.h"

#include <limits>

namespace kav {

MainLogic::Activation MainLogic::activate()
{
    Activation a;
    // Settings come first: the backup interval below is read from what this call loads.
    a.caption = reloadSettings();
    checkYhspKc(session_);
    const BackupSettings& b = session_.settings.backup;
    // With automatic backup off the interval stays -1. Otherwise 596 hours gives 2145600000 ms,
    // while 597 hours would pass the int limit and is cut to 2147483647.
    if (b.autoBackup())
        // Hours in milliseconds, kept within what a timer can hold.
        a.backupIntervalMs
            = int(qBound(qint64(0), qint64(b.back_sj) * 3600000, qint64(std::numeric_limits<int>::max())));
    return a;
}

QString MainLogic::reloadSettings()
{
    loadSystemSettings(session_);
    return caption();
}

QString MainLogic::caption() const
{
    const ProductInfo& p = productInfo();
    return p.productBrand + QStringLiteral("电脑Qomiva管理系统 [") + session_.settings.company.c_jc
        + QStringLiteral("] ") + p.productVersion;
}

void MainLogic::exitSteps(Prompt* prompt)
{
    try {
        saveLog(session_, QStringLiteral("退出系统"));
    } catch (const std::exception&) {
        // The exit goes on without its log row.
    }
    const BackupSettings& b = session_.settings.backup;
    // On exit the backup is skipped only when automatic backup is on and backup on exit is off.
    BackupService backup(session_, prompt);
    // Backups that were never configured are set up and made on exit too.
    if (b.backupOnExit() || !b.autoBackup())
        backup.backupDatabase();
}

QString MainLogic::statusAdmin() const
{
    return QStringLiteral("操作员：") + session_.login.a_name;
}

QString MainLogic::statusZt() const
{
    return QStringLiteral("当前帐套:") + session_.login.zt_name;
}

bool MainLogic::purchaseOrdersOn() const
{
    return session_.settings.cs_cs007();
}

bool MainLogic::salesOrdersOn() const
{
    return session_.settings.cs_cs008();
}

bool MainLogic::showTipOfTheDay() const
{
    return session_.settings.cs_mryt();
}

bool MainLogic::showReminders() const
{
    return session_.settings.cs_tx();
}

} // namespace kav
