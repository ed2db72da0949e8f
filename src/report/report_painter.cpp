/*
 * Draws report objects with QPainter, turning page millimetres into device pixels counted from
 * origin_. paint() draws one object with the text it is given, and showsWhole() measures whether a
 * text fits without drawing it. Both use fontFor() and textPlace(), so what is measured matches
 * what is drawn; a change to font size or padding belongs in those two.
 */
#include "report/report_painter.h"

#include "report/barcode.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

namespace kav {

namespace {
constexpr double kTextPadding = 0.5; // mm between a frame and its text
}

ReportPainter::ReportPainter(QPainter& p, const PageSettings& page, double pixelsPerMm, QPointF origin)
    : p_(p)
    , page_(page)
    , scale_(pixelsPerMm)
    , origin_(origin)
{ }

QPointF ReportPainter::point(double xMm, double yMm) const
{
    return origin_ + QPointF(px(xMm), px(yMm));
}

QFont ReportPainter::fontFor(const ReportObject& o) const
{
    QFont f(o.fontFamily.isEmpty() ? page_.fontFamily : o.fontFamily);
    const double pt = o.fontSize > 0 ? o.fontSize : page_.fontSize;
    // Point sizes are meant on paper; the device may draw at any resolution
    // and zoom, so the size is converted through the device's own DPI.
    const int dpi = p_.device() ? p_.device()->logicalDpiY() : 72;
    // For 10 pt on a page drawn at 300 dpi, scale_ is 11.811. On a device of 96 dpi the font is
    // set to 10 * 11.811 * 25.4 / 96 = 31.25 pt, which comes to 41.7 pixels, the same as 10/72
    // inch at 300 dpi. The lower limit is there because setPointSizeF() needs a size above 0.
    f.setPointSizeF(std::max(0.1, pt * scale_ * 25.4 / double(dpi)));
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    // Outlines everywhere, so text scales with the page and PDFs carry real fonts.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

void ReportPainter::paintPaper(bool showMargins)
{
    const QRectF paper(origin_, QSizeF(px(page_.width), px(page_.height)));
    p_.fillRect(paper, Qt::white);
    if (showMargins) {
        p_.save();
        // Pen width 0 draws one pixel at any scale.
        p_.setPen(QPen(QColor(200, 200, 200), 0, Qt::DashLine));
        p_.drawRect(QRectF(
            point(page_.left, page_.top), QSizeF(px(page_.bodyWidth()), px(page_.height - page_.top - page_.bottom))));
        p_.restore();
    }
}

ReportPainter::TextPlace ReportPainter::textPlace(const ReportObject& o, const QRectF& box) const
{
    int flags = o.align == HAlign::Center ? Qt::AlignHCenter
        : o.align == HAlign::Right        ? Qt::AlignRight
                                          : Qt::AlignLeft;
    flags |= o.valign == VAlign::Top ? Qt::AlignTop
        : o.valign == VAlign::Bottom ? Qt::AlignBottom
                                     : Qt::AlignVCenter;
    if (o.wordWrap)
        flags |= Qt::TextWordWrap;
    // In a narrow box the padding shrinks to a quarter of the width, so half the box is left for
    // text: 1 mm gets 0.25 mm on each side.
    const double pad = std::min(px(kTextPadding), box.width() / 4);
    return { box.adjusted(pad, 0, -pad, 0), flags };
}

// True for empty texts and for objects that are not texts. The width has to fit inside the
// padding, the height in the whole box. Only sizes are compared, so the box can stand at 0,0.
bool ReportPainter::showsWhole(const ReportObject& o, const QString& text)
{
    if (o.kind != ObjectKind::Text || text.isEmpty())
        return true;
    const QRectF box(QPointF(), QSizeF(px(o.width), px(o.height)));
    const TextPlace place = textPlace(o, box);
    p_.save();
    p_.setFont(fontFor(o));
    const QRectF needed = p_.boundingRect(place.rect, place.flags, text);
    p_.restore();
    // A hundredth of a millimetre for the rounding of the measures.
    const double slack = px(0.01);
    return needed.width() <= place.rect.width() + slack && needed.height() <= box.height() + slack;
}

void ReportPainter::paint(const ReportObject& o, QPointF bandPos, const QString& text)
{
    const QPointF topLeft = point(bandPos.x() + o.x, bandPos.y() + o.y);
    const QRectF box(topLeft, QSizeF(px(o.width), px(o.height)));
    // Half a pixel is the least width, so thin lines stay visible when the page is drawn small.
    QPen pen(o.color, std::max(px(o.lineWidth), 0.5));
    pen.setCapStyle(Qt::SquareCap);
    p_.save();
    switch (o.kind) {
    case ObjectKind::Line:
        p_.setPen(pen);
        p_.drawLine(topLeft, topLeft + QPointF(px(o.width), px(o.height)));
        break;
    case ObjectKind::Rect:
        p_.setPen(pen);
        p_.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
        p_.drawRect(box);
        break;
    case ObjectKind::Barcode: {
        if (o.fill.isValid())
            p_.fillRect(box, o.fill);
        // Every type except Ean13 is drawn as Code 128.
        const Barcode code = o.barcode == BarcodeType::Ean13 ? Barcode::ean13(text) : Barcode::code128(text);
        code.paint(p_, box, o.showText, fontFor(o));
        break;
    }
    case ObjectKind::Text: {
        // The order is fill, frame, text, as each is painted over the one before.
        if (o.fill.isValid())
            p_.fillRect(box, o.fill);
        if (o.frame) {
            pen.setColor(Qt::black);
            p_.setPen(pen);
            if (o.frame & FrameLeft)
                p_.drawLine(box.topLeft(), box.bottomLeft());
            if (o.frame & FrameTop)
                p_.drawLine(box.topLeft(), box.topRight());
            if (o.frame & FrameRight)
                p_.drawLine(box.topRight(), box.bottomRight());
            if (o.frame & FrameBottom)
                p_.drawLine(box.bottomLeft(), box.bottomRight());
        }
        if (!text.isEmpty()) {
            p_.setFont(fontFor(o));
            p_.setPen(o.color);
            const TextPlace place = textPlace(o, box);
            p_.save();
            // Text too large for the box is cut at its edge. IntersectClip keeps a clip the caller
            // has set, and the inner restore() ends this one.
            p_.setClipRect(box, Qt::IntersectClip);
            p_.drawText(place.rect, place.flags, text);
            p_.restore();
        }
        break;
    }
    }
    p_.restore();
}

} // namespace kav
