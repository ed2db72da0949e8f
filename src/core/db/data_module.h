#pragma once

#include "core/db/db.h"

#include <QString>

namespace kav {

// The program's connections: the open account set, the account-set registry
// (data/codeinfo.dll, opened only around reads) and the chosen workbook of an
// import. Its helpers keep the names the rest of the code is written against.
class DataModule {
public:
    enum class ExcelKind { None, Xls, Xlsx };

    explicit DataModule(QString programDir);

    const QString& programDir() const { return programDir_; }
    QString dataDir() const;                    // <program>/data
    QString dataFile(const QString& name) const;  // <program>/data/<name>

    Db& conn() { return conn_; }    // the account set
    Db& connZt() { return zt_; }    // the registry

    // Opening steps of the data module: make data/qmv.mdb writable, then open it.
    void create();

    // Opens the account-set file <program>/data/<fileName>.
    void connectDb(const QString& fileName);
    void connectZtDb();
    void closeZtDb();

    void execSql(const QString& sql, const Params& params = {});
    QString getFirstValue(const QString& sql, const Params& params = {});
    QString getFirstValueZt(const QString& sql, const Params& params = {});
    Rows openSelect(const QString& sql, const Params& params = {});
    Rows openQuery(const QString& sql, const Params& params = {}) { return openSelect(sql, params); }
    // Drops the table when it exists; any error is swallowed.
    void dropTableIfExists(const QString& table);

    // Chooses the workbook reader by the extension, compared in lower case.
    void setExcelFile(const QString& path);
    void closeExcelFile(const QString& path = {});
    ExcelKind excelKind() const { return excelKind_; }
    const QString& excelPath() const { return excelPath_; }
    static ExcelKind excelKindFor(const QString& path);

    // The password the original engine protected the files with. SQLite files
    // carry none; it is kept as a setting for the account-set tools.
    QString dbPassword = QStringLiteral("qk7351");

private:
    QString programDir_;
    Db conn_;
    Db zt_;
    QString excelPath_;
    ExcelKind excelKind_ = ExcelKind::None;
};

// Is `name` a plain SQL identifier the code may compose into a statement?
bool isSafeIdentifier(const QString& name);

}  // namespace kav
