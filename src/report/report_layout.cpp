/*
 * Divides a report into pages by placing bands of fixed height. run() starts the first page,
 * gathers each master band with its group headers and footers into a section, runs the sections in
 * template order, then adds the summary and, last, the page footers. y_, column_ and cursor_ carry
 * the position and the last printed rows from step to step. ensureSpace() may start a page, so it
 * has to come before place(), and the caller moves y_ on afterwards.
 */
#include "report/report_layout.h"

namespace kav {

namespace {
constexpr double kEpsilon = 1e-6;
}

ReportLayout::ReportLayout(const ReportTemplate& tpl, const DataSetMap& data, const VariableList& variables)
    : tpl_(tpl)
    , data_(data)
    , vars_(variables)
{ }

std::vector<LaidOutPage> ReportLayout::run()
{
    pages_.clear();
    endCursors_.clear();
    cursor_.clear();
    column_ = 0;
    const PageSettings& pg = tpl_.page;
    const Band* footer = tpl_.band(BandType::PageFooter);
    // The footer's height is taken off every page, also where the footer is then not printed.
    bodyBottom_ = pg.height - pg.bottom - (footer ? footer->height : 0.0);
    startPage();

    // Group headers belong to the master band that follows them, group
    // footers to the master band before them.
    std::vector<Section> sections;
    // Headers wait here until a master band claims them. inSection lets a footer join only while
    // no other kind of band stands between it and its master band.
    std::vector<const Band*> pendingHeaders;
    bool inSection = false;
    for (const Band& b : tpl_.bands) {
        if (b.type == BandType::GroupHeader) {
            pendingHeaders.push_back(&b);
            inSection = false;
        } else if (b.type == BandType::MasterData) {
            sections.push_back({ pendingHeaders, &b, {} });
            pendingHeaders.clear();
            inSection = true;
        } else if (b.type == BandType::GroupFooter) {
            if (inSection)
                sections.back().footers.push_back(&b);
        } else {
            inSection = false;
        }
    }
    for (const Section& s : sections)
        runSection(s);
    flushColumns();
    if (const Band* summary = tpl_.band(BandType::Summary)) {
        ensureSpace(summary->height);
        place(*summary, pg.left);
        y_ += summary->height;
    }
    // startPage() saved a cursor for each page it closed; this one is for the last page, so
    // endCursors_ has one entry per page.
    endCursors_.push_back(cursor_);

    // Footers come last because printOnLastPage needs the number of pages. Each sees the rows that
    // were current when its page was full.
    if (footer) {
        const int last = int(pages_.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            if ((i == 0 && !footer->printOnFirstPage) || (i == last && !footer->printOnLastPage))
                continue;
            PlacedBand pb;
            pb.band = footer;
            pb.x = pg.left;
            pb.y = pg.height - pg.bottom - footer->height;
            pb.rows = endCursors_[size_t(i)];
            pb.scope.kind = AggregateScope::PageRows;
            pages_[size_t(i)].bands.push_back(pb);
        }
    }
    return std::move(pages_);
}

void ReportLayout::startPage()
{
    if (!pages_.empty())
        endCursors_.push_back(cursor_);
    pages_.emplace_back();
    const PageSettings& pg = tpl_.page;
    y_ = pg.top;
    const bool first = pages_.size() == 1;
    const Band* title = first ? tpl_.band(BandType::ReportTitle) : nullptr;
    auto put = [&](const Band* b, AggregateScope::Kind scope) {
        if (!b)
            return;
        AggregateScope sc;
        sc.kind = scope;
        place(*b, pg.left, QString(), -1, sc);
        y_ += b->height;
    };
    if (title && pg.titleBeforeHeader)
        put(title, AggregateScope::AllRows);
    const Band* header = tpl_.band(BandType::PageHeader);
    if (header && (!first || header->printOnFirstPage))
        put(header, AggregateScope::PageRows);
    if (title && !pg.titleBeforeHeader)
        put(title, AggregateScope::AllRows);
    put(tpl_.band(BandType::ColumnHeader), AggregateScope::AllRows);
    contentTop_ = y_;
}

// Records the band at y_ without moving y_. The rows are a copy of cursor_, so rows printed later
// don't change what this band reads. A row of 0 or more replaces the entry of its data set, which
// lets a group header see its first row before that row is printed.
void ReportLayout::place(const Band& b, double x, const QString& dataSet, int row, AggregateScope scope)
{
    PlacedBand pb;
    pb.band = &b;
    pb.x = x;
    pb.y = y_;
    pb.dataSet = dataSet;
    pb.rows = cursor_;
    if (row >= 0)
        pb.rows[dataSet] = row;
    pb.scope = scope;
    pages_.back().bands.push_back(std::move(pb));
}

void ReportLayout::ensureSpace(double height)
{
    // A band taller than an empty page is placed anyway (and cut at the
    // bottom), or the layout would never end.
    if (y_ + height > bodyBottom_ + kEpsilon && y_ > contentTop_ + kEpsilon)
        startPage();
}

// Closes a partly filled row of labels, so that what follows starts below it. With 3 columns and 4
// labels, column_ is 1 after the last label and y_ still stands at the top of the second row.
void ReportLayout::flushColumns()
{
    if (column_ > 0) {
        y_ += columnHeight_;
        column_ = 0;
    }
}

QString ReportLayout::groupKey(const Band& header, const QString& dataSet, int row) const
{
    PrintContext ctx;
    ctx.variables = &vars_;
    ctx.dataSets = &data_;
    ctx.rows.insert(dataSet, row);
    ctx.bandDataSet = dataSet;
    const QString& cond = header.condition;
    if (cond.contains(QLatin1Char('[')))
        return expandText(cond, ctx);
    return evaluateExpression(cond, ctx).text;
}

void ReportLayout::runSection(const Section& s)
{
    const Band& master = *s.master;
    const QString ds = master.dataSet.toLower();
    // A data set that is not found counts as 0 rows, and the section then prints nothing, group
    // bands included.
    const auto it = data_.constFind(ds);
    // A master band without a data set prints once, like a block of fields.
    const int n = master.dataSet.isEmpty() ? 1 : (it == data_.constEnd() ? 0 : it->size());
    const int levels = int(s.headers.size());

    // Group keys and the first and last row of the group each row belongs to.
    const size_t L = static_cast<size_t>(levels);
    const size_t N = static_cast<size_t>(n);
    std::vector<std::vector<QString>> keys(L, std::vector<QString>(N));
    for (int l = 0; l < levels; ++l) {
        for (int r = 0; r < n; ++r)
            keys[size_t(l)][size_t(r)] = groupKey(*s.headers[size_t(l)], ds, r);
    }
    // Gives the outermost level whose key differs from the row before, or levels when none does.
    // The levels inside a changed one count as changed too, and row 0 opens them all.
    auto changedLevel = [&](int r) {
        if (r == 0)
            return 0;
        for (int l = 0; l < levels; ++l) {
            if (keys[size_t(l)][size_t(r)] != keys[size_t(l)][size_t(r - 1)])
                return l;
        }
        return levels;
    };
    // With one level and the keys A A B, first becomes 0 0 2 and last 1 1 2. first is filled
    // forwards and last backwards, each copying its neighbour while the group goes on.
    std::vector<std::vector<int>> first(L, std::vector<int>(N));
    std::vector<std::vector<int>> last(L, std::vector<int>(N));
    for (int r = 0; r < n; ++r) {
        const int c = changedLevel(r);
        for (int l = 0; l < levels; ++l)
            first[size_t(l)][size_t(r)] = (l >= c) ? r : first[size_t(l)][size_t(r - 1)];
    }
    for (int r = n - 1; r >= 0; --r) {
        const int c = r + 1 < n ? changedLevel(r + 1) : 0;
        for (int l = 0; l < levels; ++l)
            last[size_t(l)][size_t(r)] = (l >= c) ? r : last[size_t(l)][size_t(r + 1)];
    }

    auto rangeScope = [&](int from, int to) {
        AggregateScope sc;
        sc.kind = AggregateScope::RowRange;
        sc.dataSet = ds;
        sc.from = from;
        sc.to = to;
        return sc;
    };
    // Footers are stored innermost first but levels count from the outermost, so the index is
    // turned round: with 2 levels, level 1 takes footer 0. A level without a footer band is passed
    // over.
    auto groupFooter = [&](int level, int lastRow) {
        const size_t k = size_t(levels - 1 - level);
        if (k >= s.footers.size())
            return;
        const Band& b = *s.footers[k];
        flushColumns();
        ensureSpace(b.height);
        place(b, tpl_.page.left, ds, lastRow, rangeScope(first[size_t(level)][size_t(lastRow)], lastRow));
        y_ += b.height;
    };
    auto groupHeader = [&](int level, int row) {
        const Band& b = *s.headers[size_t(level)];
        flushColumns();
        // Skipped while nothing stands below the page's headers, or a page without data would be
        // left behind.
        if (b.startNewPage && y_ > contentTop_ + kEpsilon)
            startPage();
        // Keep the header with its first row.
        ensureSpace(b.height + master.height);
        place(b, tpl_.page.left, ds, row, rangeScope(row, last[size_t(level)][size_t(row)]));
        y_ += b.height;
    };

    const int cols = std::max(1, master.columns);
    const double colWidth = master.columnWidth > 0 ? master.columnWidth : tpl_.page.bodyWidth() / cols;
    for (int r = 0; r < n; ++r) {
        const int c = changedLevel(r);
        // Groups close innermost first with the row before, then open outermost first with this
        // row.
        if (r > 0) {
            for (int l = levels - 1; l >= c; --l)
                groupFooter(l, r - 1);
        }
        for (int l = c; l < levels; ++l)
            groupHeader(l, r);
        // Space is checked at the first column alone, so the labels of one row stay on one page.
        if (column_ == 0)
            ensureSpace(master.height);
        place(master, tpl_.page.left + column_ * colWidth, ds, r);
        // Set after ensureSpace(): startPage() stores cursor_ for the page it closes, which must
        // not name a row of the next page.
        cursor_[ds] = r;
        pages_.back().rows[ds].push_back(r);
        columnHeight_ = master.height;
        if (++column_ >= cols) {
            column_ = 0;
            y_ += master.height;
        }
    }
    if (n > 0) {
        for (int l = levels - 1; l >= 0; --l)
            groupFooter(l, n - 1);
    }
}

} // namespace kav
