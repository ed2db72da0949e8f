/*
 * Paints the button icons and the bulb picture in code. Each drawing function works in grid units
 * and knows nothing of the final pixel size; painted() prepares a clear pixmap and a scaled
 * painter, then runs the function on it. maintenanceIcon() finds its drawing through drawingOf()
 * by the button's name, while tipPicture() asks for the bulb directly. Later shapes cover earlier
 * ones, so the order of the calls inside a drawing matters.
 */
#include "masterdata/sets/forms/maintenance_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>
#include <iterator>

namespace kav {

namespace {

// Every picture is drawn on a grid of 48 x 48 and scaled to its size.
constexpr qreal kGrid = 48;

using Drawing = std::function<void(QPainter&)>;

QPixmap painted(const QSize& size, const Drawing& draw)
{
    QPixmap pm(size);
    // A new pixmap holds undefined pixels, so without this fill the area round the drawing would
    // show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // kGrid is a qreal, so 32 / 48 gives 0.667; with an integer grid it would be 0 and nothing
    // would show. Pen widths shrink as well: 1.5 units become 1 pixel at that size.
    p.scale(size.width() / kGrid, size.height() / kGrid);
    draw(p);
    return pm;
}

const QColor kInk(40, 60, 90);

// A sheet of paper with a turned-down corner.
void sheet(QPainter& p, const QRectF& r, const QColor& paper)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 8, r.top());
    path.lineTo(r.right(), r.top() + 8);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(paper);
    p.drawPath(path);
    // The fold fills the cut corner. darker(115) divides the brightness by 1.15, so white paper
    // gets a fold of about 221 out of 255.
    p.setBrush(paper.darker(115));
    p.drawPolygon(QPolygonF({ QPointF(r.right() - 8, r.top()), QPointF(r.right() - 8, r.top() + 8),
        QPointF(r.right(), r.top() + 8) }));
}

// 报表设计: a report's sheet with its title bar and table, and a pencil.
void reportDesign(QPainter& p)
{
    sheet(p, QRectF(6, 3, 30, 40), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 120, 200));
    p.drawRect(QRectF(10, 8, 16, 4));
    p.setPen(QPen(QColor(60, 120, 200), 1.2));
    // Rules fall at 16, 21, 26, 31 and 36; the last one meets the lower ends of the column lines,
    // which closes the table.
    for (qreal y = 16; y <= 36; y += 5)
        p.drawLine(QPointF(10, y), QPointF(32, y));
    p.drawLine(QPointF(18, 16), QPointF(18, 36));
    p.drawLine(QPointF(25, 16), QPointF(25, 36));
    // The pencil, lying across the sheet's lower corner.
    p.save();
    // The pencil is drawn flat along the x axis and placed by the transform. With the turn of -45
    // degrees its tip at (-20, 0) lands near (22, 48) and its blunt end at (10, 0) near (43, 27).
    p.translate(36, 34);
    p.rotate(-45);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(-14, -3, 20, 6));
    p.setBrush(QColor(235, 120, 130));
    p.drawRect(QRectF(6, -3, 4, 6));
    p.setBrush(QColor(240, 215, 170));
    p.drawPolygon(QPolygonF({ QPointF(-14, -3), QPointF(-20, 0), QPointF(-14, 3) }));
    p.restore();
}

// 条码打印: a label with a bar code coming out of a printer.
void barcodePrint(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(150, 160, 175));
    p.drawRoundedRect(QRectF(3, 28, 42, 15), 3, 3);
    p.setBrush(QColor(90, 100, 115));
    p.drawRect(QRectF(8, 30, 32, 3));
    // The label comes after the slot and reaches down to 31, over the slot's upper edge at 30, so
    // it seems to come out of it.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 5, 30, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Bars and gaps take turns, starting and ending with a bar: even entries are painted, odd ones
    // only move x on.
    const qreal widths[] = { 1.5, 1, 2.5, 1, 1, 2, 1.5, 1, 2.5, 1, 1.5 };
    qreal x = 12;
    for (int i = 0; i < int(std::size(widths)); ++i) {
        if (i % 2 == 0)
            p.drawRect(QRectF(x, 8, widths[i], 17));
        // The extra 0.9 follows bars and gaps alike. The first bar covers 12 to 13.5, and the next
        // starts at 13.5 + 0.9 + 1 + 0.9 = 16.3. The last one ends at 37.5, inside the label's
        // edge at 39; wider entries would run over it.
        x += widths[i] + 0.9;
    }
    p.setBrush(QColor(60, 180, 90));
    p.drawEllipse(QRectF(37, 35, 4, 4));
}

// 查看日志: a log book with its lines, and a magnifying glass.
void viewLog(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(70, 150, 110));
    p.drawRoundedRect(QRectF(6, 3, 30, 40), 2, 2);
    p.setBrush(QColor(250, 248, 235));
    p.drawRect(QRectF(11, 6, 23, 34));
    p.setPen(QPen(QColor(120, 130, 150), 1.2));
    // The lines fall at 12, 16.5, 21, 25.5 and 30; the next would be 34.5, past the limit.
    for (qreal y = 12; y <= 34; y += 4.5)
        p.drawLine(QPointF(14, y), QPointF(31, y));
    // The handle is drawn before the glass, so the rim covers its inner end.
    p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(37, 37), QPointF(44, 44));
    p.setPen(QPen(kInk, 2.2));
    QRadialGradient glass(QPointF(31, 30), 10);
    // An alpha of 230 lets the log's lines show faintly through the glass.
    glass.setColorAt(0, QColor(230, 245, 255, 230));
    glass.setColorAt(1, QColor(150, 200, 240, 230));
    p.setBrush(glass);
    p.drawEllipse(QPointF(31, 30), 8.5, 8.5);
}

// 数据清理: a waste bin with its lid lifted.
void dataClearing(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    // Both points have the same y, so the shade changes only from left to right; the light middle
    // at x = 24 makes the bin look round.
    QLinearGradient body(QPointF(10, 0), QPointF(38, 0));
    body.setColorAt(0, QColor(150, 165, 185));
    body.setColorAt(0.5, QColor(215, 225, 238));
    body.setColorAt(1, QColor(150, 165, 185));
    p.setBrush(body);
    p.drawPolygon(QPolygonF({ QPointF(11, 17), QPointF(37, 17), QPointF(34, 44), QPointF(14, 44) }));
    p.setPen(QPen(QColor(100, 115, 135), 1.5));
    for (qreal x : { 18.0, 24.0, 30.0 })
        p.drawLine(QPointF(x, 21), QPointF(x + (x - 24) / 8, 40));
    p.save();
    // The lid and its grip are drawn level about their own origin, then turned 12 degrees
    // anticlockwise, which raises the right end by about 3 units and lowers the left by as much.
    p.translate(24, 13);
    p.rotate(-12);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 70, 60));
    p.drawRoundedRect(QRectF(-15, -2, 30, 5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(-4, -6, 8, 4), 1.5, 1.5);
    p.restore();
}

// 数据结算: a calendar's last page, ticked off.
void settlement(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5, 7, 38, 36), 3, 3);
    p.setBrush(QColor(210, 60, 55));
    p.drawRect(QRectF(5, 7, 38, 9));
    p.setBrush(QColor(90, 100, 115));
    for (qreal x : { 13.0, 33.0 })
        p.drawRoundedRect(QRectF(x, 3, 3, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 212, 225));
    // The last square starts at 9 + 4 * 6.5 = 35 across and 20 + 2 * 7 = 34 down, so the grid ends
    // at 39.5 and 38.5, inside the page's edges at 43.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(9 + col * 6.5, 20 + row * 7, 4.5, 4.5));
    p.setPen(QPen(QColor(30, 150, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({ QPointF(15, 30), QPointF(22, 37), QPointF(38, 20) }));
}

// The tip of the day: a lit bulb.
void bulb(QPainter& p)
{
    p.setPen(QPen(QColor(245, 175, 20), 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre(24, 18);
    for (int i = 0; i < 7; ++i) {
        // Transforms add up, so each ray starts again from the saved state; otherwise every ray
        // would be moved and turned on top of the one before.
        p.save();
        p.translate(centre);
        // The angles run from -165 to -15 in steps of 25, with the fourth ray at -90, straight up.
        // No ray points down, where the neck is.
        p.rotate(-90 - 75 + i * 25.0);
        p.drawLine(QPointF(15, 0), QPointF(20, 0));
        p.restore();
    }
    // The gradient's centre lies up and to the left of the bulb's own centre, which gives an
    // off-centre highlight.
    QRadialGradient glass(QPointF(21, 14), 13);
    glass.setColorAt(0, QColor(255, 252, 210));
    glass.setColorAt(1, QColor(250, 205, 50));
    p.setPen(QPen(QColor(190, 135, 20), 1.5));
    p.setBrush(glass);
    QPainterPath path;
    path.addEllipse(centre, 11, 11);
    QPainterPath neck;
    neck.moveTo(17, 25);
    neck.lineTo(31, 25);
    neck.lineTo(29, 33);
    neck.lineTo(19, 33);
    neck.closeSubpath();
    // Circle and neck overlap between 25 and 29. Uniting them leaves one outline, with no line
    // across the glass.
    p.drawPath(path.united(neck));
    p.setPen(QPen(QColor(190, 135, 20), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({ QPointF(21, 32), QPointF(21, 22), QPointF(24, 19), QPointF(27, 22), QPointF(27, 32) }));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(160, 170, 185));
    p.drawRoundedRect(QRectF(19, 33, 10, 7), 1.5, 1.5);
    p.drawLine(QPointF(19, 36.5), QPointF(29, 36.5));
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(21.5, 40, 5, 3), 1, 1);
}

// The match is exact and case-sensitive. Other names give an empty function, which the caller must
// test for, since calling an empty std::function throws.
Drawing drawingOf(const QString& button)
{
    if (button == QLatin1String("btn_Menu6_Btn9"))
        return reportDesign;
    if (button == QLatin1String("btn_Menu6_BtnB"))
        return barcodePrint;
    if (button == QLatin1String("btn_Menu6_BtnG"))
        return viewLog;
    if (button == QLatin1String("btn_Menu6_BtnD"))
        return dataClearing;
    if (button == QLatin1String("btn_Menu6_BtnF"))
        return settlement;
    return {};
}

} // namespace

QIcon maintenanceIcon(const QString& button)
{
    const Drawing draw = drawingOf(button);
    if (!draw)
        return {};
    QIcon icon;
    // Sharp on a screen of double density too.
    icon.addPixmap(painted(kMaintenanceIconSize, draw));
    // The drawing runs a second time at 64 x 64 instead of enlarging the first pixmap, so a
    // drawing must give the same picture on each run.
    icon.addPixmap(painted(kMaintenanceIconSize * 2, draw));
    return icon;
}

QPixmap tipPicture()
{
    return painted(kTipPictureSize, bulb);
}

} // namespace kav
