/*
 * Holds a report's template, variables and data sets, lays them out into pages and draws those
 * pages to a painter, a PDF or a printer. prepare runs the layout when there is none and keeps it;
 * output and page queries go through it first. Changes to the template, variables or data sets
 * call invalidate afterwards. The two gates blank refused values as they are stored, so layout and
 * drawing need no check of their own.
 */
#include "report/report.h"

#include "report/report_painter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace kav {

namespace {

// Paper of the template's size; QPageSize wants the portrait form.
QPageLayout pageLayoutOf(const PageSettings& pg)
{
    // Paper of 210 x 148 mm is passed as 148 x 210 and turned back by the landscape orientation.
    // ExactMatch keeps an odd size from being replaced by a similar standard one.
    const bool landscape = pg.width > pg.height;
    const QSizeF portrait = landscape ? QSizeF(pg.height, pg.width) : QSizeF(pg.width, pg.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

Report::Report() = default;
Report::~Report() = default;

void Report::loadFromFile(const QString& path)
{
    ReportTemplate t = ReportTemplate::load(path);
    setTemplate(t);
    // Set last, because setTemplate clears the file name.
    fileName_ = path;
}

// Variables set earlier are lost, since the template's own replace them, but data sets and gates
// stay in force.
void Report::setTemplate(const ReportTemplate& tpl)
{
    tpl_ = tpl;
    fileName_.clear();
    vars_ = tpl_.variables;
    if (variableGate_)
        for (auto& v : vars_)
            if (!variableGate_(v.first))
                v.second.clear();
    invalidate();
}

void Report::clearVariables()
{
    vars_.clear();
    invalidate();
}

// The name is matched without regard to case, and an unknown one is appended. A refused name is
// still stored, with an empty value, so hasVariable finds it.
void Report::setVariable(const QString& name, const QString& value)
{
    const QString shown = variableGate_ && !variableGate_(name) ? QString() : value;
    for (auto& v : vars_) {
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = shown;
            invalidate();
            return;
        }
    }
    vars_.append({ name, shown });
    invalidate();
}

void Report::setVariableGate(FieldGate shows)
{
    variableGate_ = std::move(shows);
    // The stored values themselves are emptied. A more generous gate set later does not bring them
    // back; they have to be set again.
    if (variableGate_)
        for (auto& v : vars_)
            if (!variableGate_(v.first))
                v.second.clear();
    invalidate();
}

void Report::applyVariables(const ReportVariables& vars)
{
    // This drops the template's own variables too. The new values go through setVariable, so the
    // gate applies to them as well.
    if (vars.replaceAll)
        clearVariables();
    for (const auto& [name, value] : vars.values)
        setVariable(name, value);
}

bool Report::hasVariable(const QString& name) const
{
    for (const auto& v : vars_) {
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString Report::variable(const QString& name) const
{
    for (const auto& v : vars_) {
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return v.second;
    }
    return QString();
}

namespace {

// Only the cells are emptied; the columns and the number of rows stay as they were, so column
// positions still hold. A row shorter than the column list is left alone where it has no cell.
void emptyRefused(Rows& rows, const Report::FieldGate& shows)
{
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (shows(rows.columns()[c]))
            continue;
        for (auto& row : rows.data_)
            if (size_t(c) < row.size())
                row[size_t(c)] = QVariant();
    }
}

} // namespace

void Report::setDataSet(const QString& name, Rows rows)
{
    if (gate_)
        emptyRefused(rows, gate_);
    // Keys are lower case, and printedRows lowers its name in the same way; a lookup without that
    // would miss.
    data_.insert(name.toLower(), std::move(rows));
    invalidate();
}

void Report::setFieldGate(FieldGate shows)
{
    gate_ = std::move(shows);
    // Data sets already stored are emptied in place, so lifting the gate later needs them to be
    // supplied again.
    if (gate_)
        for (Rows& rows : data_)
            emptyRefused(rows, gate_);
    invalidate();
}

void Report::clearDataSets()
{
    data_.clear();
    invalidate();
}

void Report::setCapitals(CapitalsFunction fn)
{
    // No new layout is asked for here, as contextFor reads the function each time texts are
    // expanded.
    capitals_ = std::move(fn);
}

void Report::setPrintTime(const QDateTime& at)
{
    // The time is picked up when prepare lays out the pages; with pages already laid out it waits
    // for the next layout.
    printTime_ = at;
}

int Report::prepare()
{
    if (!pages_) {
        pages_ = ReportLayout(tpl_, data_, vars_).run();
        // Fixed together with the layout, so all pages and repeated outputs of it carry the same
        // time.
        preparedAt_ = printTime_.value_or(QDateTime::currentDateTime());
    }
    return int(pages_->size());
}

int Report::pageCount()
{
    return prepare();
}

int Report::printedRows(const QString& dataSet)
{
    prepare();
    int n = 0;
    for (const LaidOutPage& p : *pages_)
        n += int(p.rows.value(dataSet.toLower()).size());
    return n;
}

// The context points into this report's variables, data sets and pages, so it must not be kept
// across a change to them. Page indexes count from 0, printed page numbers from 1.
PrintContext Report::contextFor(const PlacedBand& pb, int page)
{
    PrintContext ctx;
    ctx.variables = &vars_;
    ctx.dataSets = &data_;
    ctx.rows = pb.rows;
    ctx.pageRows = &(*pages_)[size_t(page)].rows;
    ctx.bandDataSet = pb.dataSet;
    ctx.scope = pb.scope;
    ctx.page = page + 1;
    ctx.pages = int(pages_->size());
    ctx.at = preparedAt_;
    ctx.capitalsFn = capitals_ ? &capitals_ : nullptr;
    return ctx;
}

void Report::renderPage(QPainter& p, int page, double pixelsPerMm, QPointF origin)
{
    // The call to prepare does more than check the range: it makes sure pages_ is filled before it
    // is used below.
    if (page < 0 || page >= prepare())
        return;
    ReportPainter painter(p, tpl_.page, pixelsPerMm, origin);
    for (const PlacedBand& pb : (*pages_)[size_t(page)].bands) {
        const PrintContext ctx = contextFor(pb, page);
        for (const ReportObject& o : pb.band->objects) {
            const QString text = (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
                ? expandText(o.text, ctx, o.format, o.hideZeros)
                : QString();
            painter.paint(o, QPointF(pb.x, pb.y), text);
        }
    }
}

std::vector<PrintedObject> Report::pageObjects(int page)
{
    std::vector<PrintedObject> out;
    if (page < 0 || page >= prepare())
        return out;
    for (const PlacedBand& pb : (*pages_)[size_t(page)].bands) {
        const PrintContext ctx = contextFor(pb, page);
        for (const ReportObject& o : pb.band->objects) {
            PrintedObject po;
            // A pointer to the band's own object, not a copy, so the result must not outlive the
            // template laid out here.
            po.object = &o;
            po.band = pb.band->type;
            po.box = QRectF(pb.x + o.x, pb.y + o.y, o.width, o.height);
            if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
                po.text = expandText(o.text, ctx, o.format, o.hideZeros);
            out.push_back(std::move(po));
        }
    }
    return out;
}

QStringList Report::pageTexts(int page)
{
    QStringList out;
    for (const PrintedObject& po : pageObjects(page)) {
        if (po.object->kind == ObjectKind::Text || po.object->kind == ObjectKind::Barcode)
            out << po.text;
    }
    return out;
}

QStringList Report::cutTexts(int page, QPaintDevice& device, double pixelsPerMm)
{
    QStringList out;
    if (page < 0 || page >= prepare())
        return out;
    QPainter p(&device);
    // Whether a text fits is measured on the given device at the given scale, so both should match
    // the output the answer is meant for.
    ReportPainter painter(p, tpl_.page, pixelsPerMm, QPointF());
    for (const PlacedBand& pb : (*pages_)[size_t(page)].bands) {
        const PrintContext ctx = contextFor(pb, page);
        for (const ReportObject& o : pb.band->objects) {
            if (o.kind != ObjectKind::Text)
                continue;
            const QString text = expandText(o.text, ctx, o.format, o.hideZeros);
            if (!painter.showsWhole(o, text))
                out << text;
        }
    }
    return out;
}

bool Report::exportPdf(const QString& path, const ExportProgress& progress)
{
    // Pages are laid out before the file is opened, so a failure there touches nothing on disk.
    const int n = prepare();
    const QString failed = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path));
    // Written beside its name and renamed when complete, so a failed or
    // stopped export leaves no half-written PDF under the chosen name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(failed);
    QPdfWriter writer(&file);
    constexpr int kDpi = 300;
    writer.setResolution(kDpi);
    writer.setPageLayout(pageLayoutOf(tpl_.page));
    writer.setCreator(QStringLiteral("kavrend"));
    writer.setTitle(tpl_.title);
    QPainter p;
    if (!p.begin(&writer))
        throw ReportError(failed);
    for (int i = 0; i < n; ++i) {
        // The writer starts on its first page, so a new page is needed only before the later ones.
        if (i > 0)
            writer.newPage();
        // 300 / 25.4 is about 11.81 pixels per millimetre, so 210 mm come to about 2480 pixels.
        renderPage(p, i, kDpi / 25.4);
        // Progress is reported after each page, and a false answer stops the export. That returns
        // false, while a failure throws.
        if (progress && !progress(i + 1, n)) {
            p.end();
            file.cancelWriting();
            return false;
        }
    }
    // The painter must end first, as that finishes the PDF data, and only then may the file be
    // committed.
    if (!p.end() || !file.commit())
        throw ReportError(failed);
    return true;
}

void Report::setupPrinter(QPrinter& printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(tpl_.page));
    if (!tpl_.title.isEmpty())
        printer.setDocName(tpl_.title);
}

void Report::print(QPrinter& printer, int fromPage, int toPage)
{
    const int n = prepare();
    // Zero or less means no limit. Of 5 pages, 0 and 0 print all, 4 and 9 print 4 and 5, and 3 and
    // 2 print page 3 alone.
    const int first = std::clamp(fromPage > 0 ? fromPage : 1, 1, n);
    const int last = std::clamp(toPage > 0 ? toPage : n, first, n);
    // A printer that makes its own copies gets the pages once; for others the loop below repeats
    // them as whole sets, 1 2 1 2 for two copies of two pages.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    // The page layout has to be in place before the painter begins on the printer.
    setupPrinter(printer);
    QPainter p;
    if (!p.begin(&printer))
        throw ReportError(QStringLiteral("无法打印：没有可用的打印机。"));
    const double scale = printer.resolution() / 25.4;
    // With a full page the painter's origin is the paper's corner, which the
    // template's margins are measured from.
    bool firstSheet = true;
    for (int c = 0; c < copies; ++c) {
        for (int i = first; i <= last; ++i) {
            if (!firstSheet)
                printer.newPage();
            firstSheet = false;
            renderPage(p, i - 1, scale);
        }
    }
    p.end();
}

void Report::replaceTemplate(const ReportTemplate& tpl)
{
    // Saved because setTemplate clears it. Variables are still reset to those of the new template,
    // so callers must set theirs again.
    const QString file = fileName_;
    setTemplate(tpl);
    fileName_ = file;
}

} // namespace kav
