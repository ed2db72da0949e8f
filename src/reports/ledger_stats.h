#pragma once

#include "core/lookups.h"
#include "report/report_variables.h"
#include "reports/report_scope.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kav {

class Session;
struct ReportFiles;

// The eight statistics windows on the stock ledger share one shape; what
// differs between them is this descriptor. One window class shows any of them.

// Which parties the party picker lists.
enum class StatsParty { CustomersAndDepartments, SuppliersAndDepartments, CustomersOnly };

// Which rights or settings a column (or the print button) needs.
enum class StatsRight {
    Always,
    Cbj, // cost prices (qtcz 16)
    Xsj, // sale prices (qtcz 18)
    Both,
    Colour, // setting cs_cs026
    TaxSales, // isPriceColVisible(cs_hs, "xs")
    TaxPurchase, // isPriceColVisible(cs_hs, "cj")
    DiscountSales, // cs_jhzk and sale prices
    DiscountPurchase, // cs_jhzk and cost prices
};

enum class StatsFormat { Text, Amount, Quantity, Rate };

struct StatsColumn {
    const char* field;
    const char* caption;
    StatsFormat format = StatsFormat::Text;
    StatsRight right = StatsRight::Always;
    bool summed = false;
    // The sum shows in the column's own format: the window gives its footer
    // no format of its own.
    bool sumInColumnFormat = false;
};

// One view (document table or summary table) of a window.
struct StatsView {
    std::vector<StatsColumn> columns;
    const char* templateFile; // under report/
    const char* dataSet; // the report data set the template reads
    // The row count: under the first column after "记录数：", or (false) the
    // label under the first column and the count under the date column.
    bool countUnderFirst = true;
};

// A document the windows preview from a row, by the number's prefix.
struct StatsPreview {
    const char* prefix;
    const char* header; // setPrinDjHead kind
    const char* lines; // getPrinSpSql kind
    const char* fixedFile = nullptr; // a fixed template, or
    QString ReportFiles::*setting = nullptr; // the one the settings chose
};

// Joins of the document query besides the ledger `a` and the warehouse check.
enum class StatsCustomerJoin { None, All, SalesOnly };
enum class StatsCategory { None, WithSubcategories, Exact, WhenNamed };
// The print's own variables.
enum class StatsPrintParty { None, Title, Customer, Supplier };

struct LedgerStatsKind {
    const char* form;
    const char* caption;
    StatsParty party;
    QStringList partyKinds; // customer or supplier kinds
    QStringList departmentKinds;
    const char* partyLabel;
    const char* searchLabel;
    StatsCategory category;
    bool warehouseFilter;
    bool handlerFilter;
    bool joinGoods;
    StatsCustomerJoin customerJoin;
    const char* extraColumns; // after a.*
    QStringList searchFields;
    // Search fields tested only on rows of the first party kind (the
    // document number of the sales rows in the stock-out statistics).
    QStringList partyKindOnlySearch;
    const char* order;
    // "数据过滤": caption and kind ("" keeps every row); `containsKind` keeps
    // rows whose kind contains the entry's, otherwise rows equal to it.
    std::vector<std::pair<const char*, const char*>> kindFilter;
    bool containsKind;
    std::vector<StatsPreview> previews;
    StatsView documents;
    std::optional<StatsView> summary;
    StatsRight printRight;
    StatsPrintParty printParty;
    bool xlsOnly; // export offers .xls only
    bool serials; // "查看序列号(&Y)" in the pop-up menu
    // The category tree draws its images and the current node in bold red.
    bool marksTreeNodes = false;
};

const std::vector<LedgerStatsKind>& ledgerStatsKinds();
// nullptr for a form that is not a statistics window.
const LedgerStatsKind* findLedgerStatsKind(const QString& form);

// The window state a query reads.
struct StatsFilter {
    ReportPeriod period;
    QString partyCode; // as picked: customer or supplier code, "d" + department code, or empty
    QString category; // gc_sn of the tree's current node
    bool categoryNamed = false; // the category box shows a picked name
    QString key; // as typed
    QString warehouse = QStringLiteral("-1");
    QString handler; // "" = every handler
};

class LedgerStats {
public:
    LedgerStats(Session& session, const LedgerStatsKind& kind)
        : s_(session)
        , k_(kind)
    { }

    const LedgerStatsKind& kind() const { return k_; }

    // The document list; every row carries its id and gl_flag.
    SqlQuery documents(const StatsFilter& filter) const;
    // The summary table of the windows that have one.
    SqlQuery summary(const StatsFilter& filter) const;
    // The party picker: enabled customers or suppliers, and the departments as
    // "d" + code where the window lists them. Fields code, name, tele, address, lxr, jm.
    SqlQuery parties() const;

    bool allowed(StatsRight right) const;

    // The print's variables: the period, the company and the window's own.
    ReportVariables printVariables(const StatsFilter& filter, const QString& partyText, bool summaryView) const;

    // The document a row comes from, by its number's prefix; false for
    // prefixes the window does not preview.
    bool documentFor(const QString& number, ReportDocument& out) const;

    // Kind filter of the grid: whether a row of `flag` stays under entry `kind`.
    bool keepsKind(const QString& flag, const QString& kind) const;

private:
    Session& s_;
    const LedgerStatsKind& k_;
};

} // namespace kav
