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

// The preview window: page navigation, zoom, print and PDF export.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(Report& report, QWidget* parent = nullptr);

    void showPage(int page); // 0-based, clamped
    int currentPage() const;
    // The report shown (for exporting it without the file dialog).
    Report& report() { return report_; }
    // 0 < zoom: a factor; the two fits follow the window's size.
    void setZoomText(const QString& text);
    // The file PDF export offers: the document's number, else the report's title, in the home folder.
    QString pdfFileOffered() const;

    QToolButton* btnPrint;
    QToolButton* btnPdf;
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
    void pdfClick();
    void applyZoom();
    void updateButtons();

    Report& report_;
};

} // namespace kav
