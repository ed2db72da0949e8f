/*
 * Shows a report page by page on a grey ground and lets the operator zoom, print and export it.
 * Page buttons, spin box and keys go through showPage, which stores the page number in the
 * ReportPageView alone and brings the controls in line with it. Zoom texts go through applyZoom,
 * which turns them into a factor for the view. An export runs from exportClick, which asks for
 * options and path, to exportTo, which writes under a progress window.
 */
#include "widgets/report/report_preview.h"

#include "widgets/qt_prompt.h"
#include "widgets/report/report_windows.h"

#include "report/report.h"
#include "report/report_export.h"
#include "report/report_painter.h"
#include "widgets/report/report_export_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// These two texts are both the entries of comZoom and the keys applyZoom and resizeEvent compare
// with, so they must stay the same string in all three places.
const QString kFitWidth = QStringLiteral("页宽");
const QString kFitPage = QStringLiteral("整页");
constexpr int kPaperGap = 12; // pixels of grey around the paper

QToolButton* toolButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReportPageView::ReportPageView(Report& report, QWidget* parent)
    : QWidget(parent)
    , report_(report)
{
    setAutoFillBackground(false);
    setZoom(1.0);
}

double ReportPageView::pixelsPerMm() const
{
    // An inch has 25.4 mm: at 96 dpi and zoom 1.0 this gives about 3.78 pixels per mm, at zoom 2.0
    // about 7.56.
    return logicalDpiX() / 25.4 * zoom_;
}

void ReportPageView::setPage(int page)
{
    // Stored without a range check; ReportPreview::showPage clamps the number before it gets here.
    page_ = page;
    update();
}

void ReportPageView::setZoom(double zoom)
{
    // The clamp also bounds the factors worked out by the two fits. The widget then takes the size
    // of the paper plus a gap on each side: a page 210 mm wide at 96 dpi and zoom 1.0 becomes 793
    // + 24 = 817 pixels. The scroll area derives its scroll bars from that size.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    const QSizeF mm = report_.pageSizeMm();
    setFixedSize(int(mm.width() * pixelsPerMm()) + 2 * kPaperGap, int(mm.height() * pixelsPerMm()) + 2 * kPaperGap);
    update();
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The ground must be painted first and over the whole widget, since automatic background
    // filling is off. Paper and page content follow with the same scale and origin, which keeps
    // the content in register with the sheet.
    p.fillRect(rect(), QColor(128, 128, 128));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF origin(kPaperGap, kPaperGap);
    ReportPainter(p, report_.reportTemplate().page, pixelsPerMm(), origin).paintPaper(false);
    report_.renderPage(p, page_, pixelsPerMm(), origin);
}

ReportPreview::ReportPreview(Report& report, QWidget* parent)
    : QDialog(parent)
    , report_(report)
{
    const QString title = report.reportTemplate().title;
    setWindowTitle(title.isEmpty() ? QStringLiteral("报表预览") : QStringLiteral("报表预览 - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto* bar = new QHBoxLayout;
    btnPrint = toolButton(QStringLiteral("打印"), this);
    btnPdf = toolButton(QStringLiteral("导出PDF"), this);
    btnExcel = toolButton(QStringLiteral("导出Excel"), this);
    btnHtml = toolButton(QStringLiteral("导出HTML"), this);
    btnJpeg = toolButton(QStringLiteral("导出JPEG"), this);
    btnRtf = toolButton(QStringLiteral("导出RTF"), this);
    btnFirst = toolButton(QStringLiteral("首页"), this);
    btnPrev = toolButton(QStringLiteral("上一页"), this);
    btnNext = toolButton(QStringLiteral("下一页"), this);
    btnLast = toolButton(QStringLiteral("末页"), this);
    spinPage = new QSpinBox(this);
    labPages = new QLabel(this);
    comZoom = new QComboBox(this);
    comZoom->addItems({ QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("125%"),
        QStringLiteral("150%"), QStringLiteral("200%"), kFitWidth, kFitPage });
    // Set before currentTextChanged is connected, because applyZoom needs view and scroll, which
    // are created further down. The view itself starts at 1.0, so the two agree.
    comZoom->setCurrentText(QStringLiteral("100%"));
    btnClose = toolButton(QStringLiteral("关闭"), this);
    bar->addWidget(btnPrint);
    bar->addWidget(btnPdf);
    bar->addWidget(btnExcel);
    bar->addWidget(btnHtml);
    bar->addWidget(btnJpeg);
    bar->addWidget(btnRtf);
    bar->addSpacing(12);
    bar->addWidget(btnFirst);
    bar->addWidget(btnPrev);
    bar->addWidget(new QLabel(QStringLiteral("第"), this));
    bar->addWidget(spinPage);
    bar->addWidget(labPages);
    bar->addWidget(btnNext);
    bar->addWidget(btnLast);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("显示比例："), this));
    bar->addWidget(comZoom);
    bar->addStretch();
    bar->addWidget(btnClose);

    view = new ReportPageView(report, this);
    scroll = new QScrollArea(this);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setWidget(view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    const int pages = report.pageCount();
    // The range is set before valueChanged is connected, so filling the spin box does not call
    // showPage early.
    spinPage->setRange(1, pages);
    labPages->setText(QStringLiteral("页，共 %1 页").arg(pages));

    connect(btnFirst, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(btnPrev, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { showPage(report_.pageCount() - 1); });
    // The spin box counts from 1, showPage from 0.
    connect(spinPage, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(comZoom, &QComboBox::currentTextChanged, this, [this] { applyZoom(); });
    connect(btnPrint, &QToolButton::clicked, this, &ReportPreview::printClick);
    connect(btnPdf, &QToolButton::clicked, this, [this] { exportClick(ExportKind::Pdf); });
    connect(btnExcel, &QToolButton::clicked, this, [this] { exportClick(ExportKind::Excel); });
    connect(btnHtml, &QToolButton::clicked, this, [this] { exportClick(ExportKind::Html); });
    connect(btnJpeg, &QToolButton::clicked, this, [this] { exportClick(ExportKind::Jpeg); });
    connect(btnRtf, &QToolButton::clicked, this, [this] { exportClick(ExportKind::Rtf); });
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    showPage(0);
}

int ReportPreview::currentPage() const
{
    return view->page();
}

void ReportPreview::showPage(int page)
{
    const int n = report_.pageCount();
    // Callers may pass a page beyond either end: with 5 pages, -1 becomes 0 and 5 becomes 4. The
    // previous and next handlers and the page keys rely on this.
    page = std::clamp(page, 0, n - 1);
    view->setPage(page);
    if (spinPage->value() != page + 1) {
        // Without the blocker, setValue would emit valueChanged and enter showPage a second time
        // for the same page.
        const QSignalBlocker block(spinPage);
        spinPage->setValue(page + 1);
    }
    scroll->verticalScrollBar()->setValue(0);
    updateButtons();
}

void ReportPreview::updateButtons()
{
    const int page = currentPage();
    const int last = report_.pageCount() - 1;
    // On a one-page report page and last are both 0, so all four buttons are disabled.
    btnFirst->setEnabled(page > 0);
    btnPrev->setEnabled(page > 0);
    btnNext->setEnabled(page < last);
    btnLast->setEnabled(page < last);
}

void ReportPreview::setZoomText(const QString& text)
{
    comZoom->setCurrentText(text);
    // Setting the text that is already current emits no signal, so the zoom is applied here
    // explicitly. comZoom is not editable: a text missing from its list leaves the selection as it
    // was.
    applyZoom();
}

void ReportPreview::applyZoom()
{
    const QString text = comZoom->currentText();
    const QSizeF mm = report_.pageSizeMm();
    // Pixels per mm at 100%, deliberately without the current zoom; view->pixelsPerMm() would make
    // a fit depend on the zoom before it. With a viewport 900 pixels wide at 96 dpi, a 210 mm page
    // fits its width at 876 / 793.7, about 1.10.
    const double perMm100 = view->logicalDpiX() / 25.4;
    const QSize room = scroll->viewport()->size() - QSize(2 * kPaperGap, 2 * kPaperGap);
    double zoom = 1.0;
    if (text == kFitWidth) {
        zoom = room.width() / (mm.width() * perMm100);
    } else if (text == kFitPage) {
        // The smaller ratio wins, so that neither side of the page exceeds the room.
        zoom = std::min(room.width() / (mm.width() * perMm100), room.height() / (mm.height() * perMm100));
    } else {
        bool ok = false;
        // "125%" becomes 125 and then 1.25. A text that is no positive number leaves the zoom at
        // 1.0. The copy is needed because remove() changes the string it is called on.
        const double pct = QString(text).remove(QLatin1Char('%')).trimmed().toDouble(&ok);
        if (ok && pct > 0)
            zoom = pct / 100.0;
    }
    view->setZoom(zoom);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the fits depend on the window's size; a fixed percentage stays as it is.
    if (comZoom->currentText() == kFitWidth || comZoom->currentText() == kFitPage)
        applyZoom();
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        showPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(report_.pageCount() - 1);
        return;
    default:
        // Other keys keep the dialog's own handling, such as Escape to close.
        QDialog::keyPressEvent(event);
    }
}

void ReportPreview::printClick()
{
    try {
        // The result is ignored because a cancelled print dialog needs no message; a ReportError
        // is shown here and does not escape the slot.
        printReport(report_, this, true);
    } catch (const ReportError& e) {
        QtPrompt(this).warn(e.message());
    }
}

QString ReportPreview::pdfFileOffered() const
{
    return fileOffered(ExportKind::Pdf);
}

QString ReportPreview::fileOffered(ExportKind kind) const
{
    // A document goes out under its number (XS26121610001.pdf): every
    // document of a kind shares the template's title.
    QString name = report_.exportName();
    if (name.isEmpty())
        name = report_.reportTemplate().title;
    // Last resort when the report has neither number nor title: the template file's name up to its
    // last dot, so "a.b.c" gives "a.b".
    if (name.isEmpty())
        name = QFileInfo(report_.fileName()).completeBaseName();
    return QDir::home().filePath(name + QLatin1Char('.') + exportFormat(kind).suffix);
}

void ReportPreview::exportClick(ExportKind kind)
{
    const ExportFormat f = exportFormat(kind);
    ExportChoice choice;
    // Options come first, then the path; cancelling either one ends the export before anything is
    // written.
    if (!askExportChoice(kind, choice, this))
        return;
    const QString path = QFileDialog::getSaveFileName(this, f.caption, fileOffered(kind), f.filter);
    if (path.isEmpty())
        return;
    exportTo(kind, path, choice);
}

bool ReportPreview::exportTo(ExportKind kind, const QString& path, const ExportChoice& choice)
{
    // Shown when the export takes a while; its 取消 stops it, leaving no file.
    QProgressDialog progress(QStringLiteral("正在导出，请稍候……"), QStringLiteral("取消"), 0, 100, this);
    progress.setWindowTitle(exportFormat(kind).caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Closing and resetting are switched off because the dialog would otherwise do both by itself
    // once the value reaches the maximum, while the exporter may still be at work.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Called by the exporters with the work done and the total; false asks them to stop. As the
    // dialog is modal, setValue also processes events, which is how a click on 取消 gets noticed
    // during the export. The lambda refers to the local dialog and must not outlive this call.
    const ExportProgress step = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    try {
        switch (kind) {
        case ExportKind::Pdf:
            return report_.exportPdf(path, step);
        case ExportKind::Excel:
            return exportXlsx(report_, path, choice.perPage, step);
        case ExportKind::Html:
            return exportHtml(report_, path, choice.perPage, step);
        case ExportKind::Jpeg:
            return exportJpeg(report_, path, choice.dpi, step);
        case ExportKind::Rtf:
            return exportRtf(report_, path, step);
        }
    } catch (const ReportError& e) {
        // Closed first, so that the modal progress window does not stand in the way of the
        // warning.
        progress.close();
        QtPrompt(this).warn(e.message());
    }
    return false;
}

} // namespace kav
