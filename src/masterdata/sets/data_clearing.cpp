#include "masterdata/sets/data_clearing.h"

#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "masterdata/sets/backup_service.h"

#include <QDir>

namespace kav {

QString DataClearing::backup(const QDateTime& now)
{
    const QString target
        = QDir(session_.programDir()).filePath(BackupService::backupFileName(session_.login.zt_name, now));
    BackupService service(session_, &prompt_);
    if (!service.copyOpenDatabase(target))
        return {};
    prompt_.info(QStringLiteral("备份成功！备份文件保存在") + QDir::toNativeSeparators(service.written()));
    return service.written();
}

bool DataClearing::run(Mode mode, const QDateTime& now)
{
    if (!session_.isAdminRole()) {
        prompt_.warn(kAdminOnly);
        return false;
    }
    // A backup the operator asked for must exist before anything is cleared:
    // going on after a failed copy would clear the data with no copy left,
    // while the operator believes he has one.
    if (prompt_.ask(kSjqlBackupQuestion) && backup(now).isEmpty())
        return false;
    if (!prompt_.ask(kSjqlQuestion))
        return false;
    if (mode == Mode::KeepBasic)
        clearDjData(session_.dm());
    else
        createAllTables(session_.dm());
    prompt_.info(kSjqlDone);
    return true;
}

} // namespace kav
