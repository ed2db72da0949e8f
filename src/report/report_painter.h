#pragma once

#include "report/report_template.h"

#include <QPointF>
#include <QRectF>

class QFont;
class QPainter;

namespace kav {

// Draws report objects on any paint device (screen, printer, PDF) in
// millimetres scaled to the device's pixels.
class ReportPainter {
public:
    ReportPainter(QPainter& p, const PageSettings& page, double pixelsPerMm, QPointF origin);

    // Draws one object of a band whose top left corner is at bandPos (mm);
    // text is the object's expanded text.
    void paint(const ReportObject& o, QPointF bandPos, const QString& text);
    // The page's paper and a light outline of its margins (preview and designer).
    void paintPaper(bool showMargins);

    QFont fontFor(const ReportObject& o) const;
    // Whether a text object's expanded text shows whole where paint() draws
    // it: its lines (wrapped as paint() wraps them) fit the box's width less
    // the padding and the box's height, so nothing is cut at an edge.
    bool showsWhole(const ReportObject& o, const QString& text);

private:
    // Where and how paint() draws the text of a text object in its box.
    struct TextPlace {
        QRectF rect;
        int flags = 0;
    };
    TextPlace textPlace(const ReportObject& o, const QRectF& box) const;

    QPointF point(double xMm, double yMm) const;
    double px(double mm) const { return mm * scale_; }

    QPainter& p_;
    const PageSettings& page_;
    double scale_;
    QPointF origin_;
};

} // namespace kav
