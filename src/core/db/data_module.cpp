#include "core/db/data_module.h"

#include "core/db/not_writable.h"
#include "core/db/set_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kav {

bool isSafeIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

namespace {

// An account set is a file inside data/, never a path of the operator's choosing.
bool isPlainFileName(const QString& fileName)
{
    return !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QLatin1String(".."));
}

// Is the account-set file open on `conn` the file `path`?
bool isOpenFile(const Db& conn, const QString& path)
{
    if (!conn.isOpen() || conn.isServer())
        return false;
    const QString open = QFileInfo(conn.path()).canonicalFilePath();
    return !open.isEmpty() && open == QFileInfo(path).canonicalFilePath();
}

} // namespace

DataModule::DataModule(QString programDir)
    : programDir_(std::move(programDir))
{ }


QString DataModule::dataDir() const
{
    return QDir(programDir_).filePath(QStringLiteral("data"));
}

QString DataModule::dataFile(const QString& name) const
{
    return QDir(dataDir()).filePath(name);
}

void DataModule::create()
{
    const QString path = dataFile(QStringLiteral("qmv.mdb"));
    QFileInfo fi(path);
    if (fi.exists() && !fi.isWritable())
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
    connectDb(QStringLiteral("qmv.mdb"));
    // The backup window offers the folder beside the program from the first
    // start on, before any backup has run; a delivered program folder may
    // come without it.
    QDir(programDir_).mkpath(QStringLiteral("数据备份"));
}

void DataModule::connectDb(const QString& fileName)
{
    // A server account set is named by its location (the registry row holds it).
    if (Db::isServerLocation(fileName)) {
        conn_.open(fileName, true);
        return;
    }
    // The set this session has open already was checked when it was opened,
    // and its background check goes on: the login's list choosing the set
    // the start opened would otherwise spend the check's time a second time
    // and start the background check over. Writes a check stopped stay
    // stopped.
    if (isPlainFileName(fileName) && isOpenFile(conn_, dataFile(fileName)))
        return;
    // A set refused below, its name or a missing file included, leaves no
    // connection to an earlier one behind, so the login cannot go on in the
    // set chosen before. Closed only after those two refusals, the set before
    // stayed open and a login logged into it under the chosen set's name.
    conn_.close();
    if (!isPlainFileName(fileName))
        throw DbError(QStringLiteral("帐套数据文件名无效：%1").arg(fileName));
    const QString path = dataFile(fileName);
    if (!QFileInfo::exists(path))
        throw DbError(missingSetText(path));
    checkWritable(path);
    // Before the first write of the session, opening included (it sets the
    // journal mode): a damaged file is not written into.
    const bool whole = checkSetBeforeWriting(path);
    *writesStoppedFlag(path) = false;
    // The rest of the check goes on in the background, and the session's
    // writes wait for its verdict (Db::whenChecked): the operator can look
    // around meanwhile, but nothing reaches a set not yet known sound. Begun
    // before the opening, which then leaves the journal mode to the first
    // write.
    if (!whole)
        checkSetInBackground(path);
    else
        *setCheckRunningFlag(path) = false; // known sound now, whatever an earlier check still waits for
    conn_.open(path, true);
}

void DataModule::connectZtDb()
{
    const QString path = dataFile(QStringLiteral("codeinfo.dll"));
    if (!QFileInfo::exists(path))
        throw DbError(missingRegistryText(path));
    try {
        zt_.open(path, true);
    } catch (const DbError&) {
        // The registry keeps its journal beside it, as a set does: a
        // read-only data folder (or registry file) is named in the
        // operator's words rather than in SQLite's ("attempt to write a
        // readonly database").
        checkWritable(path);
        throw;
    }
}

void DataModule::closeZtDb()
{
    zt_.close();
}

void DataModule::execSql(const QString& sql, const Params& params)
{
    conn_.exec(sql, params);
}

QString DataModule::getFirstValue(const QString& sql, const Params& params)
{
    return conn_.value(sql, params);
}

QString DataModule::getFirstValueZt(const QString& sql, const Params& params)
{
    return zt_.value(sql, params);
}

Rows DataModule::openSelect(const QString& sql, const Params& params)
{
    return conn_.rows(sql, params);
}

void DataModule::dropTableIfExists(const QString& table)
{
    if (!isSafeIdentifier(table))
        return;
    try {
        conn_.exec(QStringLiteral("drop table if exists [%1]").arg(table));
    } catch (const DbError&) { }
}

DataModule::ExcelKind DataModule::excelKindFor(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("xls") ? ExcelKind::Xls : ExcelKind::Xlsx;
}

void DataModule::setExcelFile(const QString& path)
{
    closeExcelFile();
    excelPath_ = path;
    excelKind_ = excelKindFor(path);
}

void DataModule::closeExcelFile(const QString&)
{
    excelPath_.clear();
    excelKind_ = ExcelKind::None;
}

} // namespace kav
