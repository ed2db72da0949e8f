#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace kavtest {

// Writes the records of a small .xls workbook (BIFF8) cell by cell, the way
// other programs write them: error cells, formulas with and without their
// result, numbers as RK or NUMBER, a DIMENSION record of any size.
class XlsBuilder {
public:
    XlsBuilder& text(int row, int col, const QString& s);
    XlsBuilder& number(int row, int col, double v, bool date = false);
    XlsBuilder& rk(int row, int col, qint32 v);
    XlsBuilder& boolean(int row, int col, bool v);
    XlsBuilder& error(int row, int col, int code);
    XlsBuilder& formulaNumber(int row, int col, double cached);
    XlsBuilder& formulaText(int row, int col, const QString& cached);
    XlsBuilder& formulaError(int row, int col, int code);
    // A formula of a text result whose STRING record is missing.
    XlsBuilder& formulaWithoutResult(int row, int col);
    // The used area the sheet claims (the DIMENSION record).
    XlsBuilder& dimensions(int rows, int cols);

    QByteArray stream() const;
    // Saves the workbook at `path`; a stream under 4096 bytes goes into the
    // compound file's mini stream, as other programs store small workbooks.
    QString save(const QString& path) const;

private:
    QByteArray cells_;
    int dimRows_ = 0;
    int dimCols_ = 0;
};

// A compound file holding one stream in its mini stream (the stream must be
// shorter than 4096 bytes).
QByteArray compoundFileWithMiniStream(const QString& streamName, const QByteArray& stream);

// A sheet of captions and rows as .xls: a cell "#DIV/0!", "#N/A" (any text
// starting with '#') is written as an error value, "=?" as a formula without
// its result, "=<number>" as a formula with that result; other texts and
// numbers as themselves. Returns the path.
QString writeXlsSheet(const QString& path, const QStringList& header, const std::vector<std::vector<QVariant>>& rows);

// The code an .xls file gives an error text (#DIV/0! -> 0x07).
int xlsErrorCode(const QString& text);

} // namespace kavtest
