#pragma once

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace kav {

class Report;

// One page of a report drawn at the preview's zoom.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    ReportPageView(Report& report, QWidget* parent = nullptr);
    void setPage(int page);
    int page() const { return page_; }
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    double pixelsPerMm() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Report& report_;
    int page_ = 0;
    double zoom_ = 1.0;
};

// The exports of a preview.
enum class ReportExportKind { Pdf, Excel, Html, Jpeg, Rtf };
// What an export's options ask: Excel one sheet per page, HTML one file per
// page, the JPEG's dots per inch.
struct ReportExportChoice {
    bool perPage = false;
    int dpi = 150;
};

// The preview window: page navigation, zoom, print, and the exports to PDF,
// Excel, HTML, JPEG and RTF. Every preview of the program is one of these.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    using ExportKind = ReportExportKind;
    using ExportChoice = ReportExportChoice;

    ReportPreview(Report& report, QWidget* parent = nullptr);

    void showPage(int page); // 0-based, clamped
    int currentPage() const;
    // The report shown (for exporting it without the file dialog).
    Report& report() { return report_; }
    // 0 < zoom: a factor; the two fits follow the window's size.
    void setZoomText(const QString& text);
    // The file PDF export offers: the document's number, else the report's title, in the home folder.
    QString pdfFileOffered() const;
    // The same name with the export's own suffix.
    QString fileOffered(ExportKind kind) const;
    // Writes the export to path with a progress window, and tells the
    // operator when the file cannot be written; false when not written.
    bool exportTo(ExportKind kind, const QString& path, const ExportChoice& choice = ExportChoice());

    QToolButton* btnPrint;
    QToolButton* btnPdf;
    QToolButton* btnExcel;
    QToolButton* btnHtml;
    QToolButton* btnJpeg;
    QToolButton* btnRtf;
    QToolButton* btnFirst;
    QToolButton* btnPrev;
    QToolButton* btnNext;
    QToolButton* btnLast;
    QSpinBox* spinPage;
    QLabel* labPages;
    QComboBox* comZoom;
    QToolButton* btnClose;
    QScrollArea* scroll;
    ReportPageView* view;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void printClick();
    void exportClick(ExportKind kind);
    void applyZoom();
    void updateButtons();

    Report& report_;
};

} // namespace kav
