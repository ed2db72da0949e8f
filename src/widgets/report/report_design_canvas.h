#pragma once

#include "report/report_template.h"

#include <QWidget>

namespace kav {

// The designer's drawing of a template: bands stacked under their captions,
// objects with their raw texts. Objects are selected with a click, moved by
// dragging and resized by their lower right corner, in steps of 0.5 mm.
class ReportDesignCanvas : public QWidget {
    Q_OBJECT
public:
    ReportDesignCanvas(ReportTemplate& tpl, QWidget* parent = nullptr);

    // object -1 selects the band itself; band -1 selects nothing.
    void setSelection(int band, int object);
    int selectedBand() const { return band_; }
    int selectedObject() const { return object_; }
    void refresh();

    double pixelsPerMm() const;
    // Pixel rectangle of a band's printable area.
    QRectF bandBody(int band) const;
    // Pixel rectangle of an object.
    QRectF objectRect(int band, int object) const;

signals:
    void selectionChanged(int band, int object);
    void objectChanged(int band, int object);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Move, Resize };
    double bandTop(int band) const;

    ReportTemplate& tpl_;
    int band_ = -1;
    int object_ = -1;
    Drag drag_ = Drag::None;
    QPointF grab_; // mm offset of the mouse within the object while dragging
};

} // namespace kav
