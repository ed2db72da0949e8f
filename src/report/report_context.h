#pragma once

#include "core/db/db.h"
#include "report/report_expression.h"
#include "report/report_template.h"

#include <QHash>

#include <functional>
#include <vector>

namespace kav {

using CapitalsFunction = std::function<QString(const QString& amount)>;

// The data sets of one report by lower-case name.
using DataSetMap = QHash<QString, Rows>;

// Which rows an aggregate of a band adds up.
struct AggregateScope {
    enum Kind { AllRows, RowRange, PageRows };
    Kind kind = AllRows;
    QString dataSet; // RowRange: the data set the range belongs to
    int from = 0;
    int to = -1;
};

// Everything an expression of one printed band can read.
class PrintContext : public ReportContext {
public:
    const VariableList* variables = nullptr;
    const DataSetMap* dataSets = nullptr;
    QHash<QString, int> rows; // current row per data set
    const QHash<QString, std::vector<int>>* pageRows = nullptr; // rows printed on this page
    QString bandDataSet;
    AggregateScope scope;
    int page = 1;
    int pages = 1;
    QDateTime at;
    const CapitalsFunction* capitalsFn = nullptr; // null: the program's getJeDx

    bool variable(const QString& name, QString* value) const override;
    ReportValue field(const QString& dataSet, const QString& field) const override;
    ReportValue aggregate(Aggregate kind, const QString& dataSet, const QString& field) const override;
    int pageNumber() const override { return page; }
    int totalPages() const override { return pages; }
    int lineNumber() const override { return rows.value(bandDataSet, 0) + 1; }
    QDateTime now() const override { return at; }
    QString capitals(const QString& amount) const override;

private:
    const Rows* dataSet(const QString& name) const;
};

} // namespace kav
