/*
 * Draws a report template at screen scale and turns mouse drags into new positions and sizes of
 * its objects. Template lengths are in mm; bandTop, bandBody and objectRect turn them into the
 * pixel layout that painting and mouse handling share, so a change there moves both together. The
 * template is edited in place through a reference and must outlive the widget. Whoever changes
 * bands or page from outside has to call refresh, because the widget's fixed size is computed from
 * them. The two signals report a new selection and a dragged object to the owner.
 */
#include "widgets/report/report_design_canvas.h"

#include "report/report_painter.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kav {

namespace {

constexpr double kCaption = 18; // pixels of the caption strip above each band
constexpr double kGap = 10; // pixels around the page
constexpr double kHandle = 6; // pixels of the resize handle
constexpr double kStep = 0.5; // mm grid of moves and sizes

double snap(double mm)
{
    // 3.3 mm is 6.6 steps, rounded to 7, giving 3.5 mm.
    return std::round(mm / kStep) * kStep;
}

QString sampleCode(const ReportObject& o)
{
    // Templates hold an expression; the designer shows a readable sample.
    if (!o.text.contains(QLatin1Char('[')))
        return o.text;
    // The EAN-13 sample carries a valid check digit: its first twelve digits weigh 128 in total,
    // and 2 brings that to 130.
    return o.barcode == BarcodeType::Ean13 ? QStringLiteral("6901234567892") : QStringLiteral("ABC-12345");
}

QString bandCaption(const Band& b)
{
    QString s = bandTypeCaption(b.type);
    if (!b.name.isEmpty())
        s += QStringLiteral("：") + b.name;
    if (b.type == BandType::MasterData && !b.dataSet.isEmpty())
        s += QStringLiteral("（%1）").arg(b.dataSet);
    if (b.type == BandType::GroupHeader && !b.condition.isEmpty())
        s += QStringLiteral("（%1）").arg(b.condition);
    return s;
}

} // namespace

ReportDesignCanvas::ReportDesignCanvas(ReportTemplate& tpl, QWidget* parent)
    : QWidget(parent)
    , tpl_(tpl)
{
    setMouseTracking(false);
    refresh();
}

double ReportDesignCanvas::pixelsPerMm() const
{
    // At 96 dpi this is about 3.78 pixels per mm. The horizontal value serves both axes, so
    // proportions hold.
    return logicalDpiX() / 25.4;
}

double ReportDesignCanvas::bandTop(int band) const
{
    // With 96 dpi and a first band of 10 mm, band 0 starts at 10 + 18 = 28 and band 1 at 10 + 18 +
    // 37.8 + 18 = 83.8. The index must not exceed the number of bands.
    double y = kGap;
    for (int i = 0; i < band; ++i)
        y += kCaption + tpl_.bands[size_t(i)].height * pixelsPerMm();
    return y + kCaption;
}

QRectF ReportDesignCanvas::bandBody(int band) const
{
    const double s = pixelsPerMm();
    const Band& b = tpl_.bands[size_t(band)];
    return QRectF(kGap + tpl_.page.left * s, bandTop(band), tpl_.page.bodyWidth() * s, b.height * s);
}

QRectF ReportDesignCanvas::objectRect(int band, int object) const
{
    const double s = pixelsPerMm();
    const ReportObject& o = tpl_.bands[size_t(band)].objects[size_t(object)];
    const QRectF body = bandBody(band);
    // Normalized because a slanted line may have a negative width or height; hit tests and the
    // handle need a proper rectangle.
    return QRectF(body.left() + o.x * s, body.top() + o.y * s, o.width * s, o.height * s).normalized();
}

void ReportDesignCanvas::refresh()
{
    const double s = pixelsPerMm();
    double h = 2 * kGap;
    for (const Band& b : tpl_.bands)
        h += kCaption + b.height * s;
    // The floor of 100 pixels leaves a template without bands something to show.
    setFixedSize(int(tpl_.page.width * s + 2 * kGap), int(std::max(h, 100.0)));
    update();
}

void ReportDesignCanvas::setSelection(int band, int object)
{
    // Indexes may be stale after a deletion, so they are checked against the template: an unknown
    // band clears the selection, an unknown object falls back to its band.
    if (band < 0 || band >= int(tpl_.bands.size())) {
        band = -1;
        object = -1;
    } else if (object >= int(tpl_.bands[size_t(band)].objects.size())) {
        object = -1;
    }
    // An unchanged selection emits nothing. This ends the loop when a listener, such as the tree
    // in the designer, sets the same selection again.
    if (band == band_ && object == object_)
        return;
    band_ = band;
    object_ = object;
    update();
    emit selectionChanged(band_, object_);
}

void ReportDesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(160, 160, 160));
    p.setRenderHint(QPainter::Antialiasing);
    const double s = pixelsPerMm();
    p.fillRect(QRectF(kGap, kGap, tpl_.page.width * s, height() - 2 * kGap), Qt::white);
    // The vertical offset is 0 because body.top() below already contains kGap; the horizontal one
    // is still to be added.
    ReportPainter painter(p, tpl_.page, s, QPointF(kGap, 0));
    for (int i = 0; i < int(tpl_.bands.size()); ++i) {
        const Band& b = tpl_.bands[size_t(i)];
        const QRectF body = bandBody(i);
        const QRectF caption(kGap, body.top() - kCaption, tpl_.page.width * s, kCaption);
        p.fillRect(caption, i == band_ && object_ < 0 ? QColor(255, 226, 160) : QColor(226, 232, 240));
        p.setPen(QColor(60, 60, 60));
        p.setFont(font());
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, bandCaption(b));
        p.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        p.drawRect(body);
        const QPointF bandPos(tpl_.page.left, body.top() / s);
        for (int j = 0; j < int(b.objects.size()); ++j) {
            const ReportObject& o = b.objects[size_t(j)];
            const QRectF r = objectRect(i, j);
            // Unframed text would otherwise show no bounds to aim at or size by.
            if (o.kind == ObjectKind::Text && !o.frame) {
                p.setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
                p.drawRect(r);
            }
            painter.paint(o, bandPos, o.kind == ObjectKind::Barcode ? sampleCode(o) : o.text);
            if (i == band_ && j == object_) {
                p.setPen(QPen(QColor(0, 90, 220), 0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(-1, -1, 1, 1));
                p.fillRect(QRectF(r.bottomRight() - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)),
                    QColor(0, 90, 220));
            }
        }
    }
}

void ReportDesignCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    const double s = pixelsPerMm();
    // The handle of the selected object wins over everything under it.
    if (band_ >= 0 && object_ >= 0) {
        const QRectF r = objectRect(band_, object_);
        // The sensitive square is 12 pixels wide, twice the drawn handle, and centred on the same
        // corner.
        if (QRectF(r.bottomRight() - QPointF(kHandle, kHandle), QSizeF(2 * kHandle, 2 * kHandle)).contains(pos)) {
            drag_ = Drag::Resize;
            return;
        }
    }
    for (int i = int(tpl_.bands.size()) - 1; i >= 0; --i) {
        const QRectF body = bandBody(i);
        const QRectF withCaption = body.adjusted(0, -kCaption, 0, 0);
        if (pos.y() < withCaption.top() || pos.y() > withCaption.bottom())
            continue;
        const auto& objects = tpl_.bands[size_t(i)].objects;
        // Runs backwards because later objects are painted on top, so the topmost one under the
        // mouse is taken. The 2 pixels of margin make a line of zero height clickable.
        for (int j = int(objects.size()) - 1; j >= 0; --j) {
            if (objectRect(i, j).adjusted(-2, -2, 2, 2).contains(pos)) {
                setSelection(i, j);
                const ReportObject& o = objects[size_t(j)];
                // Keeps the distance from the object's corner to the mouse, so the object does not
                // jump to the pointer on the first move.
                grab_ = QPointF((pos.x() - body.left()) / s - o.x, (pos.y() - body.top()) / s - o.y);
                drag_ = Drag::Move;
                return;
            }
        }
        setSelection(i, -1);
        return;
    }
    setSelection(-1, -1);
}

void ReportDesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ == Drag::None || band_ < 0 || object_ < 0)
        return;
    const double s = pixelsPerMm();
    const QRectF body = bandBody(band_);
    ReportObject& o = tpl_.bands[size_t(band_)].objects[size_t(object_)];
    const QPointF mm((event->position().x() - body.left()) / s, (event->position().y() - body.top()) / s);
    if (drag_ == Drag::Move) {
        // Objects stop at the band's left and top edge; there is no limit to the right or below.
        o.x = std::max(0.0, snap(mm.x() - grab_.x()));
        o.y = std::max(0.0, snap(mm.y() - grab_.y()));
    } else {
        // Lines keep a zero extent along their own direction.
        const double w = snap(mm.x() - o.x);
        const double h = snap(mm.y() - o.y);
        if (o.kind == ObjectKind::Line) {
            if (o.height == 0)
                o.width = std::max(kStep, w);
            else if (o.width == 0)
                o.height = std::max(kStep, h);
            else {
                // A slanted line may take negative extents, which lets its end be dragged to
                // either side of its start.
                o.width = w;
                o.height = h;
            }
        } else {
            o.width = std::max(kStep, w);
            o.height = std::max(kStep, h);
        }
    }
    update();
    // Sent on each move of a drag, so listeners should stay cheap.
    emit objectChanged(band_, object_);
}

void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent*)
{
    drag_ = Drag::None;
}

} // namespace kav
