#pragma once

#include <QDateTime>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The data clearing TF_Sjql of the logged-in account set: either every
// business table goes back to its default rows while the basic data stay
// (goods with stock 0, partners, staff, operators, settings, ...), or every
// table does. A backup copy beside the program is offered first.
class DataClearing {
public:
    enum class Mode { KeepBasic, DeleteAll };

    DataClearing(Session& session, Prompt& prompt)
        : session_(session)
        , prompt_(prompt)
    { }

    // btnOK2Click. True when the data were cleared; false when the operator
    // declined, the asked-for backup could not be made, or the role is not
    // the administrator's. The clearing is one transaction.
    bool run(Mode mode, const QDateTime& now = QDateTime::currentDateTime());
    // The copy beside the program; its path, or "" when it failed (told).
    QString backup(const QDateTime& now);

private:
    Session& session_;
    Prompt& prompt_;
};

inline const QString kAdminOnly = QStringLiteral("只有系统管理员才能使用此功能！");
inline const QString kSjqlBackupQuestion = QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？");
inline const QString kSjqlQuestion = QStringLiteral("是否要删除所有营业数据？");
inline const QString kSjqlDone = QStringLiteral("删除完成！");

} // namespace kav
