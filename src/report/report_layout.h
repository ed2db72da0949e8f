#pragma once

#include "report/report_context.h"
#include "report/report_template.h"

#include <QHash>

#include <vector>

namespace kav {

// One band printed at one place of a page, with the rows its expressions see.
struct PlacedBand {
    const Band* band = nullptr;
    double x = 0; // page position in mm
    double y = 0;
    QString dataSet; // the band's own data set (lower case), if any
    QHash<QString, int> rows; // current row per data set
    AggregateScope scope;
};

struct LaidOutPage {
    std::vector<PlacedBand> bands;
    QHash<QString, std::vector<int>> rows; // data rows printed on the page, per data set
};

// Places the bands of a template on pages: title, page header and column
// header on top, master rows with their group headers and footers as long as
// they fit above the page footer, the summary after the last row. Band
// heights are fixed, so the layout needs no text measuring; texts are
// expanded when a page is drawn, when the page count is known.
class ReportLayout {
public:
    ReportLayout(const ReportTemplate& tpl, const DataSetMap& data, const VariableList& variables);
    std::vector<LaidOutPage> run();

private:
    struct Section {
        std::vector<const Band*> headers; // outermost first
        const Band* master = nullptr;
        std::vector<const Band*> footers; // innermost first
    };

    void runSection(const Section& s);
    void startPage();
    void place(const Band& b, double x, const QString& dataSet = QString(), int row = -1,
        AggregateScope scope = AggregateScope());
    void ensureSpace(double height);
    void flushColumns();
    QString groupKey(const Band& header, const QString& dataSet, int row) const;

    const ReportTemplate& tpl_;
    const DataSetMap& data_;
    const VariableList& vars_;
    std::vector<LaidOutPage> pages_;
    QHash<QString, int> cursor_; // last row printed per data set
    std::vector<QHash<QString, int>> endCursors_; // cursor_ when each page was full
    double y_ = 0;
    double bodyBottom_ = 0;
    double contentTop_ = 0; // y below the page's headers
    int column_ = 0; // next label column of a multi-column master band
    double columnHeight_ = 0;
};

} // namespace kav
