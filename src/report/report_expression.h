#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kav {

// One value inside a report: its text, and its number when it came from a
// numeric column or a calculation.
struct ReportValue {
    QString text;
    std::optional<double> number;

    static ReportValue ofText(const QString& text) { return { text, std::nullopt }; }
    static ReportValue ofNumber(double v);
    // The number, also read from a text that holds one ("12.5"); 0 with ok false otherwise.
    double toNumber(bool* ok = nullptr) const;
};

enum class Aggregate { Sum, Count, Min, Max, Avg };

// What an expression can read while a band is printed.
class ReportContext {
public:
    virtual ~ReportContext() = default;
    // False when no such variable exists.
    virtual bool variable(const QString& name, QString* value) const = 0;
    // The field's value in the data set's current row; empty for unknown names.
    virtual ReportValue field(const QString& dataSet, const QString& field) const = 0;
    // Over the rows in scope: the group's rows in a group band, the page's rows
    // in a page header or footer, all rows elsewhere. An empty field counts rows.
    virtual ReportValue aggregate(Aggregate kind, const QString& dataSet, const QString& field) const = 0;
    virtual int pageNumber() const = 0;
    virtual int totalPages() const = 0;
    virtual int lineNumber() const = 0;
    virtual QDateTime now() const = 0;
    // An amount in Chinese capitals.
    virtual QString capitals(const QString& amount) const = 0;
};

// Evaluates one expression (what stands between [ and ]). ok is false on a
// syntax error.
ReportValue evaluateExpression(const QString& expr, const ReportContext& ctx, bool* ok = nullptr);

// The text of an object: literal parts as they are, each [expression] by its
// value in the object's format; "[[" prints "[". A variable's value is
// inserted as it is and never read again, so brackets and quotes in it print.
// An expression that cannot be read prints as written.
QString expandText(
    const QString& text, const ReportContext& ctx, const QString& format = QString(), bool hideZeros = false);

// Formats: "fixed:N" (N decimals), "number:N" (at most N decimals, no
// trailing zeros), "thousands:N" (N decimals with group separators),
// "date:pattern" (a stored date or time shown in a Qt date pattern). An empty
// value stays empty; a value the format cannot read is shown unchanged.
QString formatValue(const ReportValue& value, const QString& format, bool hideZeros = false);

} // namespace kav
