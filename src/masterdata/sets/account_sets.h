#pragma once

#include "core/db/shown_row.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kav {

class Prompt;
class Session;

// One row of the account-set registry qmv_xtzt.
struct AccountSetRow {
    QString id;
    QString zt_sn;
    QString zt_name;
    QString zt_note;
    QString zt_dbname;
    bool zt_default = false;
    bool zt_forbid = false;
};

// The account-set window's work on the registry data/codeinfo.dll and the
// account-set files in data/: new sets with every table in its default state,
// name/note/flag changes, deletion with the file, and copies to and from
// backup files. The registry is opened around each action; the logged-in
// account set stays open throughout (its copies are database snapshots).
class AccountSets {
public:
    AccountSets(Session& session, Prompt& prompt)
        : session_(session)
        , prompt_(prompt)
    { }

    struct Fields {
        QString name;
        QString note;
        bool isDefault = false;
        bool forbidden = false;
        // A server account set: its location "postgresql://user@host:port/database"
        // (an existing database; the password is never part of it). Empty for
        // a set in a file under data/.
        QString server;
    };

    // "select * from qmv_xtzt order by id"
    QList<AccountSetRow> list();
    AccountSetRow row(const QString& id);

    // TF_Ztgl_Add.saveValue: the new set's code, or "" when refused or failed.
    // The file data/qmv_<code>.mdb is made complete before the registry row
    // is written, so a failure leaves neither behind.
    // With f.server the existing server database is registered: its tables
    // are made when it has none, or brought up to the current schema.
    QString saveNew(const Fields& f);
    // A registry row as a window reads it (by id: code, name, note, flags,
    // file). Another PC may change the registry meanwhile: a change or a
    // deletion goes on only while the row is still the one shown, as shown
    // in what is changed and in its code and file.
    ShownRow shownSet(const QString& id);
    // TF_Ztgl_Modi: false when refused. Keeps one default set. Writes only
    // what the operator changed over the row as read; refused with the
    // reason, and reread() set, when another PC deleted it or changed that.
    bool saveModi(const ShownRow& set, const Fields& f);
    bool saveModi(const QString& id, const Fields& f) { return saveModi(shownSet(id), f); }
    bool reread() const { return reread_; }
    // btn_DeleClick: asks, then removes the row and the set's file; the row
    // is read again after the question (a set another PC made under the
    // same code and file is not deleted). A set logged into here or by
    // another copy is refused, before the question and again after it.
    bool remove(const ShownRow& set);
    bool remove(const QString& id) { return remove(shownSet(id)); }
    // Makes set 100001 the default when no set is.
    void setDefaultZT();

    // 备份帐套数据到文件: the copy's path, or "" when refused or failed.
    QString backupToFolder(
        const QString& id, const QString& folder, const QDateTime& now = QDateTime::currentDateTime());
    // 从帐套备份文件恢复数据 may open its dialog for this set (the logged-in
    // set is restored in the backup window instead).
    bool canRestore(const QString& id);
    bool restoreFromFile(const QString& id, const QString& file);

    // The file name a set with this code gets.
    static QString dbNameFor(const QString& ztSn);

private:
    bool isLoggedIn(const AccountSetRow& r) const;
    // Another copy of the program is logged into the set.
    bool openElsewhere(const AccountSetRow& r) const;
    QString saveNewOnServer(const Fields& f);
    // Writes the registry row of a new set whose data is at `dbName`.
    void registerSet(const QString& sn, const Fields& f, const QString& dbName);

    Session& session_;
    Prompt& prompt_;
    bool reread_ = false;
};

inline const QString kZtNameRequired = QStringLiteral("帐套名称必须填写！");
inline const QString kZtDefaultNotDeleted = QStringLiteral("默认帐套不能删除！");
inline const QString kZtBuiltInNotDeleted = QStringLiteral("系统内置帐套不能删除！");
inline const QString kZtCurrentNotDeleted = QStringLiteral("当前正在使用的帐套不能删除！");
inline const QString kZtDeleteQuestion
    = QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\r\n\r\n确定要删除所选的帐套信息吗？");
inline const QString kZtRestoreCurrent
    = QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！");
inline const QString kZtServerLocationInvalid
    = QStringLiteral("数据库服务器地址应写作 postgresql://用户@主机:端口/数据库，密码不写在地址中！");
inline const QString kZtServerUnreachable = QStringLiteral("无法连接数据库服务器：");
inline const QString kBackupPathRequired = QStringLiteral("备份路径必须填写！");
inline const QString kRestorePathRequired = QStringLiteral("恢复路径必须填写！");
inline const QString kBackupDone = QStringLiteral("备份完成！");
inline const QString kRestoreDone = QStringLiteral("恢复完成！");
inline const QString kBackupNoFolder = QStringLiteral("备份失败，文件夹不存在！");

} // namespace kav
