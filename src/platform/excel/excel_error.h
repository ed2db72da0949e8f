#pragma once

#include <QString>

#include <stdexcept>

namespace kav {

// A workbook that cannot be read or written. The detail is for logs and
// tests; the operator is shown the program's own message.
class ExcelError : public std::runtime_error {
public:
    explicit ExcelError(const QString& detail)
        : std::runtime_error(detail.toStdString())
        , detail_(detail)
    { }
    const QString& detail() const { return detail_; }

private:
    QString detail_;
};

} // namespace kav
